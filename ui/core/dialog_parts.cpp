/*
 * Makes the widgets that dialogs are put together from, each created as a child of `parent`, which
 * then owns and deletes it. The placed button and the spin button both start from the first
 * AddButton, so its object name and non-default setting hold for them too. The returned pointers
 * serve further setup.
 */
#include "ui/core/dialog_parts.h"

#include <QLineEdit>
#include <utility>

#include "ui/widgets/balloon_tip.h"
#include "ui/widgets/spin_repeat.h"

namespace ui {

PictureButton* AddButton(QWidget* parent, const char* name, const QString& text,
                         BalloonTip* balloon, const QString& tip) {
    auto* button = new PictureButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    if (balloon != nullptr && !tip.isEmpty()) balloon->attach(button, tip);
    return button;
}

PictureButton* AddButton(QWidget* parent, const char* name, const QString& text, QRect place) {
    PictureButton* button = AddButton(parent, name, text);
    button->setGeometry(place);
    return button;
}

PictureButton* AddSpinButton(QWidget* parent, const char* name, bool up, SpinButtonSize size,
                             SpinRepeat& spin, std::function<void()> step,
                             std::function<void()> released) {
    PictureButton* button = AddButton(parent, name, QString::fromUtf8(up ? "▲" : "▼"));
    button->setFocusPolicy(Qt::NoFocus);
    if (size == SpinButtonSize::Compact) {
        // At 15 twips to the pixel this is 20 by 11 pixels, which is why the next line shrinks the
        // font and drops the padding.
        button->setFixedSize(TwipsToPixels(300), TwipsToPixels(165));
        button->setStyleSheet("QPushButton { font-size: 7px; padding: 0; }");
    } else {
        button->setFixedSize(26, 24);
    }
    // Both actions are moved into the call, so neither may be used after this line.
    spin.attach(button, std::move(step), std::move(released));
    return button;
}

QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(place);
    return label;
}

QLineEdit* AddTextBox(QWidget* parent, const char* name, QRect place) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setFrame(false);
    box->setGeometry(place);
    return box;
}

}  // namespace ui
