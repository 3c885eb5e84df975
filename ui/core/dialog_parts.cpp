#include "ui/core/dialog_parts.h"

#include <QDialog>
#include <QLineEdit>

namespace ui {

void SetUpInfoDialog(QDialog* form, int width_twips, int height_twips) {
    form->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint);
    form->setAutoFillBackground(true);
    QPalette palette = form->palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    form->setPalette(palette);
    QFont font = form->font();
    font.setPixelSize(12);
    form->setFont(font);
    form->setFixedSize(TwipsToPixels(width_twips), TwipsToPixels(height_twips));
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

PictureButton* AddButton(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* button = new PictureButton(text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setGeometry(place);
    return button;
}

}  // namespace ui
