// The relations of staged fish: a father guarding his mate's clutch, taking it into his mouth and
// carrying it and the young that hatch there; the young leaving his mouth; the mouth and carry
// points; and keeping the relation words right when a fish or clutch leaves its table.
#pragma once

#include "model/list_records.h"
#include "toolbox/types.h"

namespace sim {

struct ParentIndexes {
    i16 mother = model::kNoIndex;
    i16 father = model::kNoIndex;
};
// The fish of the same species whose own id and name match the parent entries (the last match
// in table order wins).
ParentIndexes Find_Fish_Parents(i16 fish);
ParentIndexes Find_Egg_Parents(i16 egg);

// The mouth of a grown fish in each of the 32 frames of its turn, scaled to its stage.
struct MouthRow {
    i16 xa, xb, ya, yb;
    i16 side;   // 1: the prey's left edge is tested, 2: its right edge
    i16 depth;  // 1: the prey must be deeper, 2: less deep, 3: any depth
};
MouthRow Mouth_Offset(i16 step, i16 turn_dir, i16 stage);
toolbox::Point16 Mouth_Point(const model::Scene_Object& object);
// Where carried clutches and young sit on the fish: (0, 0) when it has no sprite.
toolbox::Point16 Fish_Carry_Point(i16 fish);

// Guarding: each egg-process step of a guarded clutch counts the father's guarding minutes and,
// once he has guarded long enough, makes him take the clutch (at once while catching up).
void Assign_Egg_To_Mother(i16 egg, u32 minutes);
// The father takes the clutch he is gathering into his mouth; its sprite goes at the next tick.
void Take_Clutch_Into_Mouth(i16 fish);
// The point and depth for young hatching in the father's mouth: 0, or -1 (and the clutch loses
// its guard) without a father or his sprite.
i16 Place_Hatchling_At_Father(i16 egg, toolbox::Point16& point, i16& depth);

// `father` 999 stands for the young fish's own father. -1 frees the young (its 'FsI3' goes) and
// gives the removal's status; any other value counts the young in that father's mouth: 0.
i16 Set_Carrier_Fish(i16 young, i16 father);
// Shows a young fish again at the father's carry point.
void Place_Released_Young(i16 young, i16 father);
void Young_Leaves_Mouth(i16 young);
// Every young in the father's mouth leaves it; on his death their health is cut to a tenth.
void Release_Young_On_Death(i16 father);
void Release_All_Young(i16 father);

// At load, once every fish and clutch is in: guards without a father end, carried clutches and
// young find their father again.
void Relink_Egg_Guards();
void Relink_Guarding_Fish();
// A loaded or imported fish whose relation record says it is carried: carried by its father
// when he is in the tank, else free.
void Relink_Carried_Young(i16 fish);

// An imported fish: a grown one may start hunting (while time runs), a carried young finds its
// father or is free.
void Join_Imported_Staged_Fish(i16 fish);

// Removals: a clutch's guard ends before it leaves (the father stops guarding or carrying it, its
// 'EgI3' goes); after a fish or clutch left, later indexes in the relation words move down and
// the removed one is named by none.
void Unlink_Egg_Guard(i16 egg);
void Renumber_Fish_Relations(i16 removed);
void Renumber_Egg_Relations(i16 removed);

}  // namespace sim
