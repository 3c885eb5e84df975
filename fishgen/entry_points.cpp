// Spawnel's exports: destinations, Save As, the generation run around Generate_Fish, file copies.
#include "fishgen/entry_points.h"

#include <unistd.h>

#include <cstdlib>

#include "engine/lumarind_api.h"
#include "fishgen/fish_individuals.h"
#include "fishgen/generator_files.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "platform/file_copy.h"
#include "platform/settings.h"
#include "platform/system_root.h"
#include "toolbox/random.h"
#include "toolbox/res/res_file.h"

using toolbox::Clock_Seconds;
using toolbox::Restart_Random;

namespace fishgen {

namespace {

constexpr std::pair<std::string_view, std::string_view> kFilters[] = {
    {".acc", "Accessory Files (*.acc)|*.acc"}, {".plt", "Plant Files (*.plt)|*.plt"},
    {".med", "Medicine Files (*.med)|*.med"},  {".fd", "Food Files (*.fd)|*.fd"},
    {".fsh", "Fish Files (*.fsh)|*.fsh"},      {".grv", "Gravel Files (*.grv)|*.grv"},
    {".bmp", "Backdrop Files (*.bmp)|*.bmp"}};

constexpr i32 kFewestFish = 2;
constexpr i32 kMostFishAsked = 21;

std::string_view file_part(std::string_view path) {
    const size_t cut = path.find_last_of("/\\");
    return cut == std::string_view::npos ? path : path.substr(cut + 1);
}

std::string joined(std::string_view folder, std::string_view name) {
    std::string path(folder);
    if (!path.empty() && path.back() != '/') path += '/';
    return path.append(name);
}

// The count as a number read like C's atoi (blanks, a sign, digits); nothing when it has no digits
// or lies outside 2..21 (a value is never cut to 16 bits first, which could turn a huge count
// into a valid one).
std::optional<i16> fish_count(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kMostFishAsked) return std::nullopt;
    }
    if (negative) value = -value;
    if (value < kFewestFish || value > kMostFishAsked) return std::nullopt;
    return static_cast<i16>(value);
}

// A name beside the fish file for the run to write into, so that the fish file appears under its
// own name only whole; the process id in it lets a later run remove what a killed run left there.
// A link's file is the one replaced (plat::replace_target): the work file lies beside it.
std::string work_file_beside(const std::string& destination) {
    static u32 made = 0;
    return plat::folder_of(plat::replace_target(destination).value_or(destination)) + "~LMSPAWN" +
           std::to_string(::getpid()) + "-" + std::to_string(++made) + ".tmp";
}

// Gives the finished work file the fish file's name, replacing a file there in one step; a
// replaced file keeps its link, mode and group, and one of several names is refused.
bool put_in_place(const std::string& work, const std::string& destination) {
    const auto target = plat::replace_target(destination);
    auto finished = target ? plat::File::open(work, plat::OpenMode::ReadWrite) : std::nullopt;
    return finished && plat::keep_access(*finished, *target) == plat::FileError::None &&
           plat::commit_replace(*finished, work, *target) == plat::FileError::None;
}

// The run between opening the fish-type file and closing it; the result code. The fish file is
// written beside its place and put there only when complete: a failed or killed run leaves a
// file that was there as it was.
i32 generate_into(File_Spec_Rec& source, const std::string& destination, i16 count) {
    if (plat::same_file(source.location.path, destination))
        return rcCannot_create_or_open_dest_file;
    const std::string work = work_file_beside(destination);
    File_Spec_Rec dest;
    Init_File_Spec_Rec(dest);
    if (destination.size() > shim::kFileSpecMaxPath ||
        shim::Make_File_Spec(work, &dest.location) == 0 || Create_File_Spec_Rec(dest) != 0) {
        plat::remove_file(work);  // made but not opened
        return rcCannot_create_or_open_dest_file;
    }
    const i16 code = Generate_Fish(source.file, dest.file, count);
    Close_File_Spec_Rec(dest);
    const bool written = code == 0 && toolbox::Get_Res_Error() == 0;
    if (written && put_in_place(work, destination)) return rcGenerate_was_successful;
    plat::remove_file(work);
    return rcCopyOfTypeResourcesFailed;
}

}  // namespace

