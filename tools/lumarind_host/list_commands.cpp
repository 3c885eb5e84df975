// Reading and writing list details through the engine's List and ListCount.
#include "tools/lumarind_host/list_commands.h"

#include <array>
#include <utility>
#include <vector>

#include "platform/cp932.h"

namespace driver {
namespace {

// The detail codes of the vocabulary, as ranges.
constexpr std::array<std::pair<int32_t, int32_t>, 10> kDetailRanges{{{100, 103},
                                                                     {200, 220},
                                                                     {251, 256},
                                                                     {300, 304},
                                                                     {400, 401},
                                                                     {502, 522},
                                                                     {600, 615},
                                                                     {800, 802},
                                                                     {900, 900},
                                                                     {1000, 1009}}};

// Reads and writes list details through the engine's List, converting between its CP932 text and
// UTF-8. Printing asks ListCount for the number of items, then tries each wanted detail code on
// each item, while setting makes a single List call. Both return 0 for success and 1 for failure,
// fit for an exit status.
std::vector<int32_t> every_detail() {
    std::vector<int32_t> codes;
    for (const auto& [first, last] : kDetailRanges) {
        // Both ends belong to the range, so {900, 900} gives one code; the whole table gives 89.
        for (int32_t code = first; code <= last; ++code) codes.push_back(code);
    }
    return codes;
}

}  // namespace

int print_list(const EngineApi& api, int32_t aquarium, int32_t kind, std::optional<int32_t> detail,
               std::FILE* out) {
    // The tank is one item that the engine does not count.
    const int32_t count = kind == lumarind_api::kListTank ? 1 : api.ListCount(aquarium, 0, kind);
    // A negative count is an error, whereas zero is a valid empty list that prints nothing and
    // succeeds.
    if (count < 0) {
        std::fprintf(stderr, "lumarind-host: list kind %d has no count\n", kind);
        return 1;
    }
    // Without a given detail every known code is tried on every item, so ten items mean 890 calls.
    const std::vector<int32_t> codes = detail ? std::vector<int32_t>{*detail} : every_detail();
    for (int32_t item = 0; item < count; ++item) {
        for (const int32_t code : codes) {
            // Cleared for each call, so no text from an earlier code can show up under this one.
            std::array<char, lumarind_api::kListTextSize> text{};
            // The null stands where set_list_detail passes its new value. A result of 0 skips the
            // code silently, so an item prints only the details it answers.
            if (api.List(aquarium, 0, kind, item, code, nullptr, text.data()) == 0) continue;
            std::fprintf(out, "%d\t%d\t%s\n", item, code,
                         plat::cp932_to_utf8_lossy(text.data()).c_str());
        }
    }
    return 0;
}

int set_list_detail(const EngineApi& api, int32_t aquarium, int32_t kind, int32_t index,
                    int32_t detail, const std::string& value) {
    // The conversion gives nothing when the value cannot be expressed in CP932; stopping here
    // leaves the engine's list untouched.
    const auto text = plat::utf8_to_cp932(value);
    if (!text) {
        std::fprintf(stderr, "lumarind-host: the value is not text the engine can hold\n");
        return 1;
    }
    // List takes an output buffer in this use too; its content is not looked at, only the result
    // counts.
    std::array<char, lumarind_api::kListTextSize> output{};
    return api.List(aquarium, 0, kind, index, detail, text->c_str(), output.data()) != 0 ? 0 : 1;
}

}  // namespace driver
