// The small libraries' toolbox: memory rules, file designations and the clock.
#include "upgrade/toolbox/small_toolbox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/clock.h"
#include "toolbox/context.h"
#include "toolbox/memory.h"
#include "toolbox/res/res_file.h"

using toolbox::Clock_Seconds;
using toolbox::Close_Res_File;
using toolbox::Dispose_Handle;
using toolbox::Dispose_Ptr;
using toolbox::Get_Handle_Size;
using toolbox::Get_Mem_Error;
using toolbox::Get_Res_Error;
using toolbox::kMemFullErr;
using toolbox::kMemNilBlockErr;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::New_Ptr;

namespace {

// Checks the small toolbox through its own calls and the shared memory and resource calls behind
// it. Each test starts and stops the toolbox, then puts back the memory rules and clock source,
// because both live outside the fixture and would carry over into the next test. The memory error
// stays from call to call, so the allocation checks depend on their order.
class SmallToolbox : public ::testing::Test {
  protected:
    void SetUp() override { shim::Start_Small_Toolbox(toolbox::kEngineResConfig); }
    void TearDown() override {
        shim::Stop_Small_Toolbox();
        toolbox::context().memory.rules = toolbox::kEngineMemoryRules;
        // The clock test registers a clock from its own stack, which is gone by now, so the
        // pointer must not stay registered.
        plat::set_clock_source(nullptr);
    }
};

// Only the low 16 bits count, read as a signed number; the widest text fills the 7 bytes.
TEST_F(SmallToolbox, ShortToTextWritesTheLowSixteenBitsSigned) {
    struct Case {
        i32 value;
        const char* text;
    };
    // 70000 - 65536 = 4464, and -70000 + 65536 = -4464; 0x7FFFFFFF ends in 0xFFFF, which reads as
    // -1.
    const Case cases[] = {{0, "0"},           {7, "7"},           {-1, "-1"},
                          {65535, "-1"},      {70000, "4464"},    {32767, "32767"},
                          {32768, "-32768"},  {-32768, "-32768"}, {-70000, "-4464"},
                          {0x7FFFFFFF, "-1"}, {0x10000, "0"}};
    for (const Case& c : cases) {
        // The extra byte is a guard: "-32768" needs six characters and a terminator, so index 7
        // must still hold 'x'.
        char text[shim::kShortTextBytes + 1];
        std::memset(text, 'x', sizeof text);
        EXPECT_EQ(shim::Short_To_Text(c.value, text), text);
        EXPECT_STREQ(text, c.text) << c.value;
        EXPECT_EQ(text[shim::kShortTextBytes], 'x') << c.value << ": written past the 7 bytes";
    }
}

TEST_F(SmallToolbox, AllocationsLeaveTheMemoryErrorAndSizeZeroFails) {
    EXPECT_EQ(New_Ptr(0), nullptr);
    EXPECT_EQ(Get_Mem_Error(), kMemFullErr);
    void* block = New_Ptr(16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Get_Mem_Error(), kMemFullErr);  // a success leaves the error as it was
    Mem_Handle h = New_Handle(12);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Get_Handle_Size(h), 12u);  // registered all the same
    // Size zero differs by kind: New_Ptr(0) fails, while New_Handle(0) gives a valid handle whose
    // block pointer is null, and it still has to be disposed.
    Mem_Handle empty = New_Handle(0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(*empty, nullptr);
    EXPECT_EQ(Get_Handle_Size(empty), 0u);
    Dispose_Handle(empty);
    Dispose_Handle(h);
    Dispose_Ptr(block);
    EXPECT_EQ(Get_Mem_Error(), 0);
    Dispose_Ptr(nullptr);
    EXPECT_EQ(Get_Mem_Error(), kMemNilBlockErr);
    // A null handle is no error: the call replaces the kMemNilBlockErr left by the null pointer
    // with 0.
    Dispose_Handle(nullptr);
    EXPECT_EQ(Get_Mem_Error(), 0);
}

TEST_F(SmallToolbox, FileSpecs_RefuseLongPathsAndDeleteOnlyExistingFiles) {
    const auto dir = std::filesystem::temp_directory_path() / "lumarind-shim-test";
    std::filesystem::create_directories(dir);
    shim::File_Spec location;
    ASSERT_EQ(shim::Make_File_Spec((dir / "a.rez").string(), &location), 1);
    EXPECT_EQ(location.volume, 0);
    EXPECT_EQ(location.directory, 0);
    // The result is nonzero for a deletion and 0 when nothing was deleted, the reverse of an error
    // code.
    EXPECT_EQ(shim::Delete_File_Spec(location), 0);  // missing
    shim::Create_Res_File_Spec(location);
    EXPECT_EQ(Get_Res_Error(), 0);
    const i16 file = shim::Open_Res_File_Spec(location);
    EXPECT_GE(file, 0);
    Close_Res_File(file);
    EXPECT_NE(shim::Delete_File_Spec(location), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.rez"));
    EXPECT_EQ(location.path, (dir / "a.rez").string());

    shim::File_Spec kept = location;
    // The limit is 255 characters: 256 is refused and leaves the target's old path in place.
    EXPECT_EQ(shim::Make_File_Spec(std::string(256, 'a'), &kept), 0);
    EXPECT_EQ(kept.path, location.path);
    EXPECT_EQ(shim::Make_File_Spec(std::string(255, 'a'), &kept), 1);
    std::filesystem::remove_all(dir);
}

TEST_F(SmallToolbox, NowSeconds_ClockSecondsOrAllBitsWhenTheClockFails) {
    plat::ManualClock clock;
    plat::set_clock_source(&clock);
    const struct {
        std::optional<plat::LocalTime> now;
        // Whole days since 1 January 1904 times 86400: 1 March 2000 is day 35124, giving
        // 3034713600, and 1 March 1999 is day 34758.
        Clock_Seconds expected;
    } cases[] = {
        {plat::LocalTime{2000, 60, 3, 1, 0, 0, 0}, 3034713600u},
        {plat::LocalTime{1999, 59, 3, 1, 0, 0, 0}, 3003091200u},
        {std::nullopt, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        clock.set_local(c.now);
        Clock_Seconds s = 1;
        shim::Get_Now_Seconds(&s);
        EXPECT_EQ(s, c.expected);
    }
}

}  // namespace
