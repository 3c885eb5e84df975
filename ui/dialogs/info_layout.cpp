#include "ui/dialogs/info_layout.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "ui/core/twips.h"

namespace ui {

QLabel* AddCaption(QGridLayout* grid, int row, const char* caption) {
    auto* label = new QLabel(QString::fromUtf8(caption));
    grid->addWidget(label, row, 1, Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QLabel* AddValue(QGridLayout* grid, int row, const char* caption, const char* name,
                 int columns) {
    AddCaption(grid, row, caption);
    auto* value = new QLabel;
    value->setObjectName(name);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(value, row, 2, 1, columns);
    return value;
}

QPlainTextEdit* AddMemo(QGridLayout* grid, int row, const char* caption, const char* name,
                        int columns) {
    grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0, 1, columns);
    auto* memo = new QPlainTextEdit;
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setFixedHeight(TwipsToPixels(1200));
    grid->addWidget(memo, row + 1, 0, 1, columns);
    return memo;
}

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

}  // namespace ui
