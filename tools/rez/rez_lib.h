// The `rez` tool as a library: building resource files from manifests, listing and dumping them.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolbox/types.h"

namespace rez {

// The command a user types for the tool, which it calls itself in its usage, version and messages.
constexpr const char* kName = "lumarind-rez";

// One resource of a manifest, its data already in the form it is stored in.
struct Entry {
    toolbox::Res_Type type = 0;
    u16 id = 0;
    std::string name;  // CP932 bytes
    std::vector<u8> data;
    int line = 0;  // where the manifest names it
};

// Parses a manifest. Each entry starts with a line
//     TYPE ID [name "NAME"] KIND [ARGUMENT]
// TYPE is four characters (quoted when it holds a blank: "snd "), ID 0-65535. KIND is
//     hex BYTES...      data from hexadecimal byte pairs (blanks between them are allowed)
//     file PATH         data from a file, PATH relative to the manifest's folder
//     bmp PATH          a picture from a BMP file (1, 4 or 8 bits), stored as an 8-bit picture
//     strings           a string list ('STR#' form) from the following UTF-8 lines, stored as
//                       CP932, up to a line holding only "."; a line starting with "." loses
//                       that first dot (so ".." stands for ".").
// Blank lines and lines starting with '#' are ignored. Nothing, and `error` set to
// "LINE: problem", on the first fault.
std::optional<std::vector<Entry>> parse_manifest(std::string_view text,
                                                 const std::string& base_folder,
                                                 std::string& error);

// The 'STR#' bytes of a list of CP932 strings; nothing when one is longer than 255 bytes.
std::optional<std::vector<u8>> string_list(const std::vector<std::string>& strings);
// The CP932 strings of 'STR#' bytes; nothing when the data is not a well-formed list.
std::optional<std::vector<std::string>> parse_string_list(const std::vector<u8>& data);

// Writes a new resource file at `out` (replacing one that exists only once it is complete)
// holding `entries`; false with `error` set on failure.
bool build_file(const std::vector<Entry>& entries, const std::string& out, std::string& error);

// A four-character code from text ("STR#"); nothing unless it is exactly four bytes.
std::optional<toolbox::Res_Type> parse_type(std::string_view text);
// A type for display: its four characters, non-printable ones as \xNN.
std::string type_text(toolbox::Res_Type type);

// Runs the command line `args` (without the program name): new, list, dump, extract, build.
// Output goes to `out`, errors (naming the file and the problem) to `err`; the exit status.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace rez
