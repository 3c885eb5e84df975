// Parents' part of headers and the translation of fish links between ids and indexes.
#include "model/disk/fish_records.h"

#include <algorithm>

namespace disk {

void copy_parents_part(const Fish_Header_Record& from, Fish_Header_Record& to) {
    to.momName = from.momName;
    to.momBirthPlace = from.momBirthPlace;
    to.momBirthDate = from.momBirthDate;
    to.dadName = from.dadName;
    to.dadBirthPlace = from.dadBirthPlace;
    to.dadBirthDate = from.dadBirthDate;
}

namespace {

// A lookup's answer, where 65535 (read as -1) and any other negative value mean none.
i16 index_or_none(i16 id, const std::function<i16(i16)>& find) {
    if (id == -1) return -1;
    const i16 index = find(id);
    return index < 0 ? static_cast<i16>(-1) : index;
}

i16 id_or_none(i16 index, const std::function<i16(i16)>& get) {
    return index < 0 ? static_cast<i16>(-1) : get(index);
}

}  // namespace

FishLinks resolve_fish_links(const Fish_Info_Record& record, const IdToIndex& lookup) {
    return FishLinks{index_or_none(record.carried_egg_id, lookup.egg),
                     index_or_none(record.mate_id, lookup.fish),
                     index_or_none(record.condition.sickness_id, lookup.sickness)};
}

void store_fish_links(Fish_Info_Record& record, const FishLinks& links, const IndexToId& ids) {
    record.carried_egg_id = id_or_none(links.carried_egg, ids.egg);
    record.mate_id = id_or_none(links.mate, ids.fish);
    record.condition.sickness_id = id_or_none(links.sickness, ids.sickness);
}

std::array<u8, Fish_Relation_Record::kSize> new_fish_relation_bytes() {
    std::array<u8, Fish_Relation_Record::kSize> bytes{};
    std::fill_n(bytes.begin(), 14, u8{0xFF});  // seven words of -1
    return bytes;
}

}  // namespace disk
