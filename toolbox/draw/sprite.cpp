// Packed sprites: keep tables, the run drawing with clipping and gap filling, remapping and the
// colour-variant hook.
#include "toolbox/draw/sprite.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/gfx/blit.h"
#include "toolbox/draw/draw_state.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/draw/offscreen.h"
#include "toolbox/draw/port.h"

namespace toolbox {

namespace {

// Walks a run stream no further than its size. `literal(data, n)` and `repeat(byte&, n)` get the
// runs; returns when the end mark, the run limit or the end of the data is reached.
template <typename Literal, typename Repeat>
void walk_runs(u8* data, u32 size, i16 run_limit, Literal literal, Repeat repeat) {
    u32 pos = 0;
    i32 runs = 0;
    while (run_limit <= 0 || runs < run_limit) {
        if (pos + 2 > size) return;
        const auto count = static_cast<i16>(data[pos] | (data[pos + 1] << 8));
        pos += 2;
        ++runs;
        if (count == 0) return;
        if (count > 0) {
            const auto n = static_cast<u32>(count);
            if (pos + n > size) return;  // a run past the end of the stream is not drawn
            if (!literal(data + pos, static_cast<i32>(n))) return;
            pos += n;
        } else {
            if (pos + 1 > size) return;
            if (!repeat(data[pos], -static_cast<i32>(count))) return;
            pos += 1;
        }
    }
}

// The current variant's table (second colour order), or null when no variant or table applies.
const u8* current_variant_table() {
    const auto& s = draw_state();
    if (s.colour_variant < 0 || s.variant_tables == nullptr || !s.palette_ready) return nullptr;
    return s.variant_tables->table(s.colour_variant);
}

// `n` bytes of `v` from `out`; the short spans of a sprite's runs without a call.
inline void fill_span(u8* out, u8 v, i32 n) {
    if (n >= 16) {
        std::memset(out, v, static_cast<size_t>(n));
        return;
    }
    const u64 eight = 0x0101010101010101ull * v;
    if (n >= 8) {
        std::memcpy(out, &eight, 8);
        std::memcpy(out + n - 8, &eight, 8);
    } else if (n >= 4) {
        const auto four = static_cast<u32>(eight);
        std::memcpy(out, &four, 4);
        std::memcpy(out + n - 4, &four, 4);
    } else {
        for (i32 i = 0; i < n; ++i) out[i] = v;
    }
}

using Bytes16 = u8 __attribute__((vector_size(16)));

// Copies the `n` bytes of `data` that are not `key`, 16 at a time. The last block, which ends at
// the run's end and may overlap the one before it, is worked out before anything is stored: a
// load that overlaps a store just made waits for the store to reach the cache, on every row. Up
// to 64 bytes are two or four blocks without a loop, whose length changes from row to row of a
// fish and is mispredicted.
inline void copy_opaque(u8* out, const u8* data, i32 n, u8 key) {
    if (n < 16) {
        for (i32 i = 0; i < n; ++i)
            if (data[i] != key) out[i] = data[i];
        return;
    }
    const Bytes16 keys = Bytes16{} + key;
    const auto blend = [&](i32 at) {
        Bytes16 from, onto;
        std::memcpy(&from, data + at, sizeof from);
        std::memcpy(&onto, out + at, sizeof onto);
        const auto kept = reinterpret_cast<Bytes16>(from == keys);
        return (from & ~kept) | (onto & kept);
    };
    const auto put = [&](i32 at, const Bytes16& block) {
        std::memcpy(out + at, &block, sizeof block);
    };
    if (n <= 32) {
        const Bytes16 a = blend(0), b = blend(n - 16);
        put(0, a);
        put(n - 16, b);
        return;
    }
    if (n <= 64) {
        const Bytes16 a = blend(0), b = blend(16), c = blend(n - 32), e = blend(n - 16);
        put(0, a);
        put(16, b);
        put(n - 32, c);
        put(n - 16, e);
        return;
    }
    const Bytes16 last = blend(n - 16);
    for (i32 i = 0; i + 16 < n; i += 16) {
        const Bytes16 block = blend(i);
        std::memcpy(out + i, &block, sizeof block);
    }
    std::memcpy(out + n - 16, &last, sizeof last);
}

// Per-column and per-row facts of one drawing.
constexpr u8 kInClip = 1;     // kept and inside the clip rect
constexpr u8 kOnSurface = 2;  // its destination lies on the surface

struct RunDrawer {
    plat::Surface surface;
    i32 w = 0;
    i32 h = 0;
    u8 transparent = 255;
    bool fill_gaps = false;  // scale below 80 %
    bool recolour = false;
    // The tables below are filled for the drawing's columns and rows only (and the variant map
    // only when recolouring), so they are left unset here.
    // The variant's recolouring of each engine index, worked out once per drawing.
    std::array<u8, 256> variant_map;
    std::array<u8, kKeepTableSize> col_flags;
    std::array<i32, kKeepTableSize> col_x;
    std::array<u8, kKeepTableSize> row_flags;
    std::array<i32, kKeepTableSize> row_y;
    // Columns from c on that are written one after the other at consecutive places: there a
    // run of one colour is filled as one block.
    std::array<i32, kKeepTableSize> straight;
    i32 clip_left = 0;
    i32 origin_x = 0;
    i32 row = 0;
    i32 col = 0;

