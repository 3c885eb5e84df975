// Header records of items, pathogens and tank equipment: names and the texts the lists show.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/disk/layout_io.h"
#include "toolbox/types.h"

namespace disk {

// The name field every header starts with: 33 bytes, so at most 32 characters.
using HeaderName = PStringField<33>;

// A zero-terminated text in a field of N bytes; the last byte is always zero.
template <std::size_t N>
using TextBytes = std::array<u8, N>;

// The text up to its first zero byte (the whole field when it has none).
template <std::size_t N>
std::string_view text_of(const TextBytes<N>& field) {
    const auto end = std::find(field.begin(), field.end(), u8{0});
    return {reinterpret_cast<const char*>(field.data()),
            static_cast<std::size_t>(end - field.begin())};
}

// The field holding `text` and zeros; nothing when it does not leave room for the final zero.
template <std::size_t N>
std::optional<TextBytes<N>> text_field(std::string_view text) {
    if (text.size() >= N) return std::nullopt;
    TextBytes<N> field{};
    std::copy(text.begin(), text.end(), field.begin());
    return field;
}

// A text that the lists read and write as a length byte and its characters, the rest zero; files
// of an older writer hold it zero-terminated instead, and both read right: a field whose length
// byte is followed by that many characters and then a zero (or the field's end) is length-prefixed,
// any other is read up to its first zero. (A zero-terminated text whose length is exactly its
// first character's code plus one looks the same and is taken as length-prefixed.)
template <std::size_t N>
struct HeaderText {
    static_assert(N >= 2 && N <= 256);
    static constexpr std::size_t kSize = N;
    TextBytes<N> bytes{};

    HeaderText() = default;
    // The field as an older writer left it: `text` followed by zeros.
    HeaderText(const TextBytes<N>& zero_terminated) : bytes(zero_terminated) {}

    // The field holding `text` length-prefixed; nothing when it is longer than N - 1.
    static std::optional<HeaderText> from(std::string_view text) {
        if (text.size() > N - 1) return std::nullopt;
        HeaderText field;
        field.bytes[0] = static_cast<u8>(text.size());
        std::copy(text.begin(), text.end(), field.bytes.begin() + 1);
        return field;
    }

    std::string_view view() const {
        const std::size_t length = bytes[0];
        const auto* chars = reinterpret_cast<const char*>(bytes.data());
        if (length < N && std::find(bytes.begin() + 1, bytes.begin() + 1 + length, u8{0}) ==
                              bytes.begin() + 1 + length) {
            if (length + 1 == N || bytes[length + 1] == 0) return {chars + 1, length};
        }
        return text_of(bytes);
    }

    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.bytes);
    }
    friend bool operator==(const HeaderText& a, const HeaderText& b) {
        return a.view() == b.view();
    }
};

template <std::size_t N>
std::string_view text_of(const HeaderText<N>& field) {
    return field.view();
}

// 'AccH', 'FltH', 'HtrH', 'FdHd', 'LigH': a name and a description.
struct ItemHeaderDisk {
    static constexpr std::size_t kSize = 546;
    HeaderName name;
    TextBytes<512> description{};
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.name);
        io.at(34, r.description);
    }
    friend bool operator==(const ItemHeaderDisk&, const ItemHeaderDisk&) = default;
};

// 'Fd_H': the item header and the id of the food's display picture ('FDDP').
struct FoodHeaderDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("Fd_H");
    static constexpr std::size_t kSize = 548;
    ItemHeaderDisk header;
    i16 picture_id = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.header);
        io.at(546, r.picture_id);
    }
    friend bool operator==(const FoodHeaderDisk&, const FoodHeaderDisk&) = default;
};

// 'DrgH': the item header, a second text and the id of the display picture ('DRDP').
struct DrugHeaderDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("DrgH");
    static constexpr std::size_t kSize = 804;
    ItemHeaderDisk header;
    Name256 second_text;
    i16 picture_id = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.header);
        io.at(546, r.second_text);
        io.at(802, r.picture_id);
    }
    friend bool operator==(const DrugHeaderDisk&, const DrugHeaderDisk&) = default;
};

// 'PlPH': a placed plant's name and memo.
struct PlantHeaderDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("PlPH");
    static constexpr std::size_t kSize = 290;
    HeaderName name;
    HeaderText<256> memo;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.name);
        io.at(34, r.memo);
    }
    friend bool operator==(const PlantHeaderDisk&, const PlantHeaderDisk&) = default;
};

// 'AQUH' 400: the tank's memo.
struct AquariumHeaderDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("AQUH");
    static constexpr std::size_t kSize = 256;
    Name256 memo;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.memo);
    }
    friend bool operator==(const AquariumHeaderDisk&, const AquariumHeaderDisk&) = default;
};

// One page of the help texts of a paged header: a title and its text.
struct HeaderPageDisk {
    static constexpr std::size_t kSize = 546;
    HeaderName title;
    TextBytes<512> text{};
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.title);
        io.at(34, r.text);
    }
    friend bool operator==(const HeaderPageDisk&, const HeaderPageDisk&) = default;
};

constexpr i16 kMaxHeaderPages = 9;

// 'SicH' and 'PlTH': names, a picture id and the page count; the pages follow from offset 70.
struct PagedHeaderDisk {
    static constexpr toolbox::Res_Type kSicknessType = toolbox::Four_CC("SicH");
    static constexpr toolbox::Res_Type kPlantTypeType = toolbox::Four_CC("PlTH");
    static constexpr std::size_t kSize = 70;
    HeaderName name;
    HeaderName second_name;  // the scientific name
    i16 picture_id = 0;
    i16 page_count = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.name);
        io.at(33, r.second_name);
        io.at(66, r.picture_id);
        io.at(68, r.page_count);
    }
    friend bool operator==(const PagedHeaderDisk&, const PagedHeaderDisk&) = default;
};

// 'FsTH': a species' names, family, origin, picture id and page count; pages from offset 582.
struct SpeciesHeaderDisk {
    static constexpr toolbox::Res_Type kType = toolbox::Four_CC("FsTH");
    static constexpr std::size_t kSize = 582;
    HeaderName name;
    HeaderName scientific_name;
    HeaderText<256> genre;
    HeaderText<256> origin;  // the habitat
    i16 picture_id = 0;  // the species id
    i16 page_count = 0;
    template <class Io, class Self>
    static void layout(Io& io, Self& r) {
        io.at(0, r.name);
        io.at(33, r.scientific_name);
        io.at(66, r.genre);
        io.at(322, r.origin);
        io.at(578, r.picture_id);
        io.at(580, r.page_count);
    }
    friend bool operator==(const SpeciesHeaderDisk&, const SpeciesHeaderDisk&) = default;
};

// The pages of a paged header whose fixed part is `head` bytes long; nothing when the count is
// negative, above nine or the data does not hold that many pages.
std::optional<std::vector<HeaderPageDisk>> unpack_header_pages(std::span<const u8> bytes,
                                                               std::size_t head, i16 count);
// `head` (the packed fixed part) followed by the packed pages.
std::vector<u8> append_header_pages(std::vector<u8> head, const std::vector<HeaderPageDisk>& pages);

}  // namespace disk
