// File names of the system's deliverables on this platform, from the names the engine and the
// program use for them ("Lumarind.dll", "LMDSOUND.DLL", ...).
#pragma once

#include <string>
#include <string_view>

namespace toolbox {

// The file name a deliverable has here: "Lumarind.dll" -> "Lumarind.so", "LMDSOUND.DLL" or
// "LMDSOUND" -> "LMDSOUND.so", "updater.dll" -> "updater.so", "Velomend.dll" -> "Velomend.so",
// "Spawnel.dll" -> "Spawnel.so", "Lumarind.exe" -> "lumarind", "updater.exe" (the outside
// updater program) -> "lumarind-update". Names are matched without regard
// to letter case, with or without their Windows extension. Any other name comes back unchanged.
std::string deliverable_file_name(std::string_view windows_name);

}  // namespace toolbox
