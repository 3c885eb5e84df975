// The settings file parser and writer as a fuzz target.
#include "fuzz/settings_targets.h"

#include <string_view>

#include "platform/settings_hive.h"

namespace fuzz {

namespace {

using plat::SettingType;
using plat::settings_detail::Hive;

// Compares by position: the same keys or values in another order count as different, so a round
// trip must keep the order too.
bool same(const Hive& a, const Hive& b) {
    if (a.keys.size() != b.keys.size()) return false;
    for (size_t k = 0; k < a.keys.size(); ++k) {
        const auto &x = a.keys[k], &y = b.keys[k];
        if (x.path != y.path || x.values.size() != y.values.size()) return false;
        for (size_t v = 0; v < x.values.size(); ++v) {
            const auto &p = x.values[v], &q = y.values[v];
            if (p.name != q.name || p.value.type != q.value.type) return false;
            // Only the member that the type selects is compared: `text` for Text, `number` for
            // every other type. A difference in the other one is ignored.
            if (p.value.type == SettingType::Text ? p.value.text != q.value.text
                                                  : p.value.number != q.value.number)
                return false;
        }
    }
    return true;
}

}  // namespace

bool settings_round_trip(std::span<const uint8_t> data) {
    const auto first = plat::settings_detail::parse_hive(
        std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    // Input that the parser rejects passes, since there is nothing to write out.
    if (!first) return true;
    const auto second =
        plat::settings_detail::parse_hive(plat::settings_detail::format_hive(*first));
    // Once the first parse succeeds, the written form must parse as well and give an equal hive; a
    // failed second parse returns false.
    return second && same(*first, *second);
}

}  // namespace fuzz
