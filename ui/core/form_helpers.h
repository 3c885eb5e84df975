// Small helpers every form of the program uses: the re-entrancy guard, text splitting and
// formatting, twips, and the completion of a file name the user chose to save to.
#pragma once

#include <QString>
#include <string>
#include <string_view>

class QWidget;

namespace ui {

// Mode 1 enters: true when no guarded handler was running; the depth grows either way. Any other
// mode leaves: true (and nothing changes) when the depth is already 0, else the depth shrinks.
bool EventGuard(int mode);
int EventGuardDepth();

// Enters the guard for its lifetime and leaves it on every way out; entered() says whether the
// guarded work may run (no other guarded handler is running).
class EventGuardScope {
  public:
    EventGuardScope() : entered_(EventGuard(1)) {}
    ~EventGuardScope() { EventGuard(2); }
    EventGuardScope(const EventGuardScope&) = delete;
    EventGuardScope& operator=(const EventGuardScope&) = delete;
    bool entered() const { return entered_; }

  private:
    bool entered_;
};

// The text before the first `separator` (all of it when there is none); `text` keeps what
// follows the separator (nothing when there is none).
QString SplitHead(QString& text, QChar separator);
// The bytes before the first NUL among the first `count`.
std::string TrimNul(std::string_view text, size_t count);
// "1 unit" for a count of "1", else "count unit " (with the trailing blank).
QString FormatCount(const QString& count, const QString& unit);
// What follows the last folder separator ('/', '\\' or ':'); the whole path when none.
QString FileTitle(const QString& path);
// 0 outside 0..1, else the value.
double ClampUnit(double value);
// The leading number of a text ("12px" -> 12); 0 when it starts with none.
double LeadingNumber(const QString& text);
// The value with one decimal ("26.0"), as the dialogs show water values and settings.
QString OneDecimal(double value);
// Nearest whole number, halves to the even neighbour.
int RoundHalfEven(double value);

// Forms are designed at 15 twips per logical pixel.
constexpr int kTwipsPerPixel = 15;
inline int TwipsToPixels(double twips) {
    return RoundHalfEven(twips / kTwipsPerPixel);
}

// The name to save to: `extension` appended when the file name has no '.', and, when `confirm`
// is set and the file exists, the user's leave to replace it. Empty when the user refused or the
// folder does not exist (after saying so in a message box owned by `owner`).
QString CheckSaveFileName(QWidget* owner, const QString& name, const QString& extension,
                          bool confirm);

}  // namespace ui
