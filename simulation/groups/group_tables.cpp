// The tables of the groups, kept as parts of the world.
#include "simulation/groups/group_tables.h"

#include <memory>

#include "model/world.h"
#include "simulation/groups/group_fish.h"

namespace sim {

using model::Fish_Record;
using model::World;
using model::world;
using model::WorldPart;
using model::WorldPartSlot;

namespace {

// Keeps the social groups and the broods as parts installed in slots of the world. The accessors
// create a part on first use and then return a reference to its contents, so callers need no setup
// step. A reset empties the contents but leaves the part in its slot.
class SocialGroupsPart : public WorldPart {
  public:
    void reset() override { groups = {}; }
    Social_Groups groups;
};

class BroodsPart : public WorldPart {
  public:
    void reset() override { broods.clear(); }
    std::vector<Brood_Record> broods;
};

}  // namespace

Social_Groups& social_groups() {
    World& w = world();
    auto* part = static_cast<SocialGroupsPart*>(w.part(WorldPartSlot::kSocialGroups));
    if (part == nullptr) {
        auto made = std::make_unique<SocialGroupsPart>();
        // The plain pointer is taken before the move, because `made` is null once the world owns
        // the part.
        part = made.get();
        w.install_part(WorldPartSlot::kSocialGroups, std::move(made));
    }
    return part->groups;
}

std::vector<Brood_Record>& brood_table() {
    World& w = world();
    auto* part = static_cast<BroodsPart*>(w.part(WorldPartSlot::kBroods));
    if (part == nullptr) {
        auto made = std::make_unique<BroodsPart>();
        part = made.get();
        w.install_part(WorldPartSlot::kBroods, std::move(made));
    }
    return part->broods;
}

// The pointer leads into the vector, so it must not be kept across a call that adds or removes
// broods.
Brood_Record* Get_Brood(i16 brood) {
    std::vector<Brood_Record>& broods = brood_table();
    return brood >= 0 && brood < static_cast<i16>(broods.size()) ? &broods[brood] : nullptr;
}

bool Has_Care_Record(i16 fish) {
    return Care_Of(fish) != nullptr;
}

// Null means either no such fish or a fish without care; callers that must tell them apart have to
// look up the fish themselves.
Care_Record* Care_Of(i16 fish) {
    const Fish_Record* f = groups::fish_at(fish);
    return f ? f->care_record.get() : nullptr;
}

}  // namespace sim
