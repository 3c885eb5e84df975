// The captions of a form laid out in a grid, as a user reads them beside or above its controls.
#pragma once

#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace grid_captions {

// The texts of the labels in `column` of the form's grid, row by row from the top for `rows`
// rows; an empty text where a row has no label there.
inline QStringList OfRows(const QWidget* form, int rows, int column = 1) {
    QStringList out;
    const auto* grid = form->findChild<QGridLayout*>();
    for (int row = 0; row < rows; ++row) {
        QLayoutItem* item = grid != nullptr ? grid->itemAtPosition(row, column) : nullptr;
        const auto* label = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr;
        out << (label != nullptr ? label->text() : QString());
    }
    return out;
}

// The text of the label in the grid cell above `control` (its caption); empty without one.
inline QString Above(const QWidget* form, QWidget* control) {
    const auto* grid = form->findChild<QGridLayout*>();
    const int at = grid != nullptr ? grid->indexOf(control) : -1;
    if (at < 0) return {};
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(at, &row, &column, &rows, &columns);
    QLayoutItem* item = row > 0 ? grid->itemAtPosition(row - 1, column) : nullptr;
    const auto* label = item != nullptr ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label != nullptr ? label->text() : QString();
}

}  // namespace grid_captions
