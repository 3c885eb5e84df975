#include "genetics/colour_variants.h"

#include <array>
#include <vector>

#include "genetics/remap/remap_tables.h"
#include "toolbox/draw/sprite.h"

using toolbox::ColourVariantTables;

namespace genetics {

namespace {

struct VariantTables {
    // Every generated routine applied once to each of the 256 indices.
    std::vector<std::array<u8, 256>> tables;
    // By variant id 0-3529: the table, or null.
    std::array<const u8*, kHighestVariantId + 1> by_id{};

    VariantTables() {
        const auto routines = Remap_Tables();
        tables.resize(routines.size());
        for (size_t i = 0; i < routines.size(); ++i) {
            for (int index = 0; index < 256; ++index)
                tables[i][static_cast<size_t>(index)] = routines[i].routine(static_cast<u8>(index));
            const i16 id = routines[i].variant_id;
            if (id >= 0 && id <= kHighestVariantId)
                by_id[static_cast<size_t>(id)] = tables[i].data();
        }
    }
};

const VariantTables& variant_tables() {
    static const VariantTables t;
    return t;
}

}  // namespace

const u8* Colour_Variant_Table(i16 variant) {
    // One unsigned comparison sends the negative numbers and those above 3529 to no table.
    if (static_cast<u16>(variant) > kHighestVariantId) return nullptr;
    return variant_tables().by_id[static_cast<size_t>(variant)];
}

ColourVariantTables& Genetics_Colour_Variant_Tables() {
    class GeneticsTables : public ColourVariantTables {
      public:
        const u8* table(i16 variant) override { return Colour_Variant_Table(variant); }
    };
    static GeneticsTables tables;
    return tables;
}

}  // namespace genetics
