// The tank's still picture (backdrop, gravel, heater, filter) composed into one offscreen that
// becomes the background scene object, and the conversion of the old backdrop format.
#pragma once

#include "model/world.h"
#include "toolbox/draw/draw_types.h"

namespace presentation {

// After the tank's records are loaded: converts an old-format file (asking first), composes the
// picture and makes it the background object and the world's tank picture. 0, 4001 (stopped or
// cancelled) or the failed step's code.
i16 Build_Tank_Picture(i16 engine_file);
// Backdrop, gravel, heater and filter into a new picture: 0, or 4001 when a step failed (it has
// shown its alert); `picture` is set only on success.
i16 Compose_Tank_Picture(model::OffscreenRef& picture);
// A new picture with the backdrop: 'BAPC' 4011, else 4010, else an all-black one stored as 4010.
i16 Load_Background_Picture(toolbox::Offscreen_Port** picture);
i16 Make_Default_Background(toolbox::Offscreen_Port* picture);
// Each draws its layer into the picture: 0 or the code (its alert shown).
i16 Draw_Gravel(toolbox::Offscreen_Port* picture);
i16 Draw_Heater_Picture(toolbox::Offscreen_Port* picture);
i16 Draw_Filter_Picture(toolbox::Offscreen_Port* picture);

// The tank's gravel band from a gravel info record's 8 bytes.
void Take_Gravel_Info(const u8* info);
// Where the gravel goes: the tank's width, its bottom on the tank picture's bottom.
toolbox::Rect16 Calc_Gravel_Position(const toolbox::Rect16& gravel, const toolbox::Rect16& tank);
// Where the heater and filter pictures of `width` x `height` stand in a tank whose picture ends
// at (right, bottom), with its gravel band.
toolbox::Rect16 Place_Heater_Picture(i16 width, i16 height, i16 tank_right, i16 tank_bottom,
                                     i16 gravel, i16 band);
toolbox::Rect16 Place_Filter_Picture(i16 width, i16 height, const toolbox::Rect16& tank, i16 gravel,
                                     i16 band);
// Copies the whole source transparently into `rect` of the target (scaled), then disposes of the
// source. Always 0.
i16 Paste_Offscreen(toolbox::Offscreen_Port* source, toolbox::Offscreen_Port* target,
                    toolbox::Rect16 rect);
// Replaces the old backdrop 'BAPC' 4000 of the open aquarium file with the engine file's defaults.
i16 Convert_Old_Background(i16 engine_file);

}  // namespace presentation
