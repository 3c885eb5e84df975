// Text through the current port and the family-tree font.
#pragma once

#include <string_view>

#include "toolbox/draw/draw_types.h"

namespace toolbox {

// A length-prefixed CP932 string: byte 0 is the length.
using ConstPString = const u8*;

void Set_Text_Font(i16 font);
void Set_Text_Face(i16 face);
void Set_Text_Size(i16 size);
void Set_Text_Mode(i16 mode);
// Draws at the pen position, the text's bottom on it, in the foreground colour.
void Draw_PString(ConstPString text);
i16 Get_PString_Width(ConstPString text);
// The height of a line of the port's font (0 without one).
i16 Get_Port_Font_Height();
// Alignment -1 right, 1 centred, anything else left; drawn with the family-tree font (the port
// font when none is made). 0 without pixels to draw into, else 1.
i16 Draw_Text_In_Rect(const char* text, i32 length, const Rect16* rect, i16 alignment);

// The family-tree font; nonzero when made.
u32 Create_Tree_Font();
void Delete_Tree_Font();

// The fontconfig pattern of every font the engine draws with.
constexpr const char* kEngineFontPattern = "sans-serif:lang=ja";

}  // namespace toolbox
