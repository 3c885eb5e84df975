/*
 * Builds the white information dialogs in two ways, one with a style sheet and a Tag, the other
 * with a palette, a font and a size in twips, and turns the text of an item ID into a 32-bit
 * number.
 */
#include "ui/core/info_dialog.h"

#include <limits>

#include "ui/core/form_numbers.h"
#include "ui/core/twips.h"

namespace ui {

InfoDialog::InfoDialog(QWidget* owner, const char* name, const QString& caption, const QString& tag)
    : FormDialog(owner, name, caption,
                 Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                     Qt::WindowCloseButtonHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet("QDialog { background: white; }");
    setTag(tag);
}

InfoDialog::InfoDialog(QWidget* owner, const char* name, const QString& caption, int width_twips,
                       int height_twips)
    : FormDialog(owner, name, caption, {}) {
    // CustomizeWindowHint drops the default title bar buttons, so just the title and the close
    // button are asked for.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    QFont twelve = font();
    twelve.setPixelSize(12);
    setFont(twelve);
    setFixedSize(TwipsToPixels(width_twips), TwipsToPixels(height_twips));
}

int32_t ItemIdNumber(const QString& id) {
    const double value = LeadingNumber(id);
    // The limits are tested while the value is still a double, because converting one beyond the
    // int range is undefined: "3000000000" gives 2147483647.
    if (value >= std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value <= std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return RoundHalfEven(value);
}

}  // namespace ui
