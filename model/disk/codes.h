// Status codes, questions and answers that the record checks of this folder return or ask.
#pragma once

#include "toolbox/types.h"

namespace disk {

constexpr i16 kCodeMissingPreferredFoods = 19;  // a fish type without 'PrF#'
constexpr i16 kCodeTooManyPreferredFoods = 20;  // more than 32 preferred foods
constexpr i16 kCodeNotAquariumFile = 66;        // record found in another file than the tank's
constexpr i16 kCodeClockLater = 68;             // the tank's clock is later than now
constexpr i16 kCodeVersionOld = 83;             // version record missing or older than 150
constexpr i16 kCodeVersionNew = 84;             // version record newer than 170
constexpr i16 kCodeFishAlreadyInTank = 86;      // import: the fish was never exported
constexpr i16 kCodeFishChanged = 87;            // import: the fish differs from its ledger entry
constexpr i16 kCodeEggsAlreadyInTank = 90;
constexpr i16 kCodeEggsChanged = 91;

constexpr i16 kQuestionClockSetBack = 2024;  // the computer's clock was set back

}  // namespace disk
