// The aquarium file exports: open, create, close, export an item and close an import source.
#pragma once

#include "host/export.h"
#include "toolbox/types.h"

namespace host {

// Alerts of these exports.
constexpr i16 kAlertOpenFailed = 1031;  // 75 read-only or missing, 29 not a resource file
constexpr i16 kCodeReadOnly = 75;
constexpr i16 kCodeNotResourceFile = 29;
constexpr i16 kCodeTankTooSmall = 50;
constexpr i16 kCodeCannotCreate = 44;
constexpr i16 kCodeCannotOpen = 5;
// The smallest and largest tank sides in pixels.
constexpr i32 kTankSideMin = 250;
constexpr i32 kTankSideMax = 32767;
// The import handle of a picture file.
constexpr i32 kImportPictureHandle = 999;

// True when the file is missing, not a plain file, unreadable, or marked read-only (no write
// permission for anyone).
bool Is_Read_Only_File(const char* path);

}  // namespace host

// Opens and loads the aquarium file at `path` (at most 255 bytes): 1, or 0 with the reason shown.
LM_EXPORT i32 Open(i32 aquarium, const char* path);
// Creates a new aquarium of width x height pixels at `path` and loads it: 1, or 0 with the reason
// shown. The new file is built beside the target and replaces it only once it is complete and
// loaded, so a refused or failed New leaves a file already at `path` exactly as it was.
LM_EXPORT i32 New(i32 aquarium, const char* path, i32 width, i32 height);
// Runs the open aquarium up to now, saves and closes it: 1 when the engine lock was taken.
LM_EXPORT i32 Close(i32 aquarium);
// Exports one fish (list kind 2) or one laid clutch (kind 4) of the open aquarium (source 0) into
// the item file at `path`: 1 when an export was carried out, else 0.
LM_EXPORT i32 Export(i32 aquarium, i32 source, i32 list_kind, i32 item_index, const char* path);
// Closes the import source that OpenImport returned: 1, or 0 when the engine lock was busy.
LM_EXPORT i32 CloseImport(i32 aquarium, i32 import_handle);
