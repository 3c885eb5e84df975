// While the tank window is off the screen (its picture hidden or minimised) the tank picture is
// not drawn: the animation and the simulation go on moving things as ever, and the whole picture
// is rebuilt once when the window is back, so that a program left minimised for hours costs
// nothing but the moves themselves.
#pragma once

namespace presentation {

// True when there is a tank window and it cannot be seen (it, or a window it lies in, is
// hidden); the drawing asked for is then put off until Catch_Up_Tank_Picture.
bool Put_Off_Tank_Drawing();
// True when drawing was put off and is not yet caught up.
bool Tank_Picture_Behind();
// True when drawing was put off and the tank window can be seen again: the caller rebuilds the
// whole picture now (Catch_Up_Tank_Picture), and it is no longer behind.
bool Take_Up_Put_Off_Drawing();

}  // namespace presentation
