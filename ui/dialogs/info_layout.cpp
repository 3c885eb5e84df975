/*
 * Creates labelled rows for grid layouts and adapts captions and texts to what is shown. The Add
 * functions create widgets without a parent and hand them to the grid, which gives them one when
 * it belongs to a window. FitCaptions and CaptionGrowth both measure with font metrics, the first
 * to move widgets already placed, the second only to report a width.
 */
#include "ui/dialogs/info_layout.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/core/twips.h"

namespace ui {

QLabel* AddCaption(QGridLayout* grid, int row, const QString& caption) {
    auto* label = new QLabel(caption);
    grid->addWidget(label, row, 1, Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel* AddValue(QGridLayout* grid, int row, const QString& caption, const char* name,
                 int columns) {
    AddCaption(grid, row, caption);
    auto* value = new QLabel;
    value->setObjectName(name);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(value, row, 2, 1, columns);
    return value;
}

// Uses two grid rows, the caption in `row` and the box in `row + 1`, so the next free row is `row
// + 2`.
QPlainTextEdit* AddMemo(QGridLayout* grid, int row, const QString& caption, const char* name,
                        int columns) {
    grid->addWidget(new QLabel(caption), row, 0, 1, columns);
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFixedHeight(TwipsToPixels(1200));
    grid->addWidget(memo, row + 1, 0, 1, columns);
    return memo;
}

// The frame comes back without a parent; the caller has to place it.
QFrame* Framed(QWidget* picture) {
    auto* frame = new QFrame;
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* inside = new QVBoxLayout(frame);
    inside->setContentsMargins(1, 1, 1, 1);
    inside->addWidget(picture);
    return frame;
}

QString ShownText(const QString& text) {
    QString shown = text;
    shown.replace("\r\n", "\n");
    return shown;
}

// Compares the two maxima, not caption by caption: a widest source of 50 pixels and a widest
// translation of 64 give 14, even when they belong to different captions. The form's class name is
// the translation context.
int CaptionGrowth(const QWidget* form, std::span<const char* const> captions) {
    const QFontMetrics metrics = form->fontMetrics();
    int source = 0;
    int shown = 0;
    for (const char* caption : captions) {
        source = std::max(source, metrics.horizontalAdvance(QString::fromUtf8(caption)));
        shown = std::max(shown, metrics.horizontalAdvance(QCoreApplication::translate(
                                    form->metaObject()->className(), caption)));
    }
    return std::max(0, shown - source);
}

// The comparison is on text, so only exactly "1" takes `one`; "0" goes into `many`.
QString CountText(const QString& count, const QString& one, const QString& many) {
    return count == "1" ? one : many.arg(count);
}

void FitCaptions(const QList<QLabel*>& captions, const QList<QWidget*>& values) {
    int excess = 0;
    for (const QLabel* caption : captions) {
        // A blank's width apart from the value, as the designed captions stand.
        const QFontMetrics metrics = caption->fontMetrics();
        const int needed = metrics.horizontalAdvance(caption->text() + ' ');
        excess = std::max(excess, needed - caption->width());
    }
    if (excess <= 0) return;
    for (QLabel* caption : captions) caption->resize(caption->width() + excess, caption->height());
    for (QWidget* value : values) {
        if (value == nullptr) continue;
        // Only the left edge moves: with an excess of 15, a value at x 70 and 100 wide goes to x
        // 85 and becomes 85 wide.
        const QRect place = value->geometry().adjusted(excess, 0, 0, 0);
        // A control of fixed width (a bar) keeps it fixed at its new width.
        if (value->minimumWidth() == value->maximumWidth()) value->setFixedWidth(place.width());
        value->setGeometry(place);
    }
}

}  // namespace ui
