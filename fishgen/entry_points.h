// What Spawnel's exports do: generating a fish file, copying an item file, the system language.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "toolbox/types.h"

namespace fishgen {

// Results of Generate_Fish_Entry.
enum Generate_Result : i32 {
    rcGenerate_was_successful = 1,
    rcCannot_create_or_open_dest_file = 2,
    rcCannot_open_source_file = 3,
    rcSaveAsCanceled = 4,
    rcCopyOfTypeResourcesFailed = 6,
    rcInvalidNumberOfFishRequested = 8,
};

// A flag text is true only when it is exactly "TRUE".
bool Is_Flag_Set(std::string_view text);

// The Save As filter for a file name's extension ("Fish Files (*.fsh)|*.fsh" for ".fsh"; the
// seven item kinds), empty for any other extension.
std::string Setup_Filter(std::string_view file_name);
// The extension after the last "." of a filter ("fsh"), empty for an empty filter.
std::string Default_Ext_From_Filter(std::string_view filter);

// The Items folder: the user's own stock of items, of the edition the program is set to (the
// folder the program's import starts in); the installation's folders are not the user's to
// write. Nothing when no home folder can be found.
std::optional<std::string> Get_Items_Folder();

// Asks for a destination in the Save As dialog: with `full_path` it starts in the name's folder
// and proposes its file part, else it starts in the Items folder and proposes the name. The
// chosen path (with the filter's extension added when the user typed none), or nothing when the
// user cancelled.
std::optional<std::string> Get_Save_File_Name(std::string_view filter, std::string_view name,
                                              bool full_path);

// Generates a fish file of `count_text` fish of the species of the fish-type file `source`.
i32 Generate_Fish_Entry(std::string_view source, std::string_view fish_name,
                        std::string_view full_path_flag, std::string_view save_as_flag,
                        std::string_view count_text);

// Copies the file `source` to a destination the user picks, starting in the Items folder with
// `file_name` proposed: 1 when copied, else 0.
i32 File_Copy_Entry(std::string_view source, std::string_view file_name);

// 1 when the user's language (LC_ALL, LC_MESSAGES or LANG, the first set) is Japanese, else 0.
i32 Is_Japanese_System();

}  // namespace fishgen
