// Pages of the paged header records.
#include "model/disk/header_records.h"

namespace disk {

std::optional<std::vector<HeaderPageDisk>> unpack_header_pages(std::span<const u8> bytes,
                                                               std::size_t head, i16 count) {
    // The test of `head` also keeps the unsigned subtraction below from wrapping.
    if (count < 0 || count > kMaxHeaderPages || head > bytes.size()) return std::nullopt;
    const std::size_t n = static_cast<std::size_t>(count);
    // Only whole pages count: with a head of 70, 1162 bytes hold (1162 - 70) / 546 = 2 pages, so a
    // count of 3 is refused.
    if ((bytes.size() - head) / HeaderPageDisk::kSize < n) return std::nullopt;
    std::vector<HeaderPageDisk> pages;
    for (std::size_t i = 0; i < n; ++i) {
        const auto page = unpack<HeaderPageDisk>(bytes.subspan(head + i * HeaderPageDisk::kSize));
        if (!page) return std::nullopt;
        pages.push_back(*page);
    }
    return pages;
}

// The page count packed inside `head` must already match `pages`; nothing here updates it or
// applies the limit of nine that reading enforces.
std::vector<u8> append_header_pages(std::vector<u8> head,
                                    const std::vector<HeaderPageDisk>& pages) {
    for (const HeaderPageDisk& page : pages) {
        const std::vector<u8> packed = pack(page);
        head.insert(head.end(), packed.begin(), packed.end());
    }
    return head;
}

}  // namespace disk
