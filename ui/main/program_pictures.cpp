/*
 * Finds the program's picture files and loads them as pixmaps: a button's faces go through
 * ProgramPicture, which asks ProgramPicturesFolder again at each call, so a folder set later
 * changes just the pictures loaded from then on.
 */
#include "ui/main/program_pictures.h"

#include <QCoreApplication>
#include <optional>
#include <system_error>

namespace ui {
namespace {

std::optional<std::filesystem::path>& ChosenFolder() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

}  // namespace

std::filesystem::path ProgramPicturesFolder() {
    if (ChosenFolder()) return *ChosenFolder();
    const std::filesystem::path program = QCoreApplication::applicationDirPath().toStdString();
    const std::filesystem::path installed = program / ".." / "share" / "lumarind" / "pictures";
    std::error_code ec;
    // The error_code form answers false for a missing or unreadable folder instead of throwing;
    // the build folder's path is then returned without a check.
    if (std::filesystem::is_directory(installed, ec)) return installed;
    return program / ".." / "data" / "pictures";
}

void SetProgramPicturesFolder(const std::filesystem::path& folder) {
    ChosenFolder() = folder;
}

QPixmap ProgramPicture(const QString& name) {
    const std::filesystem::path file = ProgramPicturesFolder() / name.toStdString();
    return QPixmap(QString::fromStdString(file.string()));
}

ButtonFaces ToolbarButtonFaces(const QString& button) {
    const QString stem = "toolbar/" + button + "-";
    return {ProgramPicture(stem + "up.png"), ProgramPicture(stem + "down.png"),
            ProgramPicture(stem + "disabled.png")};
}

}  // namespace ui
