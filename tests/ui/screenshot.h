// Pictures of the program's windows saved into the build folder, to look at as the user sees them.
#pragma once

#include <QTest>
#include <QWidget>

// Saves what `widget` shows as `file` (a PNG name) in the build folder.
inline void SaveScreenshot(QWidget* widget, const QString& file) {
    QVERIFY2(widget->grab().save(QString(LUMARIND_SCREENSHOT_DIR) + "/" + file), qPrintable(file));
}
