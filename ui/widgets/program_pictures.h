// The program's own pictures (splash, welcome, toolbar buttons), installed as PNG files beside the
// engine's data. A missing or unreadable picture is an empty pixmap: the forms then draw their own.
#pragma once

#include <QCursor>
#include <QPixmap>
#include <QString>
#include <filesystem>
#include <optional>
#include <string>

#include "ui/widgets/picture_button.h"

namespace ui {

// A folder of the program's own files (pictures, translations): <program folder>/../share/
// lumarind/<name> of an installation, or else <program folder>/../data/<name> of a build folder.
std::filesystem::path ProgramDataFolder(const std::string& name);

// The folder of the program's pictures: the one set last, or else <program folder>/../share/
// lumarind/pictures of an installation, or <program folder>/../data/pictures of a build folder.
std::filesystem::path ProgramPicturesFolder();
void SetProgramPicturesFolder(const std::filesystem::path& folder);

// `name` relative to the pictures folder ("splash.png", "toolbar/feed-up.png").
QPixmap ProgramPicture(const QString& name);

// A toolbar button's three faces, toolbar/<button>-<up|down|disabled>.png; a face that is missing
// is an empty pixmap.
ButtonFaces ToolbarButtonFaces(const QString& button);

// The engine's cursor `name` ("CRSR500"): cursors/<name>.png with its hot spot from
// cursors/hotspots.txt (lines "NAME X Y"), read once per pictures folder. Nothing when the
// picture or its hot spot is missing.
std::optional<QCursor> EngineCursor(const QString& name);

}  // namespace ui
