/*
 * Answers the platform's dialog requests with modal Qt dialogs and turns the user's choice back
 * into the platform's types. Text arrives as UTF-8 views and is converted before Qt sees it; a
 * Save As filter is also rewritten in Qt's form. No state is kept between calls, and a call
 * returns once its dialog has closed.
 */
#include "ui/main/qt_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace ui {
namespace {

// The size is passed along because a string_view need not end in a null character.
QString Text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// "Name (*.a)|*.a|All (*.*)|*.*" as Qt's "Name (*.a);;All (*)".
QString QtFilter(std::string_view filter) {
    const QStringList parts = Text(filter).split('|');
    QStringList entries;
    // Parts go in pairs of label and patterns, and a last part without a partner is skipped. "Pics
    // (*.a;*.b)|*.a;*.b" becomes "Pics (*.a *.b)": the label is cut at its first bracket and the
    // patterns are put back in Qt's form.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        // Qt separates patterns with spaces, and a bare * also takes in names without a dot.
        patterns.replace(';', ' ').replace("*.*", "*");
        entries << parts[i].section('(', 0, 0).trimmed() + " (" + patterns + ")";
    }
    return entries.join(";;");
}

}  // namespace

plat::DialogAnswer QtDialogs::message_box(std::string_view title, std::string_view text,
                                          plat::MessageBoxButtons buttons,
                                          plat::MessageBoxIcon icon) {
    QMessageBox::StandardButtons shown = QMessageBox::Ok;
    switch (buttons) {
        case plat::MessageBoxButtons::Ok:
            break;
        case plat::MessageBoxButtons::OkCancel:
            shown = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case plat::MessageBoxButtons::YesNo:
            shown = QMessageBox::Yes | QMessageBox::No;
            break;
        case plat::MessageBoxButtons::RetryCancel:
            shown = QMessageBox::Retry | QMessageBox::Cancel;
            break;
    }
    QMessageBox::Icon qt_icon = QMessageBox::NoIcon;
    switch (icon) {
        case plat::MessageBoxIcon::None:
            break;
        case plat::MessageBoxIcon::Information:
            qt_icon = QMessageBox::Information;
            break;
        case plat::MessageBoxIcon::Warning:
            qt_icon = QMessageBox::Warning;
            break;
        case plat::MessageBoxIcon::Error:
            qt_icon = QMessageBox::Critical;
            break;
        case plat::MessageBoxIcon::Question:
            qt_icon = QMessageBox::Question;
            break;
    }
    QMessageBox box(qt_icon, Text(title), Text(text), shown, QApplication::activeWindow());
    // A Yes/No box closed with Escape answers No, since Qt takes the single No button as the
    // escape button.
    switch (box.exec()) {
        case QMessageBox::Cancel:
            return plat::DialogAnswer::Cancel;
        case QMessageBox::Yes:
            return plat::DialogAnswer::Yes;
        case QMessageBox::No:
            return plat::DialogAnswer::No;
        case QMessageBox::Retry:
            return plat::DialogAnswer::Retry;
        default:
            // Closing an OK-only box counts as OK; an OK/Cancel one closed by its box, as Cancel
            // (Qt answers Cancel for it).
            return plat::DialogAnswer::Ok;
    }
}

std::optional<std::string> QtDialogs::save_as(const plat::SaveAsRequest& request) {
    const QString start = Text(request.folder) + "/" + Text(request.default_name);
    const QString chosen = QFileDialog::getSaveFileName(
        QApplication::activeWindow(), Text(request.title), start, QtFilter(request.filter), nullptr,
        QFileDialog::DontUseNativeDialog);
    // Qt returns an empty name when the user cancels.
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.toStdString();
}

bool QtDialogs::insert_disk(std::string_view prompt) {
    const auto answer =
        QMessageBox::question(QApplication::activeWindow(), "LUMARIND", Text(prompt),
                              QMessageBox::Retry | QMessageBox::Cancel);
    // Closing the box counts as Cancel, so the caller gets false and need not try the disk again.
    return answer == QMessageBox::Retry;
}

}  // namespace ui
