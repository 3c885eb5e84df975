// Fixed-capacity record tables: dense from index 0, appended at the end, compacted on removal.
#pragma once

#include <array>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "model/basic_types.h"
#include "toolbox/result_codes.h"

namespace model {

// Records held one per allocation, as the engine's handle tables hold them: an entry keeps its
// address while the table shifts around it, so a pointer to it (a fish's food piece) stays
// valid. Slots from 0 to count - 1 are in use; disposing the world may leave them empty until
// the reset that always follows.
template <class T, int Capacity, toolbox::OsErr FullCode>
class HandleTable {
  public:
    static constexpr int kCapacity = Capacity;
    static constexpr toolbox::OsErr kFullCode = FullCode;

    HandleTable() { slots_.reserve(Capacity); }

    i16 count() const { return static_cast<i16>(slots_.size()); }
    bool full() const { return slots_.size() >= static_cast<size_t>(Capacity); }

    // The record at an index the caller knows to be in use.
    T& operator[](i16 index) { return *slots_[index]; }
    const T& operator[](i16 index) const { return *slots_[index]; }

    // The record at an index, or null for an index outside the count or an empty slot.
    T* get(i16 index) { return index >= 0 && index < count() ? slots_[index].get() : nullptr; }
    const T* get(i16 index) const {
        return index >= 0 && index < count() ? slots_[index].get() : nullptr;
    }

    // Copies `record` into a new last entry: 0 and its index, the full code, or 18 when memory
    // runs out; the table is unchanged on failure.
    toolbox::OsErr append(const T& record, i16& out_index) {
        if (full()) return FullCode;
        return insert(count(), record, out_index);
    }

    // Copies `record` in at `position` (0..count), moving the later entries up by one.
    toolbox::OsErr insert(i16 position, const T& record, i16& out_index) {
        if (full()) return FullCode;
        std::unique_ptr<T> entry = make_entry(record);
        if (!entry) return toolbox::kCodeOutOfMemory;
        slots_.insert(slots_.begin() + position, std::move(entry));
        out_index = position;
        return 0;
    }

    // Frees the entry and moves the later ones down by one; an index outside the table does
    // nothing.
    void remove(i16 index) {
        if (index >= 0 && index < count()) slots_.erase(slots_.begin() + index);
    }

    void swap(i16 a, i16 b) { std::swap(slots_[a], slots_[b]); }

    // Frees the entry but keeps its slot (empty) and the count.
    void dispose(i16 index) { slots_[index].reset(); }

    // Empties the table: every slot null, count 0.
    void clear() { slots_.clear(); }

  private:
    static std::unique_ptr<T> make_entry(const T& record) {
        try {
            return std::make_unique<T>(record);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }

    std::vector<std::unique_ptr<T>> slots_;
};

// Records held in the table itself; a slot beyond the count holds a freshly initialised record.
template <class T, int Capacity, toolbox::OsErr FullCode>
class InlineTable {
  public:
    static constexpr int kCapacity = Capacity;
    static constexpr toolbox::OsErr kFullCode = FullCode;

    i16 count() const { return count_; }
    bool full() const { return count_ >= Capacity; }

    T& operator[](i16 index) { return records_[index]; }
    const T& operator[](i16 index) const { return records_[index]; }
    T* get(i16 index) { return index >= 0 && index < count_ ? &records_[index] : nullptr; }
    const T* get(i16 index) const {
        return index >= 0 && index < count_ ? &records_[index] : nullptr;
    }

    // Copies `record` into slot count: 0 and its index, or the full code.
    toolbox::OsErr append(const T& record, i16& out_index) {
        if (full()) return FullCode;
        records_[count_] = record;
        out_index = count_++;
        return 0;
    }

    // Moves the later records down by one; the slot that becomes free is initialised afresh. An
    // index outside the table does nothing.
    void remove(i16 index) {
        if (index < 0 || index >= count_) return;
        for (i16 i = index; i + 1 < count_; ++i) records_[i] = std::move(records_[i + 1]);
        records_[--count_] = T{};
    }

    // Every slot initialised, count 0.
    void clear() {
        records_.fill(T{});
        count_ = 0;
    }

  private:
    std::array<T, Capacity> records_{};
    i16 count_ = 0;
};

}  // namespace model
