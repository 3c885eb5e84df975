// The members of an item's resource family: which resources, counted from the item's id, and how
// each is copied or removed.
#pragma once

#include <vector>

#include "toolbox/types.h"

namespace model {

enum class Member_Use : u8 {
    kRequired,  // each id must be there
    kOptional,  // may be missing
    kRange,     // copies the ids present, skips missing ones
    kPictures,  // the item's picture count of ids, each required; unknown count: a run that
                // stops at the first missing id
};

struct Family_Member {
    toolbox::Res_Type type = 0;
    i16 offset = 0;  // first id, from the item's id
    i16 count = 1;   // ids offset .. offset + count - 1 (kPictures: the item's picture count)
    Member_Use use = Member_Use::kRequired;
};
using Item_Family = std::vector<Family_Member>;

// A picture count that the caller does not know (removal by id only).
constexpr i16 kUnknownPictureCount = -1;

}  // namespace model
