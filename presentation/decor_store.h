// The tank's own backdrop and gravel in the aquarium file: storing, removing and looking for them.
#pragma once

#include "toolbox/draw/draw_types.h"
#include "toolbox/memory.h"

namespace presentation {

constexpr i16 kUserBackdropId = 4011;
constexpr i16 kDefaultBackdropId = 4010;
constexpr i16 kCustomGravelId = 4020;

// Stores the backdrop as 'BAPC' `id` of the aquarium file; an imported backdrop (4011) also gets
// its top view 'BADP' 4011. Both reach the file in one commit or neither does (the file and its
// map then as they were): 0 or the first error.
i16 Save_Background_Picture(toolbox::Offscreen_Port* backdrop, i16 id);
// The backdrop's top view for the layout editor: the backdrop squeezed into the back wall's strip
// and cut along the floor's outline (white outside). 0 or 18.
i16 Save_Background_Display(toolbox::Offscreen_Port* backdrop, toolbox::Offscreen_Port** display);
// Stores the gravel info 'Grvl', the gravel picture 'BAPC' and its top view 'BADP' under `id`,
// over the tank's own gravel of that id, in one commit: all three or none reach the file (the
// file and its map then as they were). The caller keeps (and frees) `info` and `top_view` in
// every case. 0 or the first error.
i16 Save_Custom_Gravel(toolbox::Offscreen_Port* gravel, toolbox::Mem_Handle top_view,
                       toolbox::Mem_Handle info, i16 id);
// 'BAPC' then 'BADP' 4011; stops at the first error.
i16 Remove_Custom_Background();
// 'Grvl', 'BAPC' and 'BADP' 4020 in that order; stops at the first error.
i16 Remove_Custom_Gravel();
// Whether the current resource file holds the resource, readable or not (the keeper is asked
// before it is replaced).
bool Custom_Gravel_Exists(i16 id, toolbox::Res_Type type);

}  // namespace presentation
