#include "ui/core/dialog_parts.h"

#include <QLineEdit>

#include "ui/widgets/balloon_tip.h"

namespace ui {

PictureButton* AddButton(QWidget* parent, const char* name, const QString& text,
                         BalloonTip* balloon, const char* tip) {
    auto* button = new PictureButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    if (balloon != nullptr && tip != nullptr) balloon->attach(button, QString::fromUtf8(tip));
    return button;
}

PictureButton* AddButton(QWidget* parent, const char* name, const QString& text, QRect place) {
    PictureButton* button = AddButton(parent, name, text);
    button->setGeometry(place);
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
