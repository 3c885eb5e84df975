// Rebuilding any region of the Tank_Offscreen from its layers and copying it to the tank window.
#pragma once

#include "model/world.h"
#include "toolbox/draw/draw_types.h"

namespace presentation {

// Rebuilds the Tank_Offscreen inside the region (the whole tank when null) from the background,
// food pieces, scene objects, ripples and the shade of an unlit tank, then copies it to the
// window port. -1 (nothing drawn) without a background picture, else 0.
i16 Redraw_Tank_Region(toolbox::Region region);
// The same for a rectangle (the model's redraw service).
void Redraw_Tank_Rect(const toolbox::Rect16& area);
// When drawing was put off while the tank window could not be seen and it can be seen again,
// rebuilds the whole tank and shows it. Needs the engine's write lock (or the worker's turn).
void Catch_Up_Tank_Picture();
// Copies the Tank_Offscreen into the port through the region (all when null), the name labels on
// top while they are shown.
void Copy_Tank_To_Window(toolbox::Offscreen_Port* port, toolbox::Region region);
// In full-screen mode paints the region (all of the port when null) black first.
void Redraw_Tank_Scrolled(toolbox::Offscreen_Port* port, toolbox::Region region);
// The window port made current with its origin at the full-screen scroll offset.
void Set_Tank_Port_Origin();
// The port's rectangle, and the tank's area in it moved by the full-screen scroll offset (which
// also becomes the current port's clip).
toolbox::Rect16 Get_World_Origin(const toolbox::Drawing_Port* port);
toolbox::Rect16 Get_World_Origin_Scrolled(const toolbox::Drawing_Port* port);
// Moves the rectangle (not resizing it) into the world: top and left first, then bottom and right.
void Clamp_Rect_To_World(const toolbox::Rect16& world_rect, toolbox::Rect16& rect);

// Installs the redraw and the region maker as the model's services.
void Install_Tank_Redraw_Services();

}  // namespace presentation
