// Care notices, simulation events and status texts for the program, with their texts from the
// string lists.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "toolbox/types.h"

namespace toolbox {

// Notification codes: 2401-2404 care notices, 2405-2426 simulation events; code c takes its text
// from string list 20000 + (c - 2400).
constexpr i32 kNotifyFirstCare = 2401;
constexpr i32 kNotifyLastCare = 2404;
constexpr i32 kNotifyFirstEvent = 2405;
constexpr i32 kNotifyLastEvent = 2426;

// Items 1-4 of a string list (each at most 255 bytes; missing items are empty).
std::array<std::string, 4> Get_Notify_Lines(i16 list_id);

// item 1 "\n" item 2 + text1 "\n" item 3 + text2 "\n" item 4 + text3; each line is cut to 255
// bytes at a character boundary.
std::string Build_Notify_Text(i16 list_id, std::string_view text1 = {}, std::string_view text2 = {},
                              std::string_view text3 = {});

// For 2401-2404: sends the care notice with its text to the program and waits until it has been
// handled. Other codes do nothing.
void Notify_Host(i32 code);

// For 2405-2426: sends the event with the text built with the three parameters, then posts the
// refreshes 2700 and 2702; returns the last post's result (1 queued, 0 not). Other codes are
// returned unchanged and nothing is sent.
i32 Notify_Host_Event(i32 code, std::string_view text1, std::string_view text2,
                      std::string_view text3);

// Formats printf-style (at most 1,023 bytes, cut at a character boundary) and shows the text in a
// stop box; 1 when the user's answer was to go on, else 0. The title is unused.
intptr_t Post_Status_Text(const char* title, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace toolbox
