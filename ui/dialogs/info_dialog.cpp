/*
 * Sets up the window traits the information dialogs share and turns item IDs into bounded numbers.
 */
#include "ui/dialogs/info_dialog.h"

#include <QPushButton>
#include <limits>

#include "ui/core/form_numbers.h"

namespace ui {

// Closing deletes the object, so it must be created with new, and no pointer to it may be used
// afterwards.
InfoDialog::InfoDialog(QWidget* owner, const char* name, const char* caption, const QString& tag)
    : FormDialog(owner, name, caption,
                 Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet("QDialog { background: white; }");
    setTag(tag);
}

QPushButton* InfoDialog::AddButton(const char* name, const char* caption) {
    auto* button = new QPushButton(QString::fromUtf8(caption), this);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

// The limits are tested before rounding, so an ID beyond the 32-bit range saturates: "3000000000"
// gives 2147483647.
int32_t ItemIdNumber(const QString& id) {
    const double value = LeadingNumber(id);
    if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return RoundHalfEven(value);
}

}  // namespace ui
