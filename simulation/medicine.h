// Medicine: a dose taken from stock drops into the tank as a dissolving tablet and is released
// over simulated time; a cure drug treats the fish (and harms laid eggs), every drug changes the
// water.
#pragma once

#include "model/item_records.h"
#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

// Alert of a dose that could not be given, and its codes.
constexpr i16 kAlertDoseFailed = 3008;
constexpr i16 kCodeNoStock = 59;
// Drug kinds.
constexpr i16 kDrugCure = 1;
constexpr i16 kDrugWater = 2;
// The drug process sub-kind (kind 7).
constexpr i16 kDrugRelease = 8;

// Takes a dose from the medicine's stock: the amount becomes what the stock can give (the
// smaller of the two, never below 0) and the stock loses it.
void Take_Drug_Stock(model::Drug_Record* drug, i16* amount);

// Drops a tablet of up to `amount` from stock and records the dose for release. 0, or the failing
// step's code after alert 3008; a failure leaves the stock and the dose as they were.
i16 Dose_Drug(i16 drug, i16 amount);
// `amount` becomes what the stock gave. 0, 59 without stock, 79 when the tablet list is full,
// 18 without memory; the stock is lowered only when the tablet was added.
i16 Drop_Drug_Tablet(i16 drug, i16& amount, i16& tablet);
// Adds the amount to the dissolved dose and starts the drug's process from now when it has none.
// 0 or the process list's code.
i16 Record_Drug_Dose(i16 drug, i16 amount);

// Releases the part of the dissolved dose due for the entry's minutes. 0, -1 not due (nothing
// released), -2 after removing its own entry (the dose is out, or the drug does nothing).
i16 Drug_Process(u32 minutes, i16 entry_index, model::Process_Entry& entry);
// A cure drug releases 1.2 units a minute, others 0.2; at most the dissolved dose.
i16 Drug_Dose_For_Time(u32 minutes, i16 drug);
i16 Drug_Dose_Effect(i16 drug, i16 released, i16 entry_index, u32 minutes);

// The released units times each of the drug's effects added to the water. Always 0.
i16 Drug_Water_Effect(i16 released, const model::Drug_Record& drug, i16 drug_index);
// Each stores value + change through the value's setter and gives the value stored.
double Drug_To_Carbon_Dioxide(double change);
double Drug_To_Oxygen(double change);
double Drug_To_Nitric_Acid(double change);
double Drug_To_Chlorine(double change);
double Drug_To_Calcium(double change);
double Drug_To_Magnesium(double change);
double Drug_To_Ammonia(double change);
double Drug_To_Protein(double change);
double Drug_To_Carbohydrate(double change);
double Drug_To_Fat(double change);
double Drug_To_Vitamin(double change);

// A cure drug acts on the fish only in live steps of at least 10 minutes, and only at a strength
// (potency x released / volume) of 1 or more: 0, or -1 when nothing was treated.
i16 Drug_Treat_Tank(i16 released, const model::Drug_Record& drug, i16 drug_index, u32 minutes);
void Treat_All_Fish(i16 drug, double strength);
// Above strength 5 the fish is overdosed; a fish the drug does not cure suffers its side effect;
// a sick fish it cures is treated in 9 of 10 cases.
i16 Treat_Fish(i16 fish, i16 drug, double strength);
i16 Treat_Sick_Fish(i16 fish, i16 drug, double strength);
i16 Drug_Side_Effect(i16 fish, i16 drug, double amount);
// Every laid clutch loses strength / 15 of its eggs; at 15 or more every laid clutch dies.
void Drug_Harms_Eggs(i16 strength, i16 drug);

// The healing object's cure of sickness 7: randomly picked fish are cured while the minutes last
// (20 a pick). 0, -1 when nothing was picked, -2 when the list changed (entry `entry_index` is
// then stamped with the clock).
i16 Heal_Disease_7(u32 minutes, i16 entry_index);

}  // namespace sim
