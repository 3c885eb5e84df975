/*
 * Completes and checks a file name chosen for saving, in a fixed order: extension, folder,
 * existing file, then the caller's say on replacing. An empty string means refusal. A folder kept
 * for the whole process links SetSaveFolderFrom to SaveDialogStart.
 */
#include "ui/core/save_file_name.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <filesystem>
#include <system_error>

#include "ui/core/form_text.h"

namespace ui {
QString AquariumFileFilter() {
    return QCoreApplication::translate("ui::SaveFileName", "水槽ファイル (*.lmn);;All Files (*)");
}

QString InvalidPathText(const QString& path) {
    return path + "\n" +
           QCoreApplication::translate("ui::SaveFileName", "このパスは正しくありません");
}

QString CheckSaveFileName(QWidget* owner, const QString& name, const QString& extension,
                          const std::function<bool(const QString&)>& may_replace) {
    QString full = name;
    // "tank" with ".lmn" becomes "tank.lmn", while "tank.bak" stays as typed.
    if (!FileTitle(name).contains('.')) full += extension;
    const std::filesystem::path path(full.toStdString());
    std::error_code ec;
    // A bare name has an empty parent path, which would fail the folder test, so "." stands for
    // the working folder.
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ec)) {
        QMessageBox::information(owner, "LUMARIND", InvalidPathText(full));
        return QString();
    }
    // A file that does not exist leaves `ec` clear; only a failed query sets it.
    const bool exists = std::filesystem::exists(path, ec);
    if (ec) {
        QMessageBox::information(owner, "LUMARIND", QString::fromStdString(ec.message()));
        return QString();
    }
    if (exists && may_replace && !may_replace(full)) return QString();
    return full;
}

namespace {

QString& SaveFolder() {
    static QString folder;
    return folder;
}

}  // namespace

void SetSaveFolderFrom(const QString& aquarium_file) {
    SaveFolder() = QFileInfo(aquarium_file).absolutePath();
}

QString SaveDialogStart(const QString& name) {
    return SaveFolder().isEmpty() ? name : QDir(SaveFolder()).filePath(name);
}

}  // namespace ui
