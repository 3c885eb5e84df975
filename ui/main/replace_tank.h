// Replacing an existing file with a new aquarium: the keeper is told what the file holds (its fish
// and clutches leave their fish files when they come into a tank, so they are nowhere else) and
// decides, No being the default.
#pragma once

#include <QString>
#include <optional>

class QWidget;

namespace ui {

struct TankHoldings {
    int fish = 0;
    int clutches = 0;
};

// What the aquarium file `path` holds, read through the engine: the open tank's from its lists,
// another file opened as an import source. Nothing when the engine cannot read it (not a file of
// the engine's, in use elsewhere, the engine busy); the engine's alerts are not shown meanwhile.
std::optional<TankHoldings> ReadTankHoldings(const QString& path);

// The question for replacing `path` with a new aquarium, naming the file and, when known, what it
// holds.
QString ReplaceTankQuestion(const QString& path, const std::optional<TankHoldings>& holdings);

// Asks the keeper whether `path` may be replaced by a new aquarium (a message box owned by
// `owner`, No the default): true for Yes.
bool ConfirmReplaceTank(QWidget* owner, const QString& path);

}  // namespace ui
