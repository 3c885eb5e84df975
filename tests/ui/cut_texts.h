// The texts of a form that do not fit their controls: labels, boxes, drop-down lists and text
// buttons measured against the room their style gives the text.
#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <optional>

#include "ui/widgets/picture_button.h"

namespace cut_texts {

// The width a text takes in `font`, its longest line.
inline int TextWidth(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split('\n'))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// The room the text of a visible label, box, drop-down list or text button has, when it has a
// text to show; nothing for controls that wrap, scroll or draw a picture.
inline std::optional<int> TextRoom(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->wordWrap() || label->text().isEmpty() || !label->pixmap().isNull())
            return std::nullopt;
        return label->contentsRect().width() - 2 * label->margin() - std::max(0, label->indent());
    }
    if (auto* box = qobject_cast<QLineEdit*>(control)) {
        QStyleOptionFrame option;
        option.initFrom(box);
        option.rect = box->rect();
        option.lineWidth =
            box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box)
                            : 0;
        const QRect inside =
            box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
        const QMargins margins = box->textMargins();
        // The box keeps two pixels clear on each side of its text.
        return inside.width() - margins.left() - margins.right() - 4;
    }
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.rect = list->rect();
        return list->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list)
            .width();
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
        if (auto* picture = qobject_cast<ui::PictureButton*>(button);
            picture && picture->hasFaces())
            return std::nullopt;
        if (button->text().isEmpty()) return std::nullopt;
        QStyleOptionButton option;
        option.initFrom(button);
        option.rect = button->rect();
        return button->style()
            ->subElementRect(QStyle::SE_PushButtonContents, &option, button)
            .width();
    }
    return std::nullopt;
}

inline QString ShownText(QWidget* control) {
    if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
    if (auto* box = qobject_cast<QLineEdit*>(control)) return box->text();
    if (auto* list = qobject_cast<QComboBox*>(control)) return list->currentText();
    return static_cast<QAbstractButton*>(control)->text();
}

// Every text of `form` that does not fit its control: "name: text (needs N, has M pixels)".
inline QStringList CutTexts(QWidget* form) {
    QStringList cut;
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (!control->isVisibleTo(form)) continue;
        // A label that wraps its text needs the height of all its lines.
        if (auto* label = qobject_cast<QLabel*>(control); label && label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height()) {
                cut << QString("%1: %2 (needs %3, has %4 pixels of height)")
                           .arg(label->objectName(), label->text())
                           .arg(needed)
                           .arg(label->height());
            }
            continue;
        }
        const std::optional<int> room = TextRoom(control);
        if (!room) continue;
        const QString text = ShownText(control);
        const int needed = TextWidth(control->fontMetrics(), QString(text).remove('&'));
        if (needed > *room) {
            cut << QString("%1: %2 (needs %3, has %4 pixels)")
                       .arg(control->objectName(), text)
                       .arg(needed)
                       .arg(*room);
        }
    }
    return cut;
}

}  // namespace cut_texts
