// Nearest-neighbour copies between 8-bit surfaces.
#include "platform/gfx/blit.h"

#include <cstring>
#include <vector>

#include "platform/sanitizer_build.h"
// Sanitizer builds keep the portable rows (masked loads and stores are not checked by them).
#if defined(__x86_64__) && !defined(LUMARIND_SANITIZER_BUILD)
#define LUMARIND_MASKED_ROWS 1
#include <immintrin.h>
#endif

namespace plat {

namespace {

bool inside(const Rect& inner, const Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The source coordinate under the centre of destination pixel i of n, for a source span of m.
inline int32_t sample(int32_t i, int32_t n, int32_t m) {
    return static_cast<int32_t>((static_cast<int64_t>(2 * i + 1) * m) /
                                (2 * static_cast<int64_t>(n)));
}

// The written area (destination coordinates), or empty when the copy is refused.
Rect prepare(const Surface& dst, const Rect& dst_rect, const Surface& src, const Rect& src_rect,
             const Rect& clip) {
    if (!dst.valid() || !src.valid() || dst_rect.empty() || src_rect.empty()) return {};
    if (!inside(src_rect, src.bounds())) return {};
    return intersect(intersect(dst_rect, clip), dst.bounds());
}

// Runs `row(d, s, count)` or `scaled(d, s_row, columns, count)` for every written row.
template <typename Pixel>
bool copy_rows(const Surface& dst, const Rect& dst_rect, const Surface& src, const Rect& src_rect,
               const Rect& clip, Pixel pixel) {
    const Rect area = prepare(dst, dst_rect, src, src_rect, clip);
    if (area.empty()) return false;
    const int32_t dw = dst_rect.width();
    const int32_t dh = dst_rect.height();
    const int32_t sw = src_rect.width();
    const int32_t sh = src_rect.height();
    const auto count = static_cast<size_t>(area.width());
    if (dw == sw && dh == sh) {
        const int32_t ox = src_rect.left - dst_rect.left;
        const int32_t oy = src_rect.top - dst_rect.top;
        for (int32_t y = area.top; y < area.bottom; ++y)
            pixel.run(dst.row(y) + area.left, src.row(y + oy) + area.left + ox, count);
        return true;
    }
    std::vector<int32_t> columns(count);
    for (size_t i = 0; i < count; ++i)
        columns[i] =
            src_rect.left + sample(area.left + static_cast<int32_t>(i) - dst_rect.left, dw, sw);
    for (int32_t y = area.top; y < area.bottom; ++y) {
        const uint8_t* s = src.row(src_rect.top + sample(y - dst_rect.top, dh, sh));
        uint8_t* d = dst.row(y) + area.left;
        // Scaled up or down only: the row's columns follow each other, and the span is copied
        // as a whole (rows of one surface that overlap are copied pixel by pixel, as before).
        const uint8_t* span = s + columns[0];
        if (dw == sw && (d + count <= span || span + count <= d)) {
            pixel.run(d, span, count);
        } else {
            pixel.scaled(d, s, columns.data(), count);
        }
    }
    return true;
}

struct Opaque {
    void run(uint8_t* d, const uint8_t* s, size_t n) const { std::memmove(d, s, n); }
    void scaled(uint8_t* d, const uint8_t* s, const int32_t* cols, size_t n) const {
        for (size_t i = 0; i < n; ++i) d[i] = s[cols[i]];
    }
};

// Written as a select over every byte so that the compiler vectorises it; the AVX2 build is
// picked at load time where the processor has it. Sanitizer builds keep one build: the load-time
// choice runs before the sanitizer's runtime is ready, and its instrumented code would crash.
#ifdef LUMARIND_SANITIZER_BUILD
#define LUMARIND_ROW_CLONES
#else
#define LUMARIND_ROW_CLONES __attribute__((target_clones("avx2", "default")))
#endif
using Bytes32 = uint8_t __attribute__((vector_size(32)));
using Bytes16 = uint8_t __attribute__((vector_size(16)));

// One chunk of the row: the destination keeps its bytes where the source has `key`.
template <typename Chunk>
inline void blend_chunk(uint8_t* d, const uint8_t* s, const Chunk& key) {
    Chunk from, onto;
    std::memcpy(&from, s, sizeof(Chunk));
    std::memcpy(&onto, d, sizeof(Chunk));
    const auto kept = reinterpret_cast<Chunk>(from == key);
    onto = (from & ~kept) | (onto & kept);
    std::memcpy(d, &onto, sizeof(Chunk));
}

// Whole chunks, then one more ending at the row's end: a byte blended twice comes out the same,
// and rows are short, so this beats finishing byte by byte.
template <typename Chunk>
inline void blend_chunks(uint8_t* d, const uint8_t* s, size_t n, uint8_t key) {
    const Chunk keys = Chunk{} + key;
    size_t i = 0;
    for (; i + sizeof(Chunk) <= n; i += sizeof(Chunk)) blend_chunk(d + i, s + i, keys);
    if (i < n) blend_chunk(d + n - sizeof(Chunk), s + n - sizeof(Chunk), keys);
}

LUMARIND_ROW_CLONES void transparent_row(uint8_t* __restrict d, const uint8_t* __restrict s,
                                         size_t n, uint8_t key) {
    if (n >= sizeof(Bytes32)) return blend_chunks<Bytes32>(d, s, n, key);
    if (n >= sizeof(Bytes16)) return blend_chunks<Bytes16>(d, s, n, key);
    for (size_t i = 0; i < n; ++i) d[i] = s[i] == key ? d[i] : s[i];
}

#ifdef LUMARIND_MASKED_ROWS
// With AVX-512BW a masked store writes only the opaque bytes, so the destination is never read:
// one load and one store per 64 bytes, as a plain copy.
__attribute__((target("avx512bw"))) void transparent_row_masked(uint8_t* d, const uint8_t* s,
                                                                size_t n, uint8_t key) {
    const __m512i k = _mm512_set1_epi8(static_cast<char>(key));
    size_t i = 0;
    for (; i + 64 <= n; i += 64) {
        const __m512i v = _mm512_loadu_si512(s + i);
        _mm512_mask_storeu_epi8(d + i, _mm512_cmpneq_epi8_mask(v, k), v);
    }
    if (i < n) {
        const __mmask64 tail = (__mmask64{1} << (n - i)) - 1;  // n - i < 64
        const __m512i v = _mm512_maskz_loadu_epi8(tail, s + i);
        _mm512_mask_storeu_epi8(d + i, _mm512_cmpneq_epi8_mask(v, k) & tail, v);
    }
}
#endif

using TransparentRow = void (*)(uint8_t*, const uint8_t*, size_t, uint8_t);

TransparentRow best_transparent_row() {
#ifdef LUMARIND_MASKED_ROWS
    if (__builtin_cpu_supports("avx512bw")) return transparent_row_masked;
#endif
    return [](uint8_t* d, const uint8_t* s, size_t n, uint8_t key) { transparent_row(d, s, n, key); };
}

struct Transparent {
    uint8_t key;
    void run(uint8_t* d, const uint8_t* s, size_t n) const {
        if (d != s) copy_opaque_bytes(d, s, n, key);
    }
    void scaled(uint8_t* d, const uint8_t* s, const int32_t* cols, size_t n) const {
        for (size_t i = 0; i < n; ++i) {
            const uint8_t v = s[cols[i]];
            if (v != key) d[i] = v;
        }
    }
};

struct Mark {
    uint8_t key;
    uint8_t value;
    void run(uint8_t* d, const uint8_t* s, size_t n) const {
        for (size_t i = 0; i < n; ++i) d[i] = s[i] == key ? d[i] : value;
    }
    void scaled(uint8_t* d, const uint8_t* s, const int32_t* cols, size_t n) const {
        for (size_t i = 0; i < n; ++i)
            if (s[cols[i]] != key) d[i] = value;
    }
};

// One chunk: the source's bytes where the rank is above `rank`, the destination's elsewhere.
template <typename Chunk>
inline void ranked_chunk(uint8_t* d, const uint8_t* s, const uint8_t* ranks, uint8_t rank) {
    Chunk from, onto, r;
    std::memcpy(&from, s, sizeof(Chunk));
    std::memcpy(&onto, d, sizeof(Chunk));
    std::memcpy(&r, ranks, sizeof(Chunk));
    const auto taken = reinterpret_cast<Chunk>(r > (Chunk{} + rank));
    onto = (from & taken) | (onto & ~taken);
    std::memcpy(d, &onto, sizeof(Chunk));
}

// As blend_chunks: whole chunks, then one more ending at the row's end.
LUMARIND_ROW_CLONES void ranked_row(uint8_t* __restrict d, const uint8_t* __restrict s,
                                    const uint8_t* __restrict ranks, size_t n, uint8_t rank) {
    if (n >= sizeof(Bytes32)) {
        size_t i = 0;
        for (; i + sizeof(Bytes32) <= n; i += sizeof(Bytes32))
            ranked_chunk<Bytes32>(d + i, s + i, ranks + i, rank);
        if (i < n) {
            const size_t last = n - sizeof(Bytes32);
            ranked_chunk<Bytes32>(d + last, s + last, ranks + last, rank);
        }
        return;
    }
    for (size_t i = 0; i < n; ++i) d[i] = ranks[i] > rank ? s[i] : d[i];
}

struct Combine {
    RasterOp op;
    uint8_t apply(uint8_t s, uint8_t d) const {
        switch (op) {
            case RasterOp::Copy:
                return s;
            case RasterOp::Or:
                return s | d;
            case RasterOp::Xor:
                return s ^ d;
            case RasterOp::NotSource:
                return static_cast<uint8_t>(~s);
            case RasterOp::Nor:
                return static_cast<uint8_t>(~(s | d));
            case RasterOp::Xnor:
                return static_cast<uint8_t>(~(s ^ d));
            case RasterOp::And:
                return s & d;
        }
        return s;
    }
    void run(uint8_t* d, const uint8_t* s, size_t n) const {
        for (size_t i = 0; i < n; ++i) d[i] = apply(s[i], d[i]);
    }
    void scaled(uint8_t* d, const uint8_t* s, const int32_t* cols, size_t n) const {
        for (size_t i = 0; i < n; ++i) d[i] = apply(s[cols[i]], d[i]);
    }
};

}  // namespace

void copy_opaque_bytes(uint8_t* d, const uint8_t* s, size_t n, uint8_t key) {
    static const TransparentRow row = best_transparent_row();
    row(d, s, n, key);
}

bool blit(const Surface& dst, const Rect& dst_rect, const Surface& src, const Rect& src_rect,
          const Rect& clip, int transparent) {
    if (transparent >= 0 && transparent <= 255)
        return copy_rows(dst, dst_rect, src, src_rect, clip,
                         Transparent{static_cast<uint8_t>(transparent)});
    return copy_rows(dst, dst_rect, src, src_rect, clip, Opaque{});
}

bool blit_mark(const Surface& dst, const Rect& dst_rect, const Surface& src, const Rect& src_rect,
               const Rect& clip, uint8_t transparent, uint8_t value) {
    return copy_rows(dst, dst_rect, src, src_rect, clip, Mark{transparent, value});
}

void copy_bytes_ranked_above(uint8_t* d, const uint8_t* s, const uint8_t* ranks, size_t n,
                             uint8_t rank) {
    ranked_row(d, s, ranks, n, rank);
}

bool blit_rop(const Surface& dst, const Rect& dst_rect, const Surface& src, const Rect& src_rect,
              const Rect& clip, RasterOp op) {
    return copy_rows(dst, dst_rect, src, src_rect, clip, Combine{op});
}

}  // namespace plat
