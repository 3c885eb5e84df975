// Taking doses from a medicine's stock.
#include "simulation/medicine.h"

#include <algorithm>

void Take_Drug_Stock(Drug_Record* drug, i16* amount) {
    // A stock that is somehow below 0 gives nothing rather than a negative dose.
    *amount = std::max<i16>(0, std::min(*amount, drug->stock));
    drug->stock = static_cast<i16>(drug->stock - *amount);
}
