// Small helpers shared by the builders: resource entries, record packing and source values.
#pragma once

#include <string>
#include <vector>

#include "model/disk/header_records.h"
#include "model/disk/layout_io.h"
#include "model/disk/tank_records.h"
#include "tools/contentgen/content_source.h"
#include "tools/rez/rez_lib.h"

namespace contentgen {

constexpr i16 kDataVersion = disk::kVersionOfNewFiles;

inline rez::Entry make_entry(toolbox::Res_Type type, int id, std::vector<u8> data,
                             std::string name = {}) {
    rez::Entry e;
    e.type = type;
    e.id = static_cast<u16>(id);
    e.name = std::move(name);
    e.data = std::move(data);
    return e;
}

// A record packed through its layout.
template <class R>
rez::Entry record_entry(toolbox::Res_Type type, int id, const R& record, std::string name = {}) {
    return make_entry(type, id, disk::pack(record), std::move(name));
}

// An i16 record ('LMCh', version records, 'Fd_2').
rez::Entry word_entry(toolbox::Res_Type type, int id, i16 value);

// Offset of the byte in accessory headers that the special-accessory rule compares besides the
// name; it lies behind a description of at most 256 bytes.
constexpr std::size_t kSpecialTagOffset = 291;
// The packed 'AccH' layout of a header, with the special-accessory tag (0 for none) in place.
std::vector<u8> accessory_header_bytes(const disk::ItemHeaderDisk& header, int tag,
                                       const std::string& what);

// A header name field of the edition's text (at most 32 bytes).
disk::HeaderName header_name(const Json& texts, Edition edition, const std::string& what);
disk::HeaderName header_name_cp932(const std::string& cp932, const std::string& what);
// A zero-terminated text field of the edition's text.
template <std::size_t N>
disk::TextBytes<N> header_text(const Json& texts, Edition edition, const std::string& what) {
    return *disk::text_field<N>(edition_text(texts, edition, N - 1, what));
}
// The same text length-prefixed, as the lists read a species' habitat and a plant's memo.
template <std::size_t N>
disk::HeaderText<N> header_pstring(const Json& texts, Edition edition, const std::string& what) {
    return *disk::HeaderText<N>::from(edition_text(texts, edition, N - 1, what));
}
// Help pages [{heading, text}] of a paged header (at most nine).
std::vector<disk::HeaderPageDisk> header_pages(const Json& pages, Edition edition,
                                               const std::string& what);

// A number of the sources within [lo, hi]; ContentError naming `what` otherwise.
int int_in(const Json& value, int lo, int hi, const std::string& what);
// A word list ('PrF#', 'SuS#', 'EgTI') of i16 values.
rez::Entry word_list_entry(toolbox::Res_Type type, int id, const std::vector<i16>& values,
                           const std::string& what);

}  // namespace contentgen
