// The registered engine's sound: its binding, the ambient loop it installs for the tank, and the
// exports Init_Play_Sound and Sound.
#include "host/engine_sound.h"

#include <algorithm>

#include "engine/lumarind_api.h"
#include "host/engine_lock.h"
#include "host/engine_folder.h"
#include "platform/file.h"
#include "presentation/display_flags.h"
#include "tank/ambient_sound.h"
#include "tank/aquarium_state.h"
#include "toolbox/deliverables.h"
#include "toolbox/engine_values.h"
#include "toolbox/errors.h"
#include "toolbox/host_services.h"
#include "toolbox/result_codes.h"

using toolbox::Get_Tank_Window;
using toolbox::kNoteSoundFailed;
using toolbox::Play_Sound;
using toolbox::Report_Error;

using presentation::Display_Flags;
using tank::AmbientSound;
using tank::Aquarium_File;
using tank::Set_Ambient_Sound;

namespace host {
namespace {

class EngineAmbient : public AmbientSound {
  public:
    void start() override { engine_sound().start_ambient(); }
    void stop() override { engine_sound().stop_ambient(); }
};
EngineAmbient g_engine_ambient;

// Binds the sound library of the engine folder; the caller holds the engine lock.
void bind_sound_library() {
    const std::string& folder = engine_folder();
    // Without a folder of its own the engine looks nowhere else: it stays silent.
    if (folder.empty()) {
        engine_sound().close();
        return;
    }
    const std::string name = toolbox::deliverable_file_name("LMDSOUND.DLL");
    const std::string path = plat::resolve_in_folder(folder, name).value_or(folder + name);
    // The program's main window holds the picture that holds the tank window.
    const plat::Window main_window = plat::parent_of(plat::parent_of(Get_Tank_Window()));
    engine_sound().bind(path, main_window);
}

}  // namespace

SoundBinding& engine_sound() {
    static SoundBinding binding(Display_Flags().sounds_enabled, [] { return Aquarium_File() > 0; });
    return binding;
}

void Bind_Engine_Sound() {
    bind_sound_library();
    Set_Ambient_Sound(&g_engine_ambient);
}

void Unbind_Engine_Sound() {
    engine_sound().close();
    Set_Ambient_Sound(nullptr);
}

}  // namespace host

using namespace host;

void Init_Play_Sound() {
    // The worker may be playing: the library is unloaded and loaded again only under the lock.
    const WriteLockGuard lock;
    if (!lock.held()) return;
    bind_sound_library();
}

int32_t Sound(int32_t /*aquarium*/, int32_t id) {
    if (id == 0 || id == 1) {
        const WriteLockGuard lock;
        if (!lock.held()) return 0;
        if (id == 0) {
            engine_sound().disable();
        } else {
            engine_sound().enable();
        }
        return 1;
    }
    if (std::find(std::begin(kExportSoundIds), std::end(kExportSoundIds), id) ==
        std::end(kExportSoundIds)) {
        return 0;
    }
    const ReadLockGuard lock;
    if (!lock.held()) return 0;
    if (const i16 status = Play_Sound(static_cast<u16>(id)); status != 0) {
        Report_Error(kNoteSoundFailed, status, 0);
        return 0;
    }
    return 1;
}
