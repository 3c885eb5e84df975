// Texts as the forms take them apart and show them: heads of separated lists, NUL-ended engine
// text, counts with their unit, file titles.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ui {

// The text before the first `separator` (all of it when there is none); `text` keeps what
// follows the separator (nothing when there is none).
QString SplitHead(QString& text, QChar separator);
// The bytes before the first NUL among the first `count`.
std::string TrimNul(std::string_view text, size_t count);
// "1 unit" for a count of "1", else "count unit " (with the trailing blank).
QString FormatCount(const QString& count, const QString& unit);
// What follows the last folder separator ('/', '\\' or ':'); the whole path when none.
QString FileTitle(const QString& path);

}  // namespace ui
