// Packed run-length sprites: keep tables for shrinking, run drawing, remapping and the
// colour-variant hook.
#pragma once

#include "toolbox/draw/draw_state.h"
#include "toolbox/draw/draw_types.h"

namespace toolbox {

// Distributes m destination pixels over n source pixels (n <= 200); returns false and leaves the
// table alone for n outside 1..200 or a negative m.
bool Make_Scale_Table(i32 n, i32 m, i8* table);
void Make_Sprite_Scale_Tables(const Rect16* destination_rect, i32 source_width, i32 source_height);

// Draws the sprite with the current keep tables; its frame's top-left lands on the destination's
// top-left. Only source rows and columns inside `clip_rect` (frame coordinates, moved in place to
// the frame's origin) are written, and never a pixel outside the pixel map. Frames wider or higher
// than 200 or without area are refused; the stream is read no further than its `stream_size`.
i16 Draw_Packed_Picture(i16 variant, const Packed_Sprite* sprite, Pixel_Map* destination,
                        const Rect16* destination_rect, Rect16* clip_rect);
// Draws as Draw_Packed_Picture does, always run by run (the way gaps are filled): the reference
// that its row-wise copying is checked against.
i16 draw_packed_picture_run_by_run(i16 variant, const Packed_Sprite* sprite, Pixel_Map* destination,
                                   const Rect16* destination_rect, Rect16* clip_rect);
// Whether a frame of that width drawn onto `destination_rect` fills the gaps its shrinking leaves
// (below 80 % of its width): such a drawing reads the pixels under it.
bool Sprite_Fills_Gaps(const Rect16& destination_rect, i32 frame_width);
void Draw_Sprite_Scaled(i16 variant, const Rect16* destination_rect, Packed_Sprite sprite,
                        Offscreen_Port* destination);
// Replaces every colour byte of the stream (second colour order) by its engine index, once.
i16 Remap_Sprite_Rows(const Packed_Sprite* sprite);

// Where the colour genetics supply a variant's 256-entry table (second colour order), installed
// at registration. The quiet default knows no table: every variant draws unchanged.
class ColourVariantTables {
  public:
    virtual ~ColourVariantTables() = default;
    // The variant's table; null for a variant without one.
    virtual const u8* table(i16 /*variant*/) { return nullptr; }
};
// Installs the tables (nullptr: the quiet default); they outlive their installation.
void Set_Colour_Variant_Tables(ColourVariantTables* tables);
i16 Get_Colour_Variant();
void Set_Colour_Variant(i16 variant);

}  // namespace toolbox
