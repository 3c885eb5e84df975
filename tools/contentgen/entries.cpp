// Helpers shared by the builders.
#include "tools/contentgen/entries.h"

#include "model/disk/item_records.h"

using toolbox::Res_Type;

namespace contentgen {

// Turns checked source values into resource entries and header fields for the builders. Texts pass
// through edition_text and then into fixed-size fields, numbers pass through int_in, and packed
// bytes end in an entry. The functions keep no state, and input that does not fit raises
// ContentError with the caller's `what` in front.
rez::Entry word_entry(Res_Type type, int id, i16 value) {
    return record_entry(type, id, disk::Version_Record{value});
}

disk::HeaderName header_name_cp932(const std::string& cp932, const std::string& what) {
    const auto field = disk::HeaderName::from(cp932);
    if (!field) throw ContentError(what + ": name longer than 32 bytes");
    return *field;
}

disk::HeaderName header_name(const Json& texts, Edition edition, const std::string& what) {
    return header_name_cp932(edition_text(texts, edition, disk::HeaderName::kCapacity, what), what);
}

std::vector<disk::HeaderPageDisk> header_pages(const Json& pages, Edition edition,
                                               const std::string& what) {
    // Checked before any page is read, so an overlong list fails as a whole.
    if (!pages.is_array() || pages.size() > static_cast<std::size_t>(disk::kMaxHeaderPages)) {
        throw ContentError(what + ": pages must be a list of at most 9");
    }
    std::vector<disk::HeaderPageDisk> out;
    for (const Json& page : pages) {
        disk::HeaderPageDisk p;
        p.title = header_name(page.at("heading"), edition, what + " page heading");
        p.text = header_text<512>(page.at("text"), edition, what + " page text");
        out.push_back(p);
    }
    return out;
}

std::vector<u8> accessory_header_bytes(const disk::ItemHeaderDisk& header, int tag,
                                       const std::string& what) {
    // The description starts at offset 34, so 291 - 34 = 257 bytes lie before the tag. A text of
    // 256 bytes fills 34..289, its closing zero takes 290 and the tag follows at 291; one more
    // byte would push the zero onto the tag.
    if (disk::text_of(header.description).size() >= kSpecialTagOffset - 34) {
        throw ContentError(what + ": description longer than 256 bytes leaves no room for the tag");
    }
    std::vector<u8> bytes = disk::pack(header);
    bytes[kSpecialTagOffset] = static_cast<u8>(tag);
    return bytes;
}

int int_in(const Json& value, int lo, int hi, const std::string& what) {
    if (!value.is_number_integer()) throw ContentError(what + ": not a whole number");
    // Read as long long and compared before narrowing: 4294967424 would otherwise wrap to 128 and
    // pass as a valid id.
    const auto v = value.get<long long>();
    if (v < lo || v > hi) {
        throw ContentError(what + ": " + std::to_string(v) + " is outside " + std::to_string(lo) +
                           ".." + std::to_string(hi));
    }
    return static_cast<int>(v);
}

rez::Entry word_list_entry(Res_Type type, int id, const std::vector<i16>& values,
                           const std::string& what) {
    const auto bytes = disk::pack_word_list(disk::WordListDisk{values});
    if (!bytes) throw ContentError(what + ": list too long");
    return make_entry(type, id, *bytes);
}

}  // namespace contentgen
