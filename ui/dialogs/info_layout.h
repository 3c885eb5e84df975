// Building blocks of the information windows' layouts: a caption, a caption with its value, a
// captioned memo box, all in a grid whose column 1 holds the captions and column 2 the values
// (column 0 is the picture's).
#pragma once

#include <QList>
#include <span>

class QFrame;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QString;
class QWidget;

namespace ui {

QLabel* AddCaption(QGridLayout* grid, int row, const QString& caption);
// The caption and an empty value label named `name` beside it, spanning `columns` columns.
QLabel* AddValue(QGridLayout* grid, int row, const QString& caption, const char* name,
                 int columns = 1);
// The caption above a read-only memo box named `name` spanning the grid's `columns` columns.
QPlainTextEdit* AddMemo(QGridLayout* grid, int row, const QString& caption, const char* name,
                        int columns);
// `picture` inside a thin frame, so that a white picture stands out from the white form.
QFrame* Framed(QWidget* picture);
// Text from the engine as a text box shows it: a Windows line break ("\r\n") is one break, not
// two.
QString ShownText(const QString& text);
// A count from the engine with its unit: `one` for a count of "1", else `many` with the count in
// place of %1.
QString CountText(const QString& count, const QString& one, const QString& many);
// Captions placed at design positions with their values beside them. When a caption's text is
// wider than its place, the captions widen alike and the values move right by as much, keeping
// their right edges: a longer translation is never cut, and captions that fit stay as designed.
// `values` may hold null for a caption without a value.
void FitCaptions(const QList<QLabel*>& captions, const QList<QWidget*>& values);
// How much wider the widest of the `captions` (source texts) is as `form` shows them, translated
// in its context and in its font, than the widest source text: what a form laid out for the
// source language grows by so that its values keep their room. 0 without a translation.
int CaptionGrowth(const QWidget* form, std::span<const char* const> captions);

}  // namespace ui
