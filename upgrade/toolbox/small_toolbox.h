// The toolbox of a small library (Velomend, Spawnel): the engine's toolbox code in this library's
// own context, with the small libraries' memory rules, file designations and clock.
#pragma once

#include <string>
#include <string_view>

#include "toolbox/clock.h"
#include "toolbox/res/res_config.h"
#include "toolbox/types.h"

namespace shim {

// Starts this library's toolbox: the small libraries' memory rules and the resource-file manager
// with `config` (the second build's for Velomend, the engine's for Spawnel).
void Start_Small_Toolbox(const toolbox::ResConfig& config);
// Closes the resource-file manager and frees every block the library still holds.
void Stop_Small_Toolbox();

// The designation by which a small library opens, creates and deletes a resource file: volume and
// directory (always 0) and the whole path, at most 255 bytes (it stands for a length-prefixed
// field).
constexpr std::size_t kFileSpecMaxPath = 255;
struct File_Spec {
    i16 volume = 0;
    i32 directory = 0;
    std::string path;
};

// Fills `location` from `path`: 1, or 0 with `location` untouched when the path is longer than 255 bytes
// (refused rather than cut, which would name another file).
i16 Make_File_Spec(std::string_view path, File_Spec* location);
// Open_Res_File of the location's path: the file number, -1 on failure.
i16 Open_Res_File_Spec(const File_Spec& location);
// Create_Res_File of the location's path; the outcome is read with Get_Res_Error.
void Create_Res_File_Spec(const File_Spec& location);
// Deletes the file: nonzero when it was deleted, 0 otherwise.
i16 Delete_File_Spec(const File_Spec& location);

// Writes the low 16 bits of `value`, read as a signed number, in decimal ("-" before a negative
// one) with a terminating zero into `text`, which holds at least kShortTextBytes bytes; returns
// `text`.
constexpr std::size_t kShortTextBytes = 7;
char* Short_To_Text(i32 value, char* text);

// Now as Clock_Seconds in local time; all bits set when the clock cannot be read.
void Get_Now_Seconds(toolbox::Clock_Seconds* seconds);

}  // namespace shim
