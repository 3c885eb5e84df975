// The medicine stock: doses are taken from what the tank's medicine still holds.
#pragma once

#include "model/item_records.h"

// Takes a dose from the medicine's stock: the amount becomes what the stock can give (the
// smaller of the two, never below 0) and the stock loses it.
void Take_Drug_Stock(Drug_Record* drug, i16* amount);
