/*
 * Cuts and joins short texts without keeping any state; SplitHead alone changes its argument, so
 * repeated calls walk through a separated list.
 */
#include "ui/core/form_text.h"

#include <algorithm>

namespace ui {

QString SplitHead(QString& text, QChar separator) {
    const qsizetype at = text.indexOf(separator);
    if (at < 0) {
        QString head = text;
        text.clear();
        return head;
    }
    QString head = text.left(at);
    // "a|b|c" split at '|' returns "a" and leaves "b|c"; the separator itself is dropped.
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
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        const QChar c = path.at(i);
        if (c == '/' || c == '\\' || c == ':') return path.mid(i + 1);
    }
    return path;
}

}  // namespace ui
