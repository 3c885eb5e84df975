// Scene objects of every kind made from their model records and entered in the depth-sorted
// scene list, the frame advance of animated plants, accessories and bubbles, the re-linking of
// mating pairs after loading, and the look-ups the simulation asks the scene.
#pragma once

#include <optional>

#include "model/world.h"

namespace presentation {

constexpr i16 kBubblesDepth = 401;

// Constructors: each fills a fresh object and inserts it: 0, 18 (no memory) or 21 (list full).
i16 New_Background_Scene_Object(const model::OffscreenRef& tank_picture);
// The filter's bubbles at its position with the first picture of its list (none without one).
i16 New_Filter_Scene_Object(const model::Filter_Record& filter);
// A fish at a random depth 1..400; a living one starts pausing at a height its species keeps to
// (a sick one low down) with a target of its own, a dead one lies on the gravel and is never
// stepped, a carried one is hidden.
i16 New_Fish_Scene_Object(i16 fish);
// An imported fish: it comes in at the top of the tank and swims down toward its start point
// (a dead one lies on the gravel); 0, 18 or 21 as above.
i16 Place_Imported_Fish(i16 fish);
// A plant standing on the tank's bottom at its horizontal place, lifted by its depth, showing its
// size variant (or its animation frame).
i16 New_Plant_Scene_Object(i16 plant);
// An accessory showing a random picture of its list, placed like a plant.
i16 New_Accessory_Scene_Object(i16 accessory);
// A laid clutch at its position with its picture; a clutch still carried makes no object (0).
i16 New_Egg_Scene_Object(i16 egg);

// The picture at the object's step for an animated plant (its type's animation list), accessory
// (its list) or the filter bubbles (the filter's list); the step then moves on, wrapping. Other
// kinds, and lists without pictures, leave `picture` unchanged.
void Advance_Sprite_Frame(model::Scene_Object& object, model::OffscreenRef& picture);

// How a mating pair is linked once both fish have their objects: the breeding's pairing,
// installed at registration. The quiet default links no pair.
class PairLinking {
  public:
    virtual ~PairLinking() = default;
    // Makes the link record, keeps it in `link` (the mating process's) and pairs both objects:
    // 0, or 18 without memory; nothing when no pair can be linked here (the quiet default).
    virtual std::optional<i16> link_pair(i16 /*female*/, i16 /*male*/, model::LinkRef& /*link*/) {
        return std::nullopt;
    }
};
// Installs the pairing (nullptr: the quiet default); it outlives its installation.
void Set_Pair_Linking(PairLinking* linking);
// For every paired female: a new link record, kept by her mating process and handed to the
// pairing with her mate. The last female's result (0 when none); 18 when a link cannot be made.
// A mate index that names no fish is skipped.
i16 Init_Female_Fish_Events();

// Look-ups from position 1 on; -1 (or false) when nothing qualifies.
i16 Find_Spawning_Plant(toolbox::Rect16& rect);
i16 Find_Spawning_Accessory(toolbox::Rect16& rect);
// An object of kind 6 or 8 that is a spawning place and whose rectangle holds the point, edges
// included.
i16 Find_Spawning_Sprite_At(i16 kind, toolbox::Point16 point);
bool Point_In_Plant_Or_Accessory(toolbox::Point16 point);

}  // namespace presentation
