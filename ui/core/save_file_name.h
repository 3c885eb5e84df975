// Where the save dialogs start, and the completion of a file name the user chose to save to.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace ui {

// The file dialogs' filter for aquarium files (*.lmn), in the edition's words.
QString AquariumFileFilter();
// The message for a path that cannot be used: the path, then why.
QString InvalidPathText(const QString& path);

// The name to save to: `extension` appended when the file name has no '.', and, when the file
// exists and `may_replace` is given, its answer for that name (false: refused). Empty when it
// refused or the folder does not exist (after saying so in a message box owned by `owner`).
QString CheckSaveFileName(QWidget* owner, const QString& name, const QString& extension,
                          const std::function<bool(const QString&)>& may_replace);

// The save dialogs start in the folder of the aquarium opened or made last: the keeper's tanks and
// the fish files written from them lie there.
void SetSaveFolderFrom(const QString& aquarium_file);
// `name` in that folder (the name alone, in the working folder, before any aquarium).
QString SaveDialogStart(const QString& name);

}  // namespace ui
