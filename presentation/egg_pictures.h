// Clutch pictures: the eggs of a clutch scattered from its species' single-egg picture, the
// clutch placed by depth in the band above the gravel, and its picture kept with the clutch.
#pragma once

#include "model/world.h"

namespace presentation {

constexpr i16 kErrNoClutchPicture = 64;

// The clutch picture's size for a species: its spawning-place size on a plant or accessory, its
// floor size elsewhere (40 x 30 and 40 x 15 when the species gives none).
toolbox::Rect16 Egg_Picture_Rect(bool on_plant, i16 species);
// Copies the egg picture `count` times to random places of the offscreen (erased white first),
// transparently.
void Scatter_Egg_Sprites(i16 count, const toolbox::Rect16& rect,
                         toolbox::Offscreen_Port* egg_sprite, toolbox::Offscreen_Port* offscreen);
// A new clutch picture of `count` eggs into the record's picture and centre: 0, 64 (empty size),
// 18 (no memory).
i16 Make_Egg_Picture(i16 count, bool on_plant, toolbox::Offscreen_Port* egg_sprite,
                     model::Egg_Record& egg, i16 species);

// The clutch's picture stage by its age: the highest of its species' day thresholds that its age
// in whole days reaches, counted from 1; below the first threshold (or for a species without
// stages) the stage stays as it is.
void Set_Egg_Stage_From_Age(model::Egg_Record& egg);

// How a changed clutch is written into the aquarium file at once: the tank layer installs its
// writer at registration; the quiet default writes nothing and says so (4).
class EggSaver {
  public:
    virtual ~EggSaver() = default;
    // Writes the clutch of that index of the egg table: 0 or the error.
    virtual i16 save_egg(i16 egg);
};
// Installs the writer (nullptr: the quiet default); it outlives its installation.
void Set_Egg_Saver(EggSaver* saver);

// Rebuilds the clutch's picture from 'EGPC' (species code + stage), places the object in the
// band above the gravel at its depth, keeps it inside the tank, and stores the clutch (changed,
// picture changed) and writes it: 0 or the first error. A failure to load or build the picture
// changes nothing; without a writer the result is 4 after the record changed.
i16 Build_Egg_Picture(model::Scene_Object& object);
i16 Build_Egg_Sprite_Picture(i16 list_position);

}  // namespace presentation