    bool writable(i32 c) const {
        return col_flags[c] == (kInClip | kOnSurface) && row_flags[row] == (kInClip | kOnSurface);
    }
    bool readable(i32 c) const { return (col_flags[c] & kInClip) && (row_flags[row] & kInClip); }
    void put(i32 c, u8 b) { surface.at(col_x[c], row_y[row]) = recolour ? variant_map[b] : b; }
    // The destination byte at (x, current row), or the transparent index off the surface.
    u8 destination_at(i32 x) const {
        const i32 y = row_y[row];
        if (x < 0 || x >= surface.width() || y < 0 || y >= surface.height()) return transparent;
        return surface.at(x, y);
    }
    i32 kept_before(i32 c) const { return col_x[c] - origin_x; }

    void next_row() {
        ++row;
        col = 0;
    }

    // n pixels of one colour from the current position; false once past the frame.
    bool repeat(u8 b, i32 n) {
        while (n > 0) {
            if (row >= h) return false;
            const i32 span = std::min(n, w - col);
            if (b != transparent && row_flags[row] == (kInClip | kOnSurface)) {
                u8* out = surface.row(row_y[row]);
                const u8 v = recolour ? variant_map[b] : b;
                if (straight[col] >= span) {
                    fill_span(out + col_x[col], v, span);
                } else {
                    for (i32 c = col; c < col + span; ++c)
                        if (col_flags[c] == (kInClip | kOnSurface)) out[col_x[c]] = v;
                }
            }
            col += span;
            n -= span;
            if (col == w) next_row();
        }
        return true;
    }

