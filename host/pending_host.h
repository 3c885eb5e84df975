// Operations of the sound binding, the tank windows and the item exports that
// registration and the aquarium exports call. Until their owners build them each does nothing
// (pending_host.cpp); the owners replace the definitions.
#pragma once

#include <string_view>

#include "engine/lumarind_api.h"
#include "platform/window/window.h"
#include "toolbox/types.h"

// Sound binding (Init_Play_Sound, the export, binds the sound library).
void Disable_Sounds();
void Close_Sound();

// The tank windows' procedures: painting, scrolling, clicks.
intptr_t Tank_Window_Procedure(plat::Window window, u32 message, uintptr_t wparam, intptr_t lparam);
intptr_t Full_Screen_Window_Procedure(plat::Window window, u32 message, uintptr_t wparam,
                                      intptr_t lparam);
// Fits the current tank window to its parent after a new tank was made.
void Fit_Tank_Window();
// Redraws the whole tank into the tank window.
void Redraw_Whole_Tank();

// Exports one fish (list kind 2) or one laid clutch (kind 4) into the item file at `path`,
// asking about its relations first. True when an export was carried out.
bool Export_Item(i16 list_kind, i16 item_index, std::string_view path);
// Forgets the picture file remembered for import.
void Forget_Import_Picture();
