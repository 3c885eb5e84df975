// What updater.so says while the driver calls it, in the driver's words. The library shows its
// questions and notices (Japanese) in message boxes through the dialog hook; the driver gathers
// them around each call and says them in English, and puts the questions to the person.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace update_driver {

// Runs `call` with the library's message boxes meanwhile gathered into `lines`, one entry a box
// ("lumarind message box: TITLE: TEXT"); its result. The questions among them (OK/Cancel, such as
// the request for the CD) are put to `person`, and so is every notice after a question (a wrong
// CD is told to whoever inserted it); the other notices are for the driver to tell.
int gather_messages(const std::function<int()>& call, std::vector<std::string>& lines,
                    plat::DialogHook& person);

// The English of one gathered line: a known message box of the library in English, empty for
// one that says nothing beyond what the driver reports itself, any other line unchanged.
std::string in_english(const std::string& line);

// The English of the gathered `lines` that say something, joined with "; ".
std::string reasons_in_english(const std::vector<std::string>& lines);

// The English of the library's status text (UTF-8).
std::string status_in_english(const std::string& status);

}  // namespace update_driver