    // n literal bytes; the first span, the full rows and the rest fill gaps differently.
    bool literal(const u8* data, i32 n) {
        if (row >= h) return false;
        const i32 first = std::min(n, w - col);
        if (row_flags[row] == (kInClip | kOnSurface)) {
            u8 last = destination_at(origin_x + kept_before(col) + clip_left);
            for (i32 i = 0; i < first; ++i) {
                const i32 c = col + i;
                const u8 b = data[i];
                if (b != transparent) last = b;
                if (!writable(c)) continue;
                if (b != transparent)
                    put(c, b);
                else if (fill_gaps && last != transparent)
                    put(c, last);
            }
        }
        col += first;
        data += first;
        n -= first;
        if (col == w) next_row();
        if (n == 0) return true;

        const i32 full = n / w;
        const i32 rest = n % w;
        if (full > 0 && row < h) {
            u8 last = destination_at(origin_x);
            for (i32 f = 0; f < full; ++f, data += w) {
                if (row >= h) return false;
                for (i32 c = 0; c < w && (row_flags[row] & kInClip); ++c) {
                    const u8 b = data[c];
                    if (!readable(c)) continue;
                    if (writable(c)) {
                        if (b != transparent)
                            put(c, b);
                        else if (c != w - 1 && fill_gaps && last != transparent)
                            put(c, last);
                    }
                    if (b != transparent) last = b;
                }
                next_row();
            }
        }
        if (rest > 0) {
            if (row >= h) return false;
            for (i32 c = 0; c < rest; ++c)
                if (data[c] != transparent && writable(c)) put(c, data[c]);
            col = rest;
        }
        return true;
    }
};

// Bytes past a sprite's pixels that unpacking may overwrite: a short run is written as one block
// of this size.
constexpr u32 kUnpackSlack = 16;

// Unpacks the runs into `out` (`total` bytes and kUnpackSlack more it may overwrite), cutting at
// the frame's end as the drawing does; the count of bytes the runs gave (fewer when they end
// early).
u32 unpack_runs(u8* data, u32 size, i16 run_limit, u8* out, u32 total) {
    u32 at = 0;
    walk_runs(
        data, size, run_limit,
        [&](u8* bytes, i32 n) {
            if (at >= total) return false;
            const u32 take = std::min(static_cast<u32>(n), total - at);
            // The stream's bytes after the run may be read, never beyond the stream.
            if (take <= kUnpackSlack && bytes + kUnpackSlack <= data + size)
                std::memcpy(out + at, bytes, kUnpackSlack);
            else
                std::memcpy(out + at, bytes, take);
            at += take;
            return at < total || take == static_cast<u32>(n);
        },
        [&](u8& b, i32 n) {
            if (at >= total) return false;
            const u32 take = std::min(static_cast<u32>(n), total - at);
            if (take <= kUnpackSlack)
                std::memset(out + at, b, kUnpackSlack);
            else
                std::memset(out + at, b, take);
            at += take;
            return at < total || take == static_cast<u32>(n);
        });
    return at;
}

// Where the rows of a drawing land: the kept and clipped rows through the drawer's tables.
struct TableRows {
    const RunDrawer& d;
    bool written(i32 row) const { return d.row_flags[row] == (kInClip | kOnSurface); }
    u8* line(i32 row) const { return d.surface.row(d.row_y[row]); }
};

// The rows of an unscaled drawing: frame row r lands on surface row `origin_y` + r, and the rows
// from `first` on are written.
struct StraightRows {
    const RunDrawer& d;
    i32 origin_y;
    i32 first;
    bool written(i32 row) const { return row >= first; }
    u8* line(i32 row) const { return d.surface.row(origin_y + row); }
};

// Moves a walk's place (row, col) in a frame `w` pixels wide on by `n` pixels (a transparent run).
inline void skip_pixels(i32& row, i32& col, i32 n, i32 w) {
    const i32 at = col + n;
    if (at < w) {
        col = at;
    } else if (at < 2 * w) {  // most often: the end of one row, the next one's start
        ++row;
        col = at - w;
    } else {
        row += at / w;
        col = at % w;
    }
}

// The drawing of draw_unpacked when the written columns are one block (`first` and the `count`
// columns after it, landing side by side from surface column `first_x`), straight from the runs:
// a transparent run is skipped, a run of one colour filled and literal bytes copied where they
// are not transparent, each cut at the rows' ends and to the block. The rows after `last_row`
// are not read.
template <typename Rows>
void draw_runs_in_block(const RunDrawer& d, const Rows& rows, u8* data, u32 size, i16 run_limit,
                        i32 first, i32 count, i32 first_x, i32 last_row) {
    const i32 end = first + count;
    const u8 key = d.transparent;
    i32 row = 0;
    i32 col = 0;
    // Moves over the next n pixels; `span(out, at, len)` gets each written piece: its place, its
    // offset in the run and its length. False once past the last row.
    auto advance = [&](i32 n, auto&& span) {
        i32 consumed = 0;
        while (n > 0) {
            if (row > last_row) return false;
            const i32 take = std::min(n, d.w - col);
            const i32 from = std::max(col, first);
            const i32 to = std::min(col + take, end);
            if (from < to && rows.written(row))
                span(rows.line(row) + first_x + (from - first), consumed + from - col, to - from);
            consumed += take;
            col += take;
            n -= take;
            if (col == d.w) {
                col = 0;
                ++row;
            }
        }
        return true;
    };
    walk_runs(
        data, size, run_limit,
        [&](u8* bytes, i32 n) {
            return advance(n, [&](u8* out, i32 at, i32 len) {
                const u8* from = bytes + at;
                if (!d.recolour) return copy_opaque(out, from, len, key);
                for (i32 i = 0; i < len; ++i)
                    if (from[i] != key) out[i] = d.variant_map[from[i]];
            });
        },
        [&](u8& b, i32 n) {
            if (b == key) {
                if (row > last_row) return false;
                skip_pixels(row, col, n, d.w);
                return true;
            }
            const u8 v = d.recolour ? d.variant_map[b] : b;
            return advance(n, [&](u8* out, i32, i32 len) { fill_span(out, v, len); });
        });
}

// The drawing of draw_runs_in_block for an unscaled sprite that lands whole on the surface and is
// not recoloured: each run goes straight to its place, cut only at the ends of rows.
void draw_runs_whole(const RunDrawer& d, i32 origin_y, u8* data, u32 size, i16 run_limit) {
    const u8 key = d.transparent;
    i32 row = 0;
    i32 col = 0;
    // Puts the next n pixels with `span(out, at, len)`: their place, offset and length in each row.
    auto advance = [&](i32 n, auto&& span) {
        i32 consumed = 0;
        while (n > 0) {
            if (row >= d.h) return false;
            const i32 take = std::min(n, d.w - col);
            span(d.surface.row(origin_y + row) + d.origin_x + col, consumed, take);
            consumed += take;
            col += take;
            n -= take;
            if (col == d.w) {
                col = 0;
                ++row;
            }
        }
        return true;
    };
    walk_runs(
        data, size, run_limit,
        [&](u8* bytes, i32 n) {
            return advance(
                n, [&](u8* out, i32 at, i32 len) { copy_opaque(out, bytes + at, len, key); });
        },
        [&](u8& b, i32 n) {
            if (b == key) {
                if (row >= d.h) return false;
                skip_pixels(row, col, n, d.w);
                return true;
            }
            return advance(n, [&](u8* out, i32, i32 len) { fill_span(out, b, len); });
        });
}

// Without gap filling, a drawing writes each opaque pixel of a kept row and column inside the
// clip and on the surface, and nothing else. The written columns land one after the other
// whatever the scale: where they are one block of the frame's columns (an unscaled or grown
// width) the runs are drawn as they come; otherwise the sprite is unpacked first, so that its
// runs need no cutting at the ends of rows, then gathered row by row through the kept columns
// (recoloured on the way when a variant applies).
void draw_unpacked(const RunDrawer& d, u8* data, u32 size, i16 run_limit) {
    std::array<u8, kKeepTableSize> columns;
    i32 count = 0;
    for (i32 c = 0; c < d.w; ++c)
        if (d.col_flags[c] == (kInClip | kOnSurface)) columns[count++] = static_cast<u8>(c);
    i32 last_row = -1;
    for (i32 r = 0; r < d.h; ++r)
        if (d.row_flags[r] == (kInClip | kOnSurface)) last_row = r;
    if (count == 0 || last_row < 0) return;
    const i32 first = columns[0];
    if (columns[count - 1] - first == count - 1)
        return draw_runs_in_block(d, TableRows{d}, data, size, run_limit, first, count,
                                  d.col_x[first], last_row);

    std::array<u8, kKeepTableSize * kKeepTableSize + kUnpackSlack> pixels;
    const u32 given = unpack_runs(data, size, run_limit, pixels.data(),
                                  static_cast<u32>(d.w) * static_cast<u32>(last_row + 1));
    const u8 key = d.transparent;
    for (i32 r = 0; r <= last_row && static_cast<u32>(r * d.w) < given; ++r) {
        if (d.row_flags[r] != (kInClip | kOnSurface)) continue;
        const u8* from = pixels.data() + r * d.w;
        // Only the last row given may end early: its columns past the end are not drawn.
        const i32 row_end = std::min(d.w, static_cast<i32>(given) - r * d.w);
        i32 n = count;
        while (n > 0 && columns[n - 1] >= row_end) --n;
        u8* out = d.surface.row(d.row_y[r]) + d.col_x[first];
        if (d.recolour) {
            for (i32 i = 0; i < n; ++i) {
                const u8 b = from[columns[i]];
                if (b != key) out[i] = d.variant_map[b];
            }
        } else {
            for (i32 i = 0; i < n; ++i) {
                const u8 b = from[columns[i]];
                out[i] = b == key ? out[i] : b;
            }
        }
    }
}

}  // namespace

bool Make_Scale_Table(i32 n, i32 m, i8* table) {
    if (n < 1 || n > kKeepTableSize || m < 0) return false;
    if (m == n) {  // what the steps below give for an unscaled side: every entry kept once
        std::fill(table, table + n, 1);
        return true;
    }
    std::fill(table, table + n, 0);
    i32 k = (2 * n < m || m < n) ? 1 : 0;
    if (m < n) {
        i32 e = 2 * m - n;
        for (i32 i = 0; i < n; ++i) {
            if (e > 0) {
                table[i] = 1;
                e += 2 * (m - n);
            } else {
                e += 2 * m;
            }
        }
        return true;
    }
    // Growing: entries above 1 only say "kept"; they are held as counts up to 127.
    auto add = [&](i32 i, i32 v) { table[i] = static_cast<i8>(std::min(table[i] + v, 127)); };
    i32 e = 2 * n - m;
    i32 i = 0;
    i64 sum = 0;
    for (i32 j = 0; j < m && i < n; ++j) {
        if (e >= 1) {
            add(i, k + 1);
            sum += k + 1;
            ++i;
            k = 0;
            e += 2 * (n - m);
        } else {
            ++k;
            e += 2 * n;
        }
    }
    while (sum < m) {
        const i64 step = m / (m - sum);
        for (i32 x = 0; x < n && sum < m; ++x)
            if (x % step == 0) {
                add(x, 1);
                ++sum;
            }
    }
    return true;
}

void Make_Sprite_Scale_Tables(const Rect16* destination_rect, i32 source_width, i32 source_height) {
    auto& s = draw_state();
    // A refused size keeps nothing, so no stale table of an earlier drawing applies.
    if (!Make_Scale_Table(source_width, destination_rect->right - destination_rect->left,
                          s.column_keep.data()))
        s.column_keep.fill(0);
    if (!Make_Scale_Table(source_height, destination_rect->bottom - destination_rect->top,
                          s.row_keep.data()))
        s.row_keep.fill(0);
}

bool Sprite_Fills_Gaps(const Rect16& destination_rect, i32 frame_width) {
    const i32 destination_width = destination_rect.right - destination_rect.left;
    return static_cast<i32>(destination_width * 100.0 / frame_width) < 80;
}

namespace {

enum class SpritePath { Fastest, RunByRun };

// Whether the keep table keeps each of its first n entries once (an unscaled side).
bool keeps_every(const std::array<i8, kKeepTableSize>& table, i32 n) {
    static constexpr auto kOnes = [] {
        std::array<i8, kKeepTableSize> ones{};
        ones.fill(1);
        return ones;
    }();
    return std::memcmp(table.data(), kOnes.data(), static_cast<size_t>(n)) == 0;
}

i16 draw_packed(i16 variant, const Packed_Sprite* sprite, Pixel_Map* destination,
                const Rect16* destination_rect, Rect16* clip_rect, SpritePath path) {
    auto& s = draw_state();
    if (variant >= 0) s.colour_variant = variant;
    struct VariantReset {
        ~VariantReset() { draw_state().colour_variant = -1; }
    } reset;

    const Rect16& frame = sprite->frame;
    clip_rect->top = static_cast<i16>(clip_rect->top - frame.top);
    clip_rect->bottom = static_cast<i16>(clip_rect->bottom - frame.top);
    clip_rect->left = static_cast<i16>(clip_rect->left - frame.left);
    clip_rect->right = static_cast<i16>(clip_rect->right - frame.left);

    const i32 w = frame.right - frame.left;
    const i32 h = frame.bottom - frame.top;
    if (w <= 0 || h <= 0 || w > kKeepTableSize || h > kKeepTableSize) return 0;
    if (destination == nullptr || sprite->stream == nullptr || *sprite->stream == nullptr) return 0;
    RunDrawer d;
    d.surface = Pixel_Map_Surface(*destination);
    if (!d.surface.valid()) return 0;
    ++destination->changes;
    d.w = w;
    d.h = h;
    d.transparent = Get_Transparent_Index();
    d.fill_gaps = Sprite_Fills_Gaps(*destination_rect, w);
    if (const u8* table = current_variant_table()) {
        d.recolour = true;
        for (int i = 0; i < 256; ++i) d.variant_map[i] = s.mac_to_system[table[s.system_to_mac[i]]];
    }
    d.clip_left = clip_rect->left;
    // Surface coordinates of the frame's corner.
    d.origin_x = destination_rect->left - frame.left - destination->bounds.left;
    const i32 origin_y = destination_rect->top - frame.top - destination->bounds.top;
    const u32 size = sprite->stream_size;
    if (!d.fill_gaps && path == SpritePath::Fastest && keeps_every(s.column_keep, w) &&
        keeps_every(s.row_keep, h)) {
        // Unscaled: the written columns and rows are each one block, found without the tables.
        const i32 first_col = std::max({0, i32{clip_rect->left}, -d.origin_x});
        const i32 end_col = std::min({w, i32{clip_rect->right}, d.surface.width() - d.origin_x});
        const i32 first_row = std::max({0, i32{clip_rect->top}, -origin_y});
        const i32 end_row = std::min({h, i32{clip_rect->bottom}, d.surface.height() - origin_y});
        if (first_col == 0 && end_col == w && first_row == 0 && end_row == h && !d.recolour)
            draw_runs_whole(d, origin_y, *sprite->stream, size, sprite->run_count);
        else if (first_col < end_col && first_row < end_row)
            draw_runs_in_block(d, StraightRows{d, origin_y, first_row}, *sprite->stream, size,
                               sprite->run_count, first_col, end_col - first_col,
                               d.origin_x + first_col, end_row - 1);
        return 0;
    }
    i32 x = d.origin_x;
    for (i32 c = 0; c < w; ++c) {
        const bool kept = s.column_keep[c] != 0;
        d.col_x[c] = x;
        d.col_flags[c] =
            static_cast<u8>((kept && c >= clip_rect->left && c < clip_rect->right ? kInClip : 0) |
                            (x >= 0 && x < d.surface.width() ? kOnSurface : 0));
        if (kept) ++x;
    }
    i32 y = origin_y;
    for (i32 r = 0; r < h; ++r) {
        const bool kept = s.row_keep[r] != 0;
        d.row_y[r] = y;
        d.row_flags[r] =
            static_cast<u8>((kept && r >= clip_rect->top && r < clip_rect->bottom ? kInClip : 0) |
                            (y >= 0 && y < d.surface.height() ? kOnSurface : 0));
        if (kept) ++y;
    }
    if (!d.fill_gaps && path == SpritePath::Fastest) {
        draw_unpacked(d, *sprite->stream, size, sprite->run_count);
        return 0;
    }
    for (i32 c = w - 1; c >= 0; --c) {
        const bool next_follows = c + 1 < w && d.col_x[c + 1] == d.col_x[c] + 1;
        d.straight[c] = d.col_flags[c] != (kInClip | kOnSurface) ? 0
                        : next_follows                           ? d.straight[c + 1] + 1
                                                                 : 1;
    }
    walk_runs(
        *sprite->stream, size, sprite->run_count,
        [&](u8* data, i32 n) { return d.literal(data, n); },
        [&](u8& b, i32 n) { return d.repeat(b, n); });
    return 0;
}

}  // namespace

i16 Draw_Packed_Picture(i16 variant, const Packed_Sprite* sprite, Pixel_Map* destination,
                        const Rect16* destination_rect, Rect16* clip_rect) {
    return draw_packed(variant, sprite, destination, destination_rect, clip_rect,
                       SpritePath::Fastest);
}

i16 draw_packed_picture_run_by_run(i16 variant, const Packed_Sprite* sprite, Pixel_Map* destination,
                                   const Rect16* destination_rect, Rect16* clip_rect) {
    return draw_packed(variant, sprite, destination, destination_rect, clip_rect,
                       SpritePath::RunByRun);
}

void Draw_Sprite_Scaled(i16 variant, const Rect16* destination_rect, Packed_Sprite sprite,
                        Offscreen_Port* destination) {
    const CurrentPortScope port(destination);
    const BlackOnWhiteScope colours;
    Make_Sprite_Scale_Tables(destination_rect, sprite.frame.right - sprite.frame.left,
                             sprite.frame.bottom - sprite.frame.top);
    Rect16 clip = sprite.frame;
    Draw_Packed_Picture(variant, &sprite, Port_Pixel_Map(destination), destination_rect, &clip);
}

i16 Remap_Sprite_Rows(const Packed_Sprite* sprite) {
    const u8* map = Get_Mac_To_System_Map();
    if (map == nullptr || sprite->stream == nullptr || *sprite->stream == nullptr) return 0;
    walk_runs(
        *sprite->stream, sprite->stream_size, sprite->run_count,
        [&](u8* data, i32 n) {
            for (i32 i = 0; i < n; ++i) data[i] = map[data[i]];
            return true;
        },
        [&](u8& b, i32) {
            b = map[b];
            return true;
        });
    return 0;
}

void Set_Colour_Variant_Tables(ColourVariantTables* tables) {
    draw_state().variant_tables = tables;
}

i16 Get_Colour_Variant() {
    return draw_state().colour_variant;
}
void Set_Colour_Variant(i16 variant) {
    draw_state().colour_variant = variant;
}

}  // namespace toolbox