bool Is_Flag_Set(std::string_view text) {
    return text == "TRUE";
}

std::string Setup_Filter(std::string_view file_name) {
    const std::string_view name = file_part(file_name);
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    for (const auto& [extension, filter] : kFilters) {
        if (name.substr(dot) == extension) return std::string(filter);
    }
    return {};
}

std::string Default_Ext_From_Filter(std::string_view filter) {
    const size_t dot = filter.rfind('.');
    return dot == std::string_view::npos ? std::string() : std::string(filter.substr(dot + 1));
}

std::optional<std::string> Get_Items_Folder() {
    const auto key =
        plat::SettingsKey::open(plat::SettingsHive::CurrentUser, lumarind_api::kProgramSettingsKey);
    const bool english =
        key && key->read_text(lumarind_api::kEditionSettingName) == lumarind_api::kEditionEnglish;
    const auto stock = plat::item_stock_folder(english);
    if (!stock) return std::nullopt;
    return stock->string();
}

std::optional<std::string> Get_Save_File_Name(std::string_view filter, std::string_view name,
                                              bool full_path) {
    plat::SaveAsRequest request;
    request.filter = std::string(filter);
    if (full_path) {
        request.folder = plat::folder_of(name);
        request.default_name = std::string(file_part(name));
    } else {
        request.folder = Get_Items_Folder().value_or(std::string());
        request.default_name = std::string(name);
    }
    auto chosen = plat::save_as(request);
    if (!chosen || chosen->empty()) return std::nullopt;
    const std::string extension = Default_Ext_From_Filter(filter);
    if (!extension.empty() && file_part(*chosen).find('.') == std::string_view::npos)
        *chosen += "." + extension;
    return chosen;
}

i32 Generate_Fish_Entry(std::string_view source, std::string_view fish_name,
                        std::string_view full_path_flag, std::string_view save_as_flag,
                        std::string_view count_text) {
    const bool full_path = Is_Flag_Set(full_path_flag);
    std::string destination;
    if (Is_Flag_Set(save_as_flag)) {
        auto chosen = Get_Save_File_Name(Setup_Filter(fish_name), fish_name, full_path);
        if (!chosen) return rcSaveAsCanceled;
        destination = std::move(*chosen);
    } else if (full_path) {
        destination = std::string(fish_name);
    } else {
        const auto items = Get_Items_Folder();
        destination = items ? joined(*items, fish_name) : std::string(fish_name);
    }

    Clock_Seconds now = 0;
    shim::Get_Now_Seconds(&now);
    Restart_Random(now & 0xFFFF);
    const auto count = fish_count(count_text);
    if (!count) return rcInvalidNumberOfFishRequested;

    File_Spec_Rec src;
    Init_File_Spec_Rec(src);
    if (shim::Make_File_Spec(source, &src.location) == 0 || Open_File_Spec_Rec(src) != 0)
        return rcCannot_open_source_file;
    const i32 result = generate_into(src, destination, *count);
    Close_File_Spec_Rec(src);
    return result;
}

i32 File_Copy_Entry(std::string_view source, std::string_view file_name) {
    const auto chosen = Get_Save_File_Name(Setup_Filter(file_name), file_name, false);
    if (!plat::File::open(std::string(source), plat::OpenMode::Read) || !chosen) return 0;
    // The copy is made beside its place and put there whole; what killed copies left there goes.
    plat::remove_abandoned_temps(plat::folder_of(*chosen));
    const std::string work = work_file_beside(*chosen);
    if (plat::copy_file_new(std::string(source), work) != plat::FileError::None) return 0;
    if (put_in_place(work, *chosen)) return 1;
    plat::remove_file(work);
    return 0;
}

i32 Is_Japanese_System() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value == nullptr || *value == '\0') continue;
        const std::string_view locale(value);
        return locale.substr(0, 2) == "ja" && (locale.size() == 2 || locale[2] == '_' ||
                                               locale[2] == '.' || locale[2] == '@')
                   ? 1
                   : 0;
    }
    return 0;
}

}  // namespace fishgen
