/*
 * Holds the guard counter and the stateless text, number and file name helpers that forms share.
 * Parsing helpers answer odd input with a plain value, such as 0 or the whole text, instead of an
 * error. CheckSaveFileName is the one that talks to the user, and its empty result means that
 * nothing may be saved.
 */
#include "ui/core/form_helpers.h"

#include <QFileInfo>
#include <QMessageBox>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace ui {
namespace {
int g_event_guard_depth = 0;
}

// Entering counts even when it returns false, so each entry needs its own leave. Two nested
// entries give true, then false, and take two leaves to reach 0.
bool EventGuard(int mode) {
    if (mode == 1) return g_event_guard_depth++ <= 0;
    if (g_event_guard_depth <= 0) return true;
    --g_event_guard_depth;
    return false;
}

int EventGuardDepth() {
    return g_event_guard_depth;
}

// Called repeatedly, it walks a list: "a;b;c" gives "a" and leaves "b;c". The last call empties
// `text`, so "a" and "a;" end alike.
QString SplitHead(QString& text, QChar separator) {
    const qsizetype at = text.indexOf(separator);
    if (at < 0) {
        QString head = text;
        text.clear();
        return head;
    }
    QString head = text.left(at);
    text = text.mid(at + 1);
    return head;
}

std::string TrimNul(std::string_view text, size_t count) {
    const std::string_view window = text.substr(0, std::min(count, text.size()));
    // Without a NUL, find gives npos and substr keeps the whole window.
    return std::string(window.substr(0, window.find('\0')));
}

QString FormatCount(const QString& count, const QString& unit) {
    if (count == "1") return "1 " + unit;
    return count + " " + unit + " ";
}

QString FileTitle(const QString& path) {
    // Searching from the end finds the last separator; a path that ends in one gives an empty
    // title.
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == '/' || c == '\\' || c == ':') return path.mid(i + 1);
    }
    return path;
}

double ClampUnit(double value) {
    // Values outside the range fall to 0, not to the nearest bound: 1.2 gives 0, not 1.
    return value < 0 || value > 1 ? 0 : value;
}

QString OneDecimal(double value) {
    return QString::number(value, 'f', 1);
}

double LeadingNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == '-' || trimmed[end] == '+')) ++end;
    // Digits with at most one decimal point: "25..", typed, is 25.
    bool point = false;
    while (end < trimmed.size() && (trimmed[end].isDigit() || (trimmed[end] == '.' && !point))) {
        point = point || trimmed[end] == '.';
        ++end;
    }
    bool ok = false;
    const double value = trimmed.left(end).toDouble(&ok);
    // A lone sign or point does not convert and gives 0; "-.5x" is cut to "-.5" and gives -0.5.
    return ok ? value : 0;
}

int RoundHalfEven(double value) {
    return static_cast<int>(std::nearbyint(value));  // the default rounding mode: halves to even
}

QString CheckSaveFileName(QWidget* owner, const QString& name, const QString& extension,
                          bool confirm) {
    QString full = name;
    // Looking at the title alone keeps a dot in a folder name from counting: "my.tanks/one" still
    // gets the extension.
    const bool has_extension = FileTitle(name).contains('.');
    if (!has_extension) full += extension;
    const std::filesystem::path path(full.toStdString());
    std::error_code ec;
    // A bare file name has no parent path, so the current folder is checked instead.
    const auto folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(folder, ec)) {
        QMessageBox::information(owner, "LUMARIND",
                                 full + "\n" + QString::fromUtf8("このパスは正しくありません"));
        return QString();
    }
    const bool exists = std::filesystem::exists(path, ec);
    // A file that is simply absent sets no error here, so this is a real failure to look at the
    // path.
    if (ec) {
        QMessageBox::information(owner, "LUMARIND", QString::fromStdString(ec.message()));
        return QString();
    }
    if (!has_extension && exists && confirm) {
        const auto answer = QMessageBox::question(
            owner, QString::fromUtf8("水槽名をつけてください"),
            full + "\n" + QString::fromUtf8("このファイルは既に存在しています") + "\n" +
                QString::fromUtf8("入れ替えますか？"),
            QMessageBox::Yes | QMessageBox::No);
        if (answer != QMessageBox::Yes) return QString();
    }
    return full;
}

}  // namespace ui
