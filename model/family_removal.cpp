// Removals of an item's resource family from one file.
#include "model/family_removal.h"

namespace model {

void Remove_Family_Members(FileRemoval& r, const Item_Family& family, i16 id) {
    for (const Family_Member& m : family) {
        const auto first = static_cast<i16>(id + m.offset);
        // The unknown count is -1, so without this branch the loop below would remove no pictures.
        if (m.use == Member_Use::kPictures && m.count == kUnknownPictureCount) {
            r.run(first, m.type);
            continue;
        }
        // The sum is an int, so ids end at 32767 instead of wrapping negative: first 32766 with
        // count 5 removes two ids.
        for (i16 k = 0; k < m.count && first + k <= 32767; ++k)
            r.one(static_cast<i16>(first + k), m.type);
    }
}

i16 Remove_Item_Family(const Item_Family& family, i16 id, i16 file) {
    FileRemoval r(file);
    Remove_Family_Members(r, family, id);
    return r.finish();
}

}  // namespace model
