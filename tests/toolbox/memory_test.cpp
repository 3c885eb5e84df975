// Handles, pointers, the memory-error slot and the handle registry.
#include "toolbox/memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "toolbox/context.h"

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

}  // namespace
