// Undoing a fish's links to its partner and removing a clutch from the tank, with the
// renumbering that keeps every later clutch reference pointing at the same clutch.
#pragma once

#include "toolbox/types.h"

namespace model {

// Link states a fish can be undone from: 9 pregnant, 13 coupling, 14 pair.
// Ends the link process (kind 4, sub-kind `link_state`, owned by the female), releases the link
// record and the male's held scene object for a coupling or a pair, clears the mating of both
// fish and removes the clutch a pregnant female carries. A link process that cannot be found is
// skipped; the rest goes on.
void Undo_Fish_Links(i16 fish, i16 link_state);

// Removes a clutch everywhere: its scene object (with a redraw), its processes, its resources in
// the open aquarium file, its table entry; every fish carrying it carries nothing any more, and
// later clutches are renumbered in the scene, the process list and the fish that carry them;
// a species that nothing uses any more leaves with it.
// A negative or unknown index does nothing.
void Remove_Egg(i16 egg);
// The same for a clutch whose resources already left the aquarium file (a hatching stores its
// young and the clutch's leaving in one change): the file is not touched.
void Remove_Hatched_Egg(i16 egg);

// Steps of the higher floors that keep clutch indexes of their own (the parents' care): `leaving`
// runs while the clutch is still in its table, `removed` once the table was compacted. The
// engine installs its own at registration; the quiet default holds no clutch index.
class EggRemovalSteps {
  public:
    virtual ~EggRemovalSteps() = default;
    virtual void leaving(i16 /*egg*/) {}
    virtual void removed(i16 /*egg*/) {}
};
// Installs the steps (nullptr: the quiet default); they outlive their installation.
void Set_Egg_Removal_Steps(EggRemovalSteps* steps);

// What the staged fish's relations do when a clutch leaves: end its guard before, renumber the
// clutches they name after. Installed with the staged fish; the quiet default does nothing.
class EggRelationHooks {
  public:
    virtual ~EggRelationHooks() = default;
    virtual void leaving(i16 /*egg*/) {}
    virtual void left(i16 /*egg*/) {}
};
// Installs the hooks (nullptr: the quiet default); they outlive their installation.
void Set_Egg_Relation_Hooks(EggRelationHooks* hooks);

// Clears a fish's mating: state 0, mate -1, mating time 0; a negative index does nothing.
void Clear_Fish_Mating(i16 fish);
// Lowers by one every clutch index above `removed` in scene objects of type 9, processes of
// kind 9 and the fish's carried clutch (such a fish is marked changed).
void Renumber_After_Egg(i16 removed);

}  // namespace model
