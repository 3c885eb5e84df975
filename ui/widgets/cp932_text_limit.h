// Text boxes whose text goes to the engine in code page 932: their limits count CP932 bytes (a
// kanji takes two), an edit that would pass the limit keeps only what fits of the typed or pasted
// part, cut between characters, and text CP932 cannot hold is refused before it is stored.
#pragma once

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace ui {

// The text's length in CP932 bytes; a character CP932 cannot hold counts as one.
int Cp932Length(const QString& text);

// `after` is `before` with one edit made. When `after` passes `max_bytes`, the inserted part is
// cut to what fits (whole characters only) and `cursor` is put after it; otherwise `after` comes
// back unchanged and `cursor` is left alone.
QString FitEdit(const QString& before, const QString& after, int max_bytes, int& cursor);

// The first character of `text` that CP932 cannot hold; empty when it can hold them all.
QString FirstCharacterOutsideCp932(const QString& text);

// Keeps the box's text within `max_bytes` CP932 bytes as the user types or pastes.
void LimitCp932Bytes(QLineEdit* box, int max_bytes);
void LimitCp932Bytes(QPlainTextEdit* box, int max_bytes);

// True when CP932 can hold `text`; otherwise says which character cannot be used, in a message
// box owned by `owner`, and gives false.
bool CheckCp932(QWidget* owner, const QString& text);

}  // namespace ui
