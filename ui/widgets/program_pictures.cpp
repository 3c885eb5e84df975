/*
 * Finds the program's data folders and loads pictures and cursors from them. Every picture is
 * looked up under the folder that was set, or else under the default one. Pictures are read from
 * disk at each call, while cursors are kept in a map that lives until the folder is set again or
 * the application ends.
 */
#include "ui/widgets/program_pictures.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <map>
#include <optional>
#include <system_error>

namespace ui {
namespace {

std::optional<std::filesystem::path>& ChosenFolder() {
    static std::optional<std::filesystem::path> folder;
    return folder;
}

// The engine's cursors read so far from the pictures folder, by name (nothing: unusable). The
// engine sets its window's cursor hundreds of times while a tank opens.
// They go with the application, before the window system they belong to.
std::map<QString, std::optional<QCursor>>& CursorsRead() {
    static std::map<QString, std::optional<QCursor>> cursors;
    // A static's initialiser runs once, so the clearing routine is registered a single time
    // however often this function is called.
    static const bool cleared_at_end = [] {
        qAddPostRoutine([] { cursors.clear(); });
        return true;
    }();
    (void)cleared_at_end;
    return cursors;
}

std::optional<QCursor> ReadEngineCursor(const QString& name) {
    const QPixmap picture = ProgramPicture("cursors/" + name + ".png");
    if (picture.isNull()) return std::nullopt;
    const std::filesystem::path list = ProgramPicturesFolder() / "cursors" / "hotspots.txt";
    QFile file(QString::fromStdString(list.string()));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return std::nullopt;
    QTextStream lines(&file);
    while (!lines.atEnd()) {
        const QStringList fields = lines.readLine().split(' ', Qt::SkipEmptyParts);
        // The name must match exactly, case included. The first three-field line with that name
        // decides: "CRSR500 7 3" gives the hot spot (7, 3), and a number that does not parse ends
        // the search without a cursor.
        if (fields.size() != 3 || fields[0] != name) continue;
        bool x_ok = false, y_ok = false;
        const int x = fields[1].toInt(&x_ok), y = fields[2].toInt(&y_ok);
        if (!x_ok || !y_ok) return std::nullopt;
        return QCursor(picture, x, y);
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path ProgramDataFolder(const std::string& name) {
    const std::filesystem::path program = QCoreApplication::applicationDirPath().toStdString();
    const std::filesystem::path installed = program / ".." / "share" / "lumarind" / name;
    // With an error code the test answers false on a failure instead of throwing, so the build
    // folder's path is returned then, whether or not it exists.
    std::error_code ec;
    if (std::filesystem::is_directory(installed, ec)) return installed;
    return program / ".." / "data" / name;
}

std::filesystem::path ProgramPicturesFolder() {
    if (ChosenFolder()) return *ChosenFolder();
    return ProgramDataFolder("pictures");
}

void SetProgramPicturesFolder(const std::filesystem::path& folder) {
    ChosenFolder() = folder;
    // Cursors of the former folder, and the failures remembered for it, would otherwise still be
    // handed out.
    CursorsRead().clear();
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

std::optional<QCursor> EngineCursor(const QString& name) {
    auto& cursors = CursorsRead();
    auto found = cursors.find(name);
    // A failed read is stored too, as an empty value, so a missing cursor costs file reads only
    // the first time.
    if (found == cursors.end()) found = cursors.emplace(name, ReadEngineCursor(name)).first;
    return found->second;
}

}  // namespace ui
