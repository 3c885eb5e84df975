// Built by the tank presentation: its world, scene objects, pictures, sprites and windows. The
// fish frames the simulation asks for go through simulation/fish_looks.h, installed at
// registration.
#pragma once

#include "model/fish_records.h"
#include "model/item_records.h"
#include "platform/window/window.h"
#include "toolbox/types.h"

// The tank's world and its work regions, the composed tank picture (with the old backdrop
// conversion) and a repaint of the whole tank window.
i16 Open_Tank_World();
i16 Compose_Tank_Picture();
void Invalidate_Tank();

// The tank windows' procedures: painting, scrolling, clicks.
intptr_t Tank_Window_Procedure(plat::Window window, u32 message, uintptr_t wparam, intptr_t lparam);
intptr_t Full_Screen_Window_Procedure(plat::Window window, u32 message, uintptr_t wparam,
                                      intptr_t lparam);
// Fits the current tank window to its parent after a new tank was made.
void Fit_Tank_Window();
// Redraws the whole tank into the tank window.
void Redraw_Whole_Tank();
