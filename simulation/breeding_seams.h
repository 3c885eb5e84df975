// Built by the broods and the parental care: young that leave their brood, care duties.
#pragma once

#include "model/fish_records.h"
#include "model/item_records.h"
#include "model/list_records.h"
#include "toolbox/types.h"

// Broods.
void Check_Brood_Leaving(i16 fish);
void Leave_Brood(i16 fish);
void End_Fish_Care(i16 fish);
