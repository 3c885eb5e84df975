// The feeder dialog's preview: when the next feeding comes, "minutes|hours" from now.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "toolbox/clock.h"

namespace host {

// "1998 / 03 / 07  1:05 PM" for `now` + hours (0-99) + minutes (0-59) of the input's first two
// "|"-separated fields (digits only, larger values lowered to the maximum, anything else 0).
// Nothing when the input has fewer than two fields or more than 511 characters.
std::optional<std::string> Next_Feeding_Time_Text(std::string_view input,
                                                  toolbox::Clock_Seconds now);

}  // namespace host
