// The sound source: a resource file of 'snd ' sounds (or of 'WAVE' sounds, for a wave library).
#include "sound/wave_source.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/settings.h"
#include "sound/riff_wave.h"
#include "sound/sound_pool.h"
#include "toolbox/res/res_file.h"

using toolbox::Four_CC;
using toolbox::Get_Cur_File_Res;
using toolbox::Get_Cur_Res_File;
using toolbox::Get_Handle_Size;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Res_Type;
using toolbox::Use_Res_File;

namespace sound {

namespace {

// The room of the search buffers: 520 bytes with the terminator, so a folder followed by
// "\LM_WAVES.REZ" holds at most 506 characters.
constexpr size_t kPathRoom = 519;
constexpr size_t kFolderRoom = kPathRoom - 1 - 12;

// The sound file in `folder`, when it is there and opens for reading.
std::optional<std::string> sound_file_in(const std::string& folder) {
    // The limit of 506 is checked before the path is built: 506 + 1 for the separator + 12 for the
    // name = 519.
    if (folder.size() > kFolderRoom) return std::nullopt;
    auto path = plat::resolve_in_folder(folder, kSoundFileName);
    if (!path || !plat::File::open(*path, plat::OpenMode::Read)) return std::nullopt;
    return path;
}

// The suffix must be three capital letters, since only the text's letters are raised ('r' - 32 is
// 'R'). No dot is required: "REZ" alone matches.
bool ends_with_ignoring_case(const std::string& text, const char (&suffix)[4]) {
    if (text.size() < 3) return false;
    for (size_t i = 0; i < 3; ++i) {
        const char c = text[text.size() - 3 + i];
        if ((c >= 'a' && c <= 'z' ? c - 32 : c) != suffix[i]) return false;
    }
    return true;
}

// Opens the source as a resource file without making it current.
bool open_source(const std::string& path, Wave_Source_Kind kind) {
    // The caller's current resource file is noted and put back whether or not the open succeeds.
    const i16 noted = Get_Cur_Res_File();
    const i16 file = Open_Res_File(path);
    Use_Res_File(noted);
    if (file == -1) return false;
    auto& s = sound_state();
    // The state is written only after a successful open. Setting `initialised` is what lets
    // Run_Sound_Command accept commands other than the start.
    s.source_file = file;
    s.source_kind = kind;
    s.initialised = 1;
    return true;
}

// Copies the resource into a pool block and parses the copy, so the record's pointers lead into
// the returned image and hold only until the caller frees it.
u8* load_wave(Res_Type type, u16 id, Sound_Record& record) {
    auto& s = sound_state();
    const i16 noted = Get_Cur_Res_File();
    // The lookup below works on the current file, so the source is made current for its duration
    // and the earlier file restored on every path.
    Use_Res_File(s.source_file);
    u8* image = nullptr;
    if (Mem_Handle h = Get_Cur_File_Res(type, id); h != nullptr) {
        const u32 size = Get_Handle_Size(h);
        image = static_cast<u8*>(New_Ptr_Unchecked(size));
        if (image != nullptr) {
            if (size > 0) std::memcpy(image, *h, size);
            const auto wave = Parse_Riff_Wave({image, size});
            if (wave) {
                record.wave_format = wave->format.data();
                record.format_size = static_cast<u32>(wave->format.size());
                record.sample_data = wave->samples.data();
                record.data_size = static_cast<u32>(wave->samples.size());
            } else {
                // The record has not been written at this point, so a failed parse leaves its
                // fields as they were.
                Free_Ptr_Unchecked(image);
                image = nullptr;
            }
        }
    }
    Use_Res_File(noted);
    return image;
}

}  // namespace

i32 Open_Wave_Source() {
    auto& s = sound_state();
    const auto key = plat::SettingsKey::open(plat::SettingsHive::LocalMachine, kAppPathKey);
    if (!key) return 0;
    const auto list = key->read_text(kAppPathValue);
    if (!list || list->size() > kPathRoom) return 0;

    const std::vector<std::string_view> entries = plat::folder_list(*list);
    std::optional<std::string> source;
    // The first folder that holds a readable sound file wins; later ones are not tried.
    for (const std::string_view folder : entries) {
        source = sound_file_in(std::string(folder));
        if (source) break;
    }
    s.source_kind = kSourceNone;
    // Without a sound file in any folder, the last entry is taken as a file path itself. For
    // entries `C:\A` and `C:\B\W.DLL` that is the second, opened as a wave library. An empty list
    // gives "", which is too short for either suffix and ends in 0.
    const std::string chosen = source            ? *source
                               : entries.empty() ? ""
                                                 : std::string(entries.back());
    if (ends_with_ignoring_case(chosen, "REZ")) return open_source(chosen, kSourceSoundFile);
    if (ends_with_ignoring_case(chosen, "DLL")) {
        if (!open_source(chosen, kSourceWaveLibrary)) return 0;
        s.release_requests = 0;
        return 1;
    }
    return 0;
}

u8* Load_Wave_From_Rez(u16 id, Sound_Record& record) {
    return load_wave(Four_CC("snd "), id, record);
}

u8* Load_Wave_From_Dll(u16 id, Sound_Record& record) {
    return load_wave(Four_CC("WAVE"), id, record);
}

}  // namespace sound
