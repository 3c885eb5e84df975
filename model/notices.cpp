// Change notices through the host's service.
#include "model/notices.h"

#include "model/world.h"

namespace {

// An item's identifier is its list kind x 100000 + its object id.
constexpr u32 kListKindFish = 2;
constexpr u32 kListKindEgg = 4;
constexpr u32 kWaterIdentifier = 1500000;

void post_item(u16 change_code, u32 identifier, const std::string& codes) {
    std::string text = std::to_string(identifier);
    if (!codes.empty()) text += "|" + codes;
    Post_Change_Notice(change_code, text);
}

}  // namespace

void Post_Change_Notice(u16 change_code, const std::string& text) {
    const World& w = world();
    if (w.run.Catch_Up_Flag || !w.services.post_change_notice) return;
    w.services.post_change_notice(change_code, text);
}

void Post_Fish_Changed(i16 fish, const std::string& codes) {
    post_item(kChangeFish, kListKindFish * 100000 + world().fish[fish].id, codes);
}

void Post_Egg_Changed(i16 egg, const std::string& codes) {
    post_item(kChangeEgg, kListKindEgg * 100000 + world().eggs[egg].id, codes);
}

void Post_Water_Changed(const std::string& codes) {
    post_item(kChangeWater, kWaterIdentifier, codes);
}
