#include "ui/dialogs/info_dialog.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <limits>

#include "ui/main/form_helpers.h"
#include "ui/widgets/balloon_tip.h"

namespace ui {

InfoDialog::InfoDialog(QWidget* owner, const char* name, const char* caption, const QString& tag)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      LoadedForm(this) {
    setObjectName(name);
    setWindowTitle(QString::fromUtf8(caption));
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet("QDialog { background: white; }");
    setTag(tag);
}

void InfoDialog::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        BalloonTip::HideAnyBalloon();
        unsetCursor();
    }
    QDialog::changeEvent(event);
}

QPushButton* InfoDialog::AddButton(const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

void InfoDialog::PressFor(QPushButton* button, const std::function<void()>& work) {
    QPointer<QPushButton> held(button);
    held->setDown(true);
    QApplication::processEvents();
    work();
    if (!held.isNull()) held->setDown(false);
}

int32_t ItemIdNumber(const QString& id) {
    const double value = LeadingNumber(id);
    if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return RoundHalfEven(value);
}

}  // namespace ui
