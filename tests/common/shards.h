// Splitting one seeded sequence of test cases into shards that CTest runs side by side. Each
// shard replays the inputs of the cases before its own, so that every case gets the same input
// whichever shard it falls in, and the shards together run every case exactly once.
#pragma once

namespace test_support {

// The cases [first, end) of shard `index` of `count`.
struct ShardRange {
    int first = 0;
    int end = 0;
    int size() const { return end - first; }
    bool contains(int c) const { return c >= first && c < end; }
};

constexpr ShardRange shard_range(int index, int count, int cases) {
    return {index * cases / count, (index + 1) * cases / count};
}

// Whether the `count` shards of `cases` follow one another from 0 to `cases` with nothing left
// out and nothing taken twice.
constexpr bool shards_take_every_case_once(int count, int cases) {
    int next = 0;
    for (int index = 0; index < count; ++index) {
        const ShardRange range = shard_range(index, count, cases);
        if (range.first != next || range.end < range.first) return false;
        next = range.end;
    }
    return next == cases;
}

}  // namespace test_support
