// The water's values: positions of the amounts, limits, oxygen saturation, hardness and pH.
#include "simulation/water_values.h"

#include <algorithm>

#include "simulation/numerics.h"

namespace sim {

using model::Water_Record;

const std::array<double, kWaterAmountCount> kMixLimitPerLitre = {10,  100, 100, 10,  20, 300,
                                                                 300, 100, 100, 100, 100};

namespace {

// Oxygen saturation in hundredths of mg/l for 16 .. 37 degrees.
constexpr std::array<i16, 22> kOxygenSaturation = {956, 937, 918, 901, 884, 868, 853, 838,
                                                   825, 811, 799, 786, 775, 764, 753, 742,
                                                   732, 722, 713, 704, 694, 683};

// Hardness axis (gH x 100) and carbon-dioxide axis (mg/l x 100, falling) of the pH table.
constexpr std::array<i32, 12> kGhPoints = {10,  50,  100,  200,  300,  400,
                                           500, 700, 1000, 1500, 2000, 2100};
constexpr std::array<i32, 13> kCo2Points = {10000, 5000, 3000, 2000, 1500, 1000, 800,
                                            600,   400,  200,  100,  50,   10};

// pH x 100 by hardness row and carbon-dioxide column (100 .. 0.5 mg/l).
constexpr i16 kPhTable[11][12] = {
    {501, 502, 510, 530, 540, 560, 570, 580, 600, 630, 660, 690},
    {530, 560, 580, 600, 610, 630, 640, 650, 670, 700, 730, 760},
    {560, 590, 610, 630, 640, 660, 670, 680, 700, 730, 760, 790},
    {590, 620, 640, 660, 670, 690, 700, 710, 730, 760, 790, 820},
    {610, 640, 660, 680, 690, 710, 720, 730, 750, 780, 800, 840},
    {620, 650, 670, 690, 700, 720, 730, 740, 760, 790, 820, 850},
    {630, 660, 680, 700, 710, 730, 740, 750, 770, 800, 830, 850},
    {640, 670, 700, 710, 730, 740, 750, 770, 780, 810, 840, 851},
    {660, 690, 710, 730, 740, 760, 770, 780, 800, 830, 851, 851},
    {680, 710, 730, 750, 760, 780, 790, 800, 820, 850, 850, 851},
    {690, 720, 740, 760, 770, 790, 800, 810, 830, 851, 851, 851},
};
constexpr int kLastRow = 10;
constexpr int kLastColumn = 11;

// The value of one table row at carbon-dioxide column j with fraction fc toward column j + 1.
double row_value(int row, int column, double fc) {
    if (column >= kLastColumn) return kPhTable[row][kLastColumn];
    return kPhTable[row][column] + fc * (kPhTable[row][column + 1] - kPhTable[row][column]);
}

}  // namespace

double& water_amount_at(Water_Record& water, int k) {
    double* amounts[kWaterAmountCount] = {
        &water.oxygen,    &water.carbon_dioxide, &water.nitric_acid,
        &water.ammonia,   &water.chlorine,       &water.calcium,
        &water.magnesium, &water.protein,        &water.carbohydrate,
        &water.fat,       &water.vitamin};
    return *amounts[k];
}

double water_amount_at(const Water_Record& water, int k) {
    return water_amount_at(const_cast<Water_Record&>(water), k);
}

double Oxygen_Saturation(double temperature) {
    i16 entry = kOxygenSaturation.back();
    if (temperature < 16.0) {
        entry = kOxygenSaturation.front();
    } else if (temperature <= 36.0) {
        entry = kOxygenSaturation[sim::round_i32(temperature - 16.0)];
    }
    return entry / 100.0;
}

double Calc_Hardness(double minerals, double volume) {
    const double gh = volume > 0.0 ? minerals / 13.0 / volume : kGhMin;
    return std::max(std::min(gh, kGhMax), kGhMin);
}

double Calc_PH(double gh, double carbon_dioxide, double volume) {
    // Row: the hardness interval that holds g; at or beyond the last row it is used alone.
    const double g = gh * 100.0;
    int row = 0;
    double fr = 0.0;
    if (g >= kGhPoints[kLastRow]) {
        row = kLastRow;
    } else if (g > kGhPoints[0]) {
        while (!(kGhPoints[row] <= g && g < kGhPoints[row + 1])) ++row;
        fr = (g - kGhPoints[row]) / (kGhPoints[row + 1] - kGhPoints[row]);
    }
    // Column: the carbon-dioxide interval that holds x; 0.5 mg/l and below use the last column.
    const i32 x = sim::trunc_i32(volume > 0.0 ? carbon_dioxide / volume * 100.0 : 0.0);
    int column = kLastColumn;
    double fc = 0.0;
    if (x >= kCo2Points[0]) {
        column = 0;
    } else if (x > kCo2Points[kLastColumn]) {
        column = 0;
        while (!(kCo2Points[column + 1] < x && x <= kCo2Points[column])) ++column;
        fc = static_cast<double>(kCo2Points[column] - x) /
             (kCo2Points[column] - kCo2Points[column + 1]);
    }
    const double a = row_value(row, column, fc);
    const double b = row < kLastRow ? row_value(row + 1, column, fc) : a;
    const double ph = (a + (b - a) * fr) / 100.0;
    return std::max(std::min(ph, kPhMax), kPhMin);
}

}  // namespace sim
