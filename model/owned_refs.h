// References to things the records own but other layers define (pictures, regions, sprite sets,
// care and link records).
#pragma once

#include <memory>

// Defined by the drawing layer. Whoever creates one hands it over with its own disposer
// (std::shared_ptr<Offscreen_Port>(port, &Dispose_Offscreen)), so the model frees it without
// knowing its layout; copies of a record share the reference as copies of a handle would.
struct Offscreen_Port;
struct Region;
// Defined by the tank presentation: one group of frame sets with its step tables.
struct Sprite_Group;
// Defined by the group processes: the care duty of a parent fish.
struct Care_Record;
// Defined by the breeding processes: the record of a pair or coupling link.
struct Link_Record;

using Offscreen_Ref = std::shared_ptr<Offscreen_Port>;
using Region_Ref = std::shared_ptr<Region>;
using Sprite_Group_Ref = std::shared_ptr<Sprite_Group>;
using Care_Ref = std::shared_ptr<Care_Record>;
using Link_Ref = std::shared_ptr<Link_Record>;
