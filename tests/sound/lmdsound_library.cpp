// Loading LMDSOUND.so for the playback tests and the benchmark.
#include "lmdsound_library.h"

#include <stdexcept>

#include "platform/settings.h"

namespace soundtest {

// Writes the sound folder to the settings as the application path before it opens the library and
// looks up the entry point. A failed write or lookup throws, so a constructed object has a
// non-null entry.
SoundLibrary::SoundLibrary(const std::string& sound_folder) {
    auto key = plat::SettingsKey::create(
        plat::SettingsHive::LocalMachine,
        "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\lumarind.exe");
    if (!key || !key->write_text("Path", sound_folder))
        throw std::runtime_error("cannot write the application path");
    module_ = plat::Module::open(LMDSOUND_LIBRARY);
    entry_ = module_.function<Entry>("LMDirectSound");
    if (entry_ == nullptr) throw std::runtime_error("no LMDirectSound: " + module_.error());
}

}  // namespace soundtest
