// The program's own pictures (splash, welcome, toolbar buttons), installed as PNG files beside the
// engine's data. A missing or unreadable picture is an empty pixmap: the forms then draw their own.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <filesystem>

namespace ui {

// The folder of the program's pictures: the one set last, or else <program folder>/../share/
// lumarind/pictures of an installation, or <program folder>/../data/pictures of a build folder.
std::filesystem::path ProgramPicturesFolder();
void SetProgramPicturesFolder(const std::filesystem::path& folder);

// `name` relative to the pictures folder ("splash.png", "toolbar/feed-up.png").
QPixmap ProgramPicture(const QString& name);

// A toolbar button's three faces, toolbar/<button>-<up|down|disabled>.png. Empty when any is
// missing.
struct ButtonFaces {
    QPixmap up, down, disabled;
    bool complete() const { return !up.isNull() && !down.isNull() && !disabled.isNull(); }
    // Up when normal and off, down when on (checked or held down), disabled when disabled.
    QIcon icon(bool held_down) const;
};
ButtonFaces ToolbarButtonFaces(const QString& button);

}  // namespace ui
