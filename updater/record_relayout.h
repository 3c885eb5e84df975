// Re-layout of the records of a file that came in an old container format: texts of the old
// layouts move behind the padding bytes of the current ones.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "toolbox/types.h"

namespace updater {

// How a field moves from the old layout to the new one.
enum class FieldRule {
    PString,       // length byte and that many characters (cut to the field)
    Text,          // up to and including the first zero byte, at most the field
    TextNoLength,  // a PString becoming zero-terminated text: its length byte is dropped
    Plain,         // bytes as they are
};

struct FieldMove {
    u16 old_at;
    u16 new_at;
    u16 width;
    FieldRule rule;
};

// The old and new layout of one type: a fixed part and, for paged headers, `count_at` (an i16
// item count in the fixed part) items of the given sizes laid out behind it.
struct RecordLayout {
    toolbox::Res_Type type;
    u16 old_size;  // of the fixed part
    u16 new_size;
    std::span<const FieldMove> fields;
    std::optional<u16> count_at;
    u16 old_item_size = 0;
    u16 new_item_size = 0;
    std::span<const FieldMove> item_fields = {};
};

// The fifteen types in the order they are re-laid.
std::span<const RecordLayout> Old_Record_Layouts();

// The new record built from an old one; nothing when the old record is shorter than its layout
// (or than its items).
std::optional<std::vector<u8>> Relayout_Record(const RecordLayout& layout,
                                               std::span<const u8> old_record);

// Rebuilds every record of the fifteen types of `file` in the current layout; 1 all re-laid, 0
// failed (a record missing, cut, or refused by the manager).
i32 Convert_Records(i16 file);
// One type of the current file: 1 or 0.
i32 Relayout_Records(const RecordLayout& layout);

}  // namespace updater
