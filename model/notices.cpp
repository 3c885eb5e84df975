// Change notices through the host's service.
#include "model/notices.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "model/world.h"
#include "toolbox/host_services.h"
#include "toolbox/result_codes.h"

namespace model {

namespace {

// An item's identifier is its list kind (fish 2, clutch 4, water 15) x 100000 + its object id.
constexpr u32 kFishIdentifierBase = 200000;
constexpr u32 kEggIdentifierBase = 400000;
constexpr u32 kWaterIdentifier = 1500000;

// The text is built only when a notice will really be posted: the catch-up runs setters by the
// million and must not pay for it.
bool notices_muted() {
    const World& w = world();
    return w.run.Catch_Up_Flag || !toolbox::host_services().connected();
}

void post_notice(u16 change_code, std::string_view text) {
    toolbox::host_services().post_change_notice(change_code, text);
}

// The text is built in place: a load posts several notices for every fish.
void post_item(u16 change_code, u32 identifier, std::string_view codes) {
    if (notices_muted()) return;
    // The longest text, the water's fifteen codes after its identifier, has 67 characters.
    std::array<char, 256> text;
    char* const last = text.data() + text.size();
    char* end = std::to_chars(text.data(), last, identifier).ptr;
    if (!codes.empty()) {
        *end++ = '|';
        end = std::copy_n(codes.data(), std::min<std::size_t>(codes.size(), last - end), end);
    }
    post_notice(change_code, std::string_view(text.data(), end - text.data()));
}

}  // namespace

void Post_Refresh_Notice(u16 change_code) {
    if (notices_muted()) return;
    toolbox::host_services().post_refresh(change_code);
}

void Post_Fish_Changed(i16 fish, std::string_view codes) {
    post_item(kChangeFish, kFishIdentifierBase + world().fish[fish].id, codes);
}

void Post_Egg_Changed(i16 egg, std::string_view codes) {
    post_item(kChangeEgg, kEggIdentifierBase + world().eggs[egg].id, codes);
}

void Post_Water_Changed(std::string_view codes) {
    post_item(kChangeWater, kWaterIdentifier, codes);
}

}  // namespace model
