/*
 * Registers the substitute families, which Qt turns to when a named family is not installed,
 * before making the default font, so that widgets without their own font get it too.
 */
#include "ui/core/form_fonts.h"

#include <QApplication>
#include <QFont>

namespace ui {
namespace {

constexpr const char* kDefaultFace = "ＭＳ Ｐゴシック";
constexpr int kDefaultPoints = 9;

}  // namespace

void UseFormFonts() {
    struct Face {
        const char* named;
        const char* installed;
    };
    const Face faces[] = {{"ＭＳ ゴシック", "IPAGothic"}, {kDefaultFace, "IPAPGothic"}};
    for (const Face& face : faces)
        QFont::insertSubstitution(QString::fromUtf8(face.named), face.installed);
    QApplication::setFont(QFont(QString::fromUtf8(kDefaultFace), kDefaultPoints));
}

}  // namespace ui
