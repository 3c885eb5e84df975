// The resource families of the item kinds and their copy between files.
#include "model/item_families.h"

#include "model/family_removal.h"
#include "toolbox/res/res_access.h"

using toolbox::Copy_Res_By_Id_As;
using toolbox::Four_CC;
using toolbox::kMsgResMissing;
using toolbox::Remove_Res_By_Id_No_Update;

namespace model {

namespace {

// The array reference of length 5 accepts a literal of four letters and its terminator, so a type
// code of another length does not compile. The offset is added to the item's id.
Family_Member one(const char (&type)[5], i16 offset = 0) {
    return {Four_CC(type), offset, 1, Member_Use::kRequired};
}
Family_Member optional(const char (&type)[5]) {
    return {Four_CC(type), 0, 1, Member_Use::kOptional};
}
// Covers the ids from offset to offset + count - 1, and gaps among them are allowed: an offset of
// 4 with a count of 2 means the item's id + 4 and id + 5.
Family_Member range(const char (&type)[5], i16 offset, i16 count) {
    return {Four_CC(type), offset, count, Member_Use::kRange};
}
// Covers the offsets 0 to count - 1. Unlike a range, it allows no gaps in a copy, because copy_one
// passes a missing picture on as a failure.
Family_Member pictures(const char (&type)[5], i16 count) {
    return {Four_CC(type), 0, count, Member_Use::kPictures};
}

// Only appends to the list, so the common members stay in front. A species without a case of its
// own gets nothing extra.
void add_special_members(Item_Family& f, u16 species_id) {
    switch (species_id) {
        case 10400:
            // The two 'ELRA' entries carry on from the common offsets 0 to 3, giving 0 to 5 in
            // all.
            f.insert(f.end(), {range("ELRA", 4, 2), range("AMV#", 4, 2), one("FO_H"), one("FO_I"),
                               one("FOPC"), range("FODP", 0, 2)});
            break;
        case 10600:
            // The object's nine pictures lie at nine consecutive ids.
            f.insert(f.end(), {one("FO_H"), one("FO_I"), range("FOPC", 0, 9), range("FODP", 0, 2)});
            break;
        case 10800:
            // Six sets lie ten ids apart, at offsets 0, 10, 20, 30, 40 and 50.
            for (i16 k = 0; k <= 50; k += 10) f.insert(f.end(), {one("FO_H", k), one("FO_I", k)});
            // The first four sets have one picture each. The sets at 40 and 50 have up to ten,
            // filling offsets 40 to 49 and 50 to 59 without overlap.
            for (i16 k = 0; k <= 30; k += 10) f.push_back(one("FOPC", k));
            f.insert(f.end(), {range("FOPC", 40, 10), range("FOPC", 50, 10)});
            for (i16 k = 0; k <= 50; k += 10) f.push_back(range("FODP", k, 2));
            break;
        case 11000:
            f.insert(f.end(), {range("ELRA", 4, 2), range("AMV#", 4, 2)});
            break;
        default:
            break;
    }
}

// Copies one id of a member: 0, or the code that stops the copy.
i16 copy_one(const Family_Member& m, i16 from, i16 to, i16 source, i16 destination) {
    // The copy is tried for each kind of member; the use decides only which result codes count as
    // a failure.
    const i16 code = Copy_Res_By_Id_As(from, to, m.type, source, destination);
    switch (m.use) {
        case Member_Use::kOptional:
            // Drops every code, not just the one for a missing resource, so an optional member can
            // never stop or undo a copy.
            return 0;
        case Member_Use::kRange:
            // A gap in a range is normal, but any other code still stops the copy.
            return code == kMsgResMissing ? 0 : code;
        default:
            return code;
    }
}

}  // namespace

Item_Family Fish_Family() {
    return {one("FshI"), one("FshH"), optional("M6Wk"), optional("FsI2"), optional("FsI3")};
}

Item_Family Egg_Family() {
    return {one("EggI"), one("EggH"), one("EGPP"), optional("EgI2")};
}

Item_Family Fish_Type_Family(u16 species_id, i16 egg_stages) {
    Item_Family f{one("FsTI"),         one("FsTH"),      one("PrF#"),      range("AMV#", 0, 2),
                  range("BMV#", 0, 2), one("EGDP"),      one("EGPC"),      one("FADP"),
                  one("FBDP"),         optional("SuS#"), optional("FsT2"), range("ELRA", 0, 4),
                  range("ELRB", 0, 4), one("FiVe"),      optional("FsT3"), optional("FiFV")};
    // The species id alone selects these, so they are listed even when there are no egg stages.
    add_special_members(f, species_id);
    if (egg_stages > 0) {
        // Species 10400 gets no 'EgTI' even when it has egg stages; as a required member it would
        // make the copy fail if absent.
        if (species_id != 10400) f.push_back(one("EgTI"));
        // Offset 0 of 'EGPC' is already in the common list, so the stages start at 1: three stages
        // add offsets 1, 2 and 3.
        f.push_back(range("EGPC", 1, egg_stages));
    }
    return f;
}

Item_Family Plant_Family() {
    return {one("PlPI"), one("PlPH")};
}

// For a copy the count must not exceed the pictures that exist, since each one listed is then
// required. The removal passes kUnknownPictureCount instead.
Item_Family Plant_Type_Family(i16 count) {
    return {one("PlTI"), one("PlTH"),    pictures("PLPC", count),
            one("PLDP"), one("PLDP", 1), optional("PlFV")};
}

Item_Family Accessory_Family(i16 count) {
    return {one("AccI"), one("AccH"), pictures("ACPC", count), one("ACDP"), one("ACDP", 1)};
}

Item_Family Food_Family(i16 count) {
    return {one("Fd_I"), one("Fd_H"),      pictures("FDPC", count),
            one("FDDP"), optional("Fd_2"), optional("FoFV")};
}

Item_Family Drug_Family() {
    return {one("DrgI"), one("DrgH"), one("DRDP"), optional("DrFV")};
}

i16 Copy_Item_Family(const Item_Family& family, i16 source_id, i16 destination_id, i16 source,
                     i16 destination) {
    i16 code = 0;
    for (const Family_Member& m : family) {
        // The test of the code ends this loop at the first failure, and the check after it ends
        // the outer one. A member with a count of 0 copies nothing.
        for (i16 k = 0; k < m.count && code == 0; ++k) {
            const auto offset = static_cast<i16>(m.offset + k);
            // Both ids get the same offset, which keeps the family's layout: from item 100 to item
            // 200, offset 4 copies 104 to 204.
            code = copy_one(m, static_cast<i16>(source_id + offset),
                            static_cast<i16>(destination_id + offset), source, destination);
        }
        if (code != 0) break;
    }
    // The undo covers the whole family under the destination id, not only the members copied so
    // far. The id must therefore be free in the destination beforehand, or resources already there
    // would go too. The result of the undo is dropped, so the caller gets the code that stopped
    // the copy.
    if (code != 0) Remove_Item_Family(family, destination_id, destination);
    return code;
}

i16 Copy_Fish_Resources(i16 source_id, i16 destination_id, i16 source, i16 destination) {
    return Copy_Item_Family(Fish_Family(), source_id, destination_id, source, destination);
}

i16 Copy_Egg_Resources(i16 source_id, i16 destination_id, i16 source, i16 destination) {
    const i16 code = Copy_Item_Family(Egg_Family(), source_id, destination_id, source, destination);
    // Runs only after a complete copy, so a failed one leaves the source as it was. The result of
    // this removal does not reach the caller.
    if (code == 0) Remove_Res_By_Id_No_Update(source_id, Four_CC("EgI3"), source);
    return code;
}

i16 Copy_Plant_Resources(i16 source_id, i16 destination_id, i16 source, i16 destination) {
    return Copy_Item_Family(Plant_Family(), source_id, destination_id, source, destination);
}

i16 Copy_Plant_Type_Resources(i16 code, i16 pictures, i16 source, i16 destination) {
    // Here code is the resource id of the type, not a result code. It is used on both sides, so a
    // type keeps its id in the destination.
    return Copy_Item_Family(Plant_Type_Family(pictures), code, code, source, destination);
}

i16 Copy_Accessory_Resources(i16 source_id, i16 destination_id, i16 pictures, i16 source,
                             i16 destination) {
    return Copy_Item_Family(Accessory_Family(pictures), source_id, destination_id, source,
                            destination);
}

i16 Copy_Food_Resources(i16 id, i16 pictures, i16 source, i16 destination) {
    return Copy_Item_Family(Food_Family(pictures), id, id, source, destination);
}

i16 Copy_Drug_Resources(i16 id, i16 source, i16 destination) {
    return Copy_Item_Family(Drug_Family(), id, id, source, destination);
}

}  // namespace model
