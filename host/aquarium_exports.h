// The aquarium file exports: open, create, close, export an item and close an import source.
#pragma once

#include "engine/lumarind_api.h"
#include "toolbox/types.h"

namespace host {

// Alerts of these exports.
constexpr i16 kAlertOpenFailed = 1031;  // 51 missing, 75 read-only, 29 not a resource file
constexpr i16 kCodeFileNotFound = 51;
constexpr i16 kCodeReadOnly = 75;
constexpr i16 kCodeNotResourceFile = 29;
constexpr i16 kCodeTankTooSmall = 50;
constexpr i16 kCodeCannotCreate = 44;
constexpr i16 kCodeCannotOpen = 5;
// The smallest and largest tank sides in pixels.
constexpr i32 kTankSideMin = 250;
constexpr i32 kTankSideMax = 32767;
// Alerts and sound of exporting a fish or clutch.
constexpr i16 kAlertExportExistingFile = 1039;
constexpr i16 kAlertFishExport = 1040;
constexpr i16 kAlertEggExport = 1041;
constexpr i16 kAlertExportNewFile = 1059;
constexpr u16 kSoundExported = 2671;
// The import handle of a picture file.
constexpr i32 kImportPictureHandle = 999;

// True when the file's attributes cannot be read (it is missing), it is unreadable, or it is marked
// read-only (no write permission for anyone). A folder is none of these.
bool Is_Read_Only_File(const char* path);

}  // namespace host
