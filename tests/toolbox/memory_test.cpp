// Handles, pointers, the memory-error slot and the handle registry.
#include "toolbox/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "toolbox/context.h"

using toolbox::Append_Handle;
using toolbox::Destroy_Memory_Pool;
using toolbox::Dispose_Handle;
using toolbox::Dispose_Ptr;
using toolbox::Get_Handle_Size;
using toolbox::Get_Mem_Error;
using toolbox::Handle_From_Id;
using toolbox::Handle_Id;
using toolbox::kMemFullErr;
using toolbox::kMemNilBlockErr;
using toolbox::kMemSizeZeroErr;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::New_Ptr;
using toolbox::New_Ptr_Res;

namespace {

class Memory : public ::testing::Test {
protected:
    void TearDown() override { Destroy_Memory_Pool(); }
};

TEST_F(Memory, NewHandleZero_HoldsNullAndSizeZero) {
    Mem_Handle h = New_Handle(0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(*h, nullptr);
    EXPECT_EQ(Get_Handle_Size(h), 0u);
    EXPECT_NE(Handle_Id(h), 0u);
    Dispose_Handle(h);
    EXPECT_EQ(toolbox::pool().live_blocks(), 0u);
}

TEST_F(Memory, FailedAllocation_SetsErrorUntilNextSuccess) {
    toolbox::pool().fail_after(0);
    EXPECT_EQ(New_Ptr(16), nullptr);
    EXPECT_EQ(Get_Mem_Error(), kMemFullErr);
    void* p = New_Ptr_Res(16);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Get_Mem_Error(), 0);
    Dispose_Ptr(p);

    toolbox::pool().fail_after(1);  // master succeeds, data block fails: nothing stays
    EXPECT_EQ(New_Handle(8), nullptr);
    EXPECT_EQ(Get_Mem_Error(), kMemFullErr);
    EXPECT_EQ(toolbox::pool().live_blocks(), 0u);
}

TEST_F(Memory, DisposeNull_ReportsNilBlock) {
    Dispose_Ptr(nullptr);
    EXPECT_EQ(Get_Mem_Error(), kMemNilBlockErr);
    Dispose_Handle(nullptr);
    EXPECT_EQ(Get_Mem_Error(), 0);
}

TEST_F(Memory, AppendHandle_JoinsDataOrRefusesEmpty) {
    Mem_Handle a = New_Handle(3);
    Mem_Handle b = New_Handle(2);
    Mem_Handle empty = New_Handle(0);
    std::memcpy(*a, "abc", 3);
    std::memcpy(*b, "de", 2);
    EXPECT_EQ(Append_Handle(b, a), 0);
    ASSERT_EQ(Get_Handle_Size(a), 5u);
    EXPECT_EQ(std::memcmp(*a, "abcde", 5), 0);
    EXPECT_EQ(Get_Handle_Size(b), 2u);

    EXPECT_EQ(Append_Handle(empty, a), kMemSizeZeroErr);
    EXPECT_EQ(Get_Handle_Size(a), 5u);
    for (Mem_Handle h : {a, b, empty}) Dispose_Handle(h);
}

TEST_F(Memory, Registry_MapsIdsBothWaysAndForgetsDisposed) {
    Mem_Handle h = New_Handle(4);
    const u32 id = Handle_Id(h);
    EXPECT_EQ(Handle_From_Id(id), h);
    int stack_master = 0;
    EXPECT_EQ(Get_Handle_Size(reinterpret_cast<Mem_Handle>(&stack_master)), 0u);  // never registered
    Dispose_Handle(h);
    EXPECT_EQ(Handle_From_Id(id), nullptr);
}

TEST_F(Memory, DestroyPool_FreesEverythingStillHeld) {
    New_Handle(100);
    New_Ptr(50);
    EXPECT_GT(toolbox::pool().live_blocks(), 0u);
    Destroy_Memory_Pool();
    EXPECT_EQ(toolbox::pool().live_blocks(), 0u);
    EXPECT_TRUE(toolbox::context().memory.handles.empty());
}

bool all_zero(const void* block, size_t size) {
    const auto* bytes = static_cast<const u8*>(block);
    return std::all_of(bytes, bytes + size, [](u8 b) { return b == 0; });
}

// A released large block is handed out again zero-filled, whatever it held and whatever size
// (up to its own) is asked for; a block far larger than asked for is not taken.
TEST(MemoryPoolSpares, ReusedBlocksComeZeroFilled) {
    constexpr size_t kBig = 3 * toolbox::MemoryPool::kSpareMinimum;
    for (size_t asked : {kBig, kBig - 1, kBig * 3 / 4}) {
        SCOPED_TRACE(asked);
        toolbox::MemoryPool pool;
        void* first = pool.allocate(kBig);
        std::memset(first, 0xA5, kBig);
        pool.release(first);
        if (pool.spare_blocks() == 0) GTEST_SKIP() << "released blocks are freed in this build";
        void* again = pool.allocate(asked);
        EXPECT_EQ(again, first);
        EXPECT_TRUE(all_zero(again, asked));
        EXPECT_EQ(pool.spare_blocks(), 0u);
        EXPECT_EQ(pool.live_blocks(), 1u);
    }
    toolbox::MemoryPool pool;
    void* big = pool.allocate(kBig);
    pool.release(big);
    const size_t kept = pool.spare_blocks();
    EXPECT_NE(pool.allocate(toolbox::MemoryPool::kSpareMinimum), big);
    EXPECT_EQ(pool.spare_blocks(), kept);
}

// The kept blocks never add up to more than the limit: the oldest are freed first.
TEST(MemoryPoolSpares, KeptBytesStayWithinTheLimit) {
    toolbox::MemoryPool pool;
    constexpr size_t kBlock = toolbox::MemoryPool::kSpareLimit / 3;
    std::vector<void*> blocks;
    for (int i = 0; i < 5; ++i) blocks.push_back(pool.allocate(kBlock));
    for (void* block : blocks) pool.release(block);
    EXPECT_LE(pool.spare_bytes(), toolbox::MemoryPool::kSpareLimit);
    EXPECT_LE(pool.spare_blocks(), 3u);
    EXPECT_EQ(pool.live_blocks(), 0u);
}

// Small blocks are kept in pools and handed out again: each comes zero-filled whatever its
// predecessor held.
TEST(MemoryPoolSmall, ReusedSmallBlocksComeZeroFilled) {
    toolbox::MemoryPool pool;
    for (size_t size : {size_t{1}, size_t{24}, size_t{1000}, toolbox::MemoryPool::kSmallLimit}) {
        SCOPED_TRACE(size);
        for (int round = 0; round < 3; ++round) {
            void* block = pool.allocate(size);
            ASSERT_NE(block, nullptr);
            EXPECT_TRUE(all_zero(block, size));
            std::memset(block, 0xA5, size);
            pool.release(block);
        }
    }
    EXPECT_EQ(pool.live_blocks(), 0u);
}

// A resize keeps the common bytes and zero-fills the new ones, whether the block is small or
// large before and after; the old block is given back, and a failed resize leaves it as it was.
TEST(MemoryPoolResize, KeepsTheCommonBytesAcrossSmallAndLarge) {
    constexpr size_t kSmall = 100;
    constexpr size_t kLarge = 2 * toolbox::MemoryPool::kSpareMinimum;
    const std::pair<size_t, size_t> cases[] = {
        {kSmall, kSmall * 3}, {kSmall * 3, kSmall}, {kSmall, kLarge},
        {kLarge, kSmall},     {kLarge, kLarge * 2}, {kLarge * 2, kLarge},
    };
    for (const auto& [from, to] : cases) {
        SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
        toolbox::MemoryPool pool;
        auto* block = static_cast<u8*>(pool.allocate(from));
        for (size_t i = 0; i < from; ++i) block[i] = static_cast<u8>(i % 251 + 1);
        pool.fail_after(0);
        EXPECT_EQ(pool.resize(block, from, to), nullptr);
        EXPECT_EQ(block[from - 1], static_cast<u8>((from - 1) % 251 + 1));
        auto* resized = static_cast<u8*>(pool.resize(block, from, to));
        ASSERT_NE(resized, nullptr);
        EXPECT_EQ(pool.live_blocks(), 1u);
        const size_t common = std::min(from, to);
        for (size_t i = 0; i < common; ++i)
            ASSERT_EQ(resized[i], static_cast<u8>(i % 251 + 1)) << "byte " << i;
        if (to > from) {
            EXPECT_TRUE(all_zero(resized + from, to - from));
        }
        pool.release(resized);
        EXPECT_EQ(pool.live_blocks(), 0u);
    }
}

// Through the engine's calls: a picture-sized pointer disposed and asked for again is all zero.
TEST_F(Memory, NewPtrAfterDisposeOfALargeBlock_IsZeroFilled) {
    constexpr u32 kSize = 640 * 480;
    auto* first = static_cast<u8*>(New_Ptr(kSize));
    std::memset(first, 7, kSize);
    Dispose_Ptr(first);
    const auto* again = static_cast<const u8*>(New_Ptr(kSize));
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(all_zero(again, kSize));
}

}  // namespace
