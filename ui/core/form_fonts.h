// The faces the forms name, as this system has them.
#pragma once

namespace ui {

// Maps the Japanese faces the forms were laid out with to their metric-compatible IPA faces, so
// that every text takes the width its field was given ("ＭＳ ゴシック" to IPAGothic, "ＭＳ
// Ｐゴシック" to IPAPGothic), and makes "ＭＳ Ｐゴシック" 9 points, the dialogs' own default, the
// program's default face. Called once, after the application object is made.
void UseFormFonts();

}  // namespace ui
