// Drawing ports: the current port, clip, pen, colours and shapes.
#pragma once

#include "toolbox/draw/draw_types.h"

namespace toolbox {

Drawing_Port* Set_Port(Drawing_Port* port);
void Get_Port(Drawing_Port** port);
void Set_Port_Origin(i16 h, i16 v);
void Set_Clip_Region(Region region);
void Get_Clip_Region(Region region);
void Clip_To_Rect(const Rect16* rect);

void Set_Pen_Size(i32 h, i32 v);
void Set_Pen_Mode(u16 mode);
void Reset_Pen();
void Move_Pen_To(i16 h, i16 v);
void Draw_Line_To(i16 h, i16 v);

void Paint_Rect(const Rect16* rect);
void Erase_Rect(const Rect16* rect);
void Rect_Frame(const Rect16* rect);
// Pie segment of the oval in `rect`; angles in degrees, 0 at twelve o'clock, clockwise.
void Paint_Arc(const Rect16* rect, i16 start_angle, i16 arc_angle);
void Paint_Arc_Shape(const Rect16* rect, i16 start_angle, i16 arc_angle);

Color_Value Rgb_To_Color(const Rgb48* rgb);
void Set_Fore_Color(const Rgb48* rgb);
void Set_Back_Color(const Rgb48* rgb);
void Set_Highlight_Color(const Rgb48* rgb);
void Get_Fore_Color(Rgb48* rgb);
void Get_Back_Color(Rgb48* rgb);

// For its scope the current port has a black foreground and a white background, so that copies
// take their pixels as they are; the port's own colours come back at the end.
class BlackOnWhiteScope {
  public:
    BlackOnWhiteScope();
    ~BlackOnWhiteScope();
    BlackOnWhiteScope(const BlackOnWhiteScope&) = delete;
    BlackOnWhiteScope& operator=(const BlackOnWhiteScope&) = delete;

  private:
    Rgb48 fore_{};
    Rgb48 back_{};
};

}  // namespace toolbox
