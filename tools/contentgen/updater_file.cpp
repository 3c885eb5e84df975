// Collecting the resources the data updater takes from "Updater.rez".
#include "tools/contentgen/updater_file.h"

#include <algorithm>
#include <optional>

#include "tools/contentgen/picture_codec.h"
#include "tools/contentgen/scenery.h"

using toolbox::Four_CC;
using toolbox::Res_Type;

namespace contentgen {

namespace {

// Gathers the entries by copying from the engine file and the item files; only the preview picture
// is drawn afresh and added last. Each item is matched against a table of families: the first
// record of a family's index type supplies an id, and the item's entries of the listed types at
// that id are taken. Accessory pictures follow a separate path because their entries must also be
// given a name.
struct Family {
    Res_Type index_type;
    std::vector<Res_Type> types;  // taken under the index record's id
    int extra_ids = 0;            // frame sets: also the three ids behind it
};

// FsTI has two rows because the id range applies to a whole row: only ELRA and ELRB may reach past
// the index id. With index 1000 the first row takes 1000 alone, the second 1000 to 1003.
const std::vector<Family>& families() {
    static const std::vector<Family> f = {
        {Four_CC("FsTI"),
         {Four_CC("FADP"), Four_CC("FBDP"), Four_CC("EGDP"), Four_CC("FsTI"), Four_CC("FsTH"),
          Four_CC("FsT2"), Four_CC("SuS#"), Four_CC("PrF#")}},
        {Four_CC("FsTI"), {Four_CC("ELRA"), Four_CC("ELRB")}, 3},
        {Four_CC("DrgI"), {Four_CC("DRDP")}},
        {Four_CC("Fd_I"), {Four_CC("FDDP")}},
        {Four_CC("PlTI"), {Four_CC("PLDP")}},
    };
    return f;
}

// The first entry of the type decides; none at all gives nullopt, which callers read as "not of
// this family".
std::optional<int> id_of(const std::vector<rez::Entry>& entries, Res_Type type) {
    for (const auto& e : entries) {
        if (e.type == type) return e.id;
    }
    return std::nullopt;
}

// The default preview: a small view of a planted tank.
constexpr int kPreviewWidth = 128;
constexpr int kPreviewHeight = 96;

}  // namespace

std::vector<rez::Entry> updater_file_entries(const std::vector<rez::Entry>& engine_entries,
                                             const std::vector<ItemFile>& items) {
    std::vector<rez::Entry> out;
    for (const auto& e : engine_entries) {
        if (e.type == Four_CC("LigH") && e.id == 400) out.push_back(e);
    }
    for (const ItemFile& item : items) {
        for (const Family& family : families()) {
            const auto index = id_of(item.entries, family.index_type);
            // An item is not tied to one family: each row whose index record it holds adds its own
            // entries.
            if (!index) continue;
            for (const auto& e : item.entries) {
                const bool listed = std::find(family.types.begin(), family.types.end(), e.type) !=
                                    family.types.end();
                if (listed && e.id >= *index && e.id <= *index + family.extra_ids) out.push_back(e);
            }
        }
        // An accessory's picture is found by the accessory's name (its header's first field).
        const auto accessory = id_of(item.entries, Four_CC("AccH"));
        if (!accessory) continue;
        std::string name;
        for (const auto& e : item.entries) {
            // The first byte is the name's length, capped by the bytes that follow it: a length of
            // 5 before only 4 bytes yields those 4. Empty data is skipped, as it has no length
            // byte to read.
            if (e.type == Four_CC("AccH") && !e.data.empty())
                name.assign(e.data.begin() + 1,
                            e.data.begin() + 1 + std::min<size_t>(e.data[0], e.data.size() - 1));
        }
        for (const auto& e : item.entries) {
            if (e.type == Four_CC("ACDP") && e.id == *accessory) {
                // The item's entries are read-only here, so the name is set on a copy.
                rez::Entry named = e;
                named.name = name;
                out.push_back(std::move(named));
            }
        }
    }
    rez::Entry preview;
    preview.type = Four_CC("PICT");
    preview.id = 264;
    preview.data = picture_image(backdrop_surface("planted", kPreviewWidth, kPreviewHeight));
    out.push_back(std::move(preview));
    return out;
}

}  // namespace contentgen
