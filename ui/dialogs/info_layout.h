// Building blocks of the information windows' layouts: a caption, a caption with its value, a
// captioned memo box, all in a grid whose column 1 holds the captions and column 2 the values
// (column 0 is the picture's).
#pragma once

class QFrame;
class QGridLayout;
class QLabel;
class QPlainTextEdit;
class QString;
class QWidget;

namespace ui {

QLabel* AddCaption(QGridLayout* grid, int row, const char* caption);
// The caption and an empty value label named `name` beside it, spanning `columns` columns.
QLabel* AddValue(QGridLayout* grid, int row, const char* caption, const char* name,
                 int columns = 1);
// The caption above a read-only memo box named `name` spanning the grid's `columns` columns.
QPlainTextEdit* AddMemo(QGridLayout* grid, int row, const char* caption, const char* name,
                        int columns);
// `picture` inside a thin frame, so that a white picture stands out from the white form.
QFrame* Framed(QWidget* picture);
// Text from the engine as a text box shows it: a Windows line break ("\r\n") is one break, not
// two.
QString ShownText(const QString& text);

}  // namespace ui
