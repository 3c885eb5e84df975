// References to things the records own but other layers define (pictures, regions, sprite sets,
// care and link records).
#pragma once

#include <memory>

// Defined by the drawing layer (a `Region` is a pointer to a Region_Block). Whoever creates one
// hands it over with its own disposer (std::shared_ptr<Offscreen_Port>(port, &Dispose_Offscreen),
// std::shared_ptr<Region_Block>(region, &Dispose_Region)), so the model frees it without knowing
// its layout; copies of a record share the reference as copies of a handle would.
namespace toolbox {
struct Offscreen_Port;
struct Region_Block;
}  // namespace toolbox
// Defined by the tank presentation: one group of frame sets with its step tables, and the tank's
// background with its still objects kept between redraws.
namespace presentation {
struct SpriteGroup;
class StillLayer;
}
namespace sim {
// Defined by the group processes: the care duty of a parent fish.
struct Care_Record;
// Defined by the breeding processes: the record of a pair or coupling link.
struct LinkRecord;
}  // namespace sim

namespace model {

using OffscreenRef = std::shared_ptr<toolbox::Offscreen_Port>;
using RegionRef = std::shared_ptr<toolbox::Region_Block>;
using SpriteGroupRef = std::shared_ptr<presentation::SpriteGroup>;
using StillLayerRef = std::shared_ptr<presentation::StillLayer>;
using CareRef = std::shared_ptr<sim::Care_Record>;
using LinkRef = std::shared_ptr<sim::LinkRecord>;

}  // namespace model
