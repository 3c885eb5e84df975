// Notifications to the host window, formatted messages and the engine-wide window values.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/window/window.h"
#include "toolbox/types.h"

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

// For 2401-2404: sends HOST_MSG_EVENT with the code and its text to the host window and waits
// for the answer. Other codes do nothing.
void Notify_Host(i32 code);

// For 2405-2426: sends HOST_MSG_EVENT with the text built with the three parameters, then posts
// HOST_MSG_REFRESH 2700 and 2702; returns the last post's result (1 queued, 0 not). Other codes
// are returned unchanged and nothing is sent.
i32 Notify_Host_Event(i32 code, std::string_view text1, std::string_view text2,
                      std::string_view text3);

// Formats printf-style (at most 1,023 bytes, cut at a character boundary) and sends the text as
// a stop box (HOST_MSG_ALERT 2200) to the host window; returns the answer. The title is unused.
intptr_t Post_Status_Text(const char* title, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

// The window the tank is drawn in (normal or full screen); its parent is the host window.
plat::Window Get_Tank_Window();
plat::Window Set_Tank_Window(plat::Window window);  // returns the previous one

// The engine library's module, kept by its entry routine.
void* Get_Engine_Instance();
void* Set_Engine_Instance(void* instance);  // returns the previous one

// The file last opened for import or written by export (ledgers record it).
const std::string& Get_Import_Path();
// False (path unchanged) for a path longer than 256 bytes: it is refused, never cut.
bool Set_Import_Path(std::string_view path);
// Forgets the import/export path.
void Reset_Palette_Settings();
