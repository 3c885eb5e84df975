// What updater.so says while the driver calls it, in the driver's words. The library puts its
// questions and notices (Japanese, in the updater's own message boxes) to standard error; the
// driver gathers them around each call and says them in English.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace update_driver {

// Runs `call` with everything written to standard error meanwhile gathered into `lines` (one
// entry a line) instead of shown; its result.
int gather_messages(const std::function<int()>& call, std::vector<std::string>& lines);

// The English of one gathered line: a known message box of the library in English, empty for
// one that says nothing beyond what the driver reports itself, any other line unchanged.
std::string in_english(const std::string& line);

// The English of the gathered `lines` that say something, joined with "; ".
std::string reasons_in_english(const std::vector<std::string>& lines);

// The English of the library's status text (UTF-8).
std::string status_in_english(const std::string& status);

}  // namespace update_driver
