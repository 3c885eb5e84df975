// Old data files as the data updater converts them: shared by the libFuzzer target and the
// bounded mutation test.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace fuzz {

// Registers the data updater with the "Updater.rez" at `rez`, found through the hard-disk folder
// setting of a system root in the scratch folder `work`. False, with the reason in `error`, when
// it cannot.
bool start_updater(const std::string& rez, const std::string& work, std::string& error);
// Writes `data` as the user file `name` in the scratch folder and takes it through Open, List,
// ListPicture, Update and Close as the updater program does. Update's result; -1 when Open
// refused the file.
int update_old_file(std::span<const uint8_t> data, const std::string& name);
void stop_updater();

}  // namespace fuzz
