// Length-prefixed strings: conversions, copies, comparisons, file names and C++ helpers.
#include "toolbox/pstring.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp932.h"

using toolbox::Append_PString;
using toolbox::C_To_PString;
using toolbox::Copy_C_To_PString;
using toolbox::Copy_PString;
using toolbox::Copy_PString_To_C;
using toolbox::Equal_PString;
using toolbox::Is_PString_Digits;
using toolbox::kFileNameBufferSize;
using toolbox::kPStringBufferSize;
using toolbox::Path_File_Name;
using toolbox::PString_To_C;

namespace {

// A PString in a buffer of exactly `size` bytes, so that a write past it shows under ASan.
std::vector<u8> pstring(std::string_view text, size_t size = kPStringBufferSize) {
    std::vector<u8> buffer(size);
    EXPECT_TRUE(toolbox::set_pstring(buffer.data(), buffer.size(), text));
    return buffer;
}

std::vector<u8> c_text(const std::string& text) {
    return std::vector<u8>(text.c_str(), text.c_str() + text.size() + 1);
}

TEST(PString, CToPString_KeepsAtMost255BytesWithoutSplittingACharacter) {
    struct Case {
        std::string text;
        size_t length;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {std::string(255, 'a'), 255},
        {std::string(300, 'a'), 255},
        // A two-byte character (0x82 0xA0) at bytes 254-255 is dropped whole.
        {std::string(254, 'a') + "\x82\xA0" + "b", 254},
        {std::string(253, 'a') + "\x82\xA0" + "b", 255},
    };
    for (const auto& c : cases) {
        auto buffer = c_text(c.text);  // exactly the text and its terminator
        ASSERT_EQ(C_To_PString(buffer.data()), buffer.data());
        EXPECT_EQ(buffer[0], c.length) << "text of " << c.text.size() << " bytes";
        EXPECT_EQ(toolbox::pstring_view(buffer.data()),
                  std::string_view(c.text).substr(0, c.length));
    }
    EXPECT_EQ(C_To_PString(static_cast<u8*>(nullptr)), nullptr);
}

TEST(PString, PStringToC_EmptyGivesNullAndAnEmptyText) {
    auto empty = pstring("");
    EXPECT_EQ(PString_To_C(empty.data()), nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(empty.data()), "");

    const std::string full(255, 'x');
    auto buffer = pstring(full, 256);  // a full string converts within its own 256 bytes
    ASSERT_NE(PString_To_C(buffer.data()), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data())), full);
}

TEST(PString, Copies_StayInsideTheirBuffers) {
    std::vector<u8> dst(256);
    const std::string long_text(300, 'q');
    Copy_C_To_PString(long_text.c_str(), dst.data());
    EXPECT_EQ(toolbox::pstring_view(dst.data()), std::string(255, 'q'));

    auto src = pstring("name");
    std::vector<u8> copy(5);
    Copy_PString(src.data(), copy.data());
    EXPECT_EQ(toolbox::pstring_view(copy.data()), "name");

    std::vector<char> text(5);
    EXPECT_EQ(Copy_PString_To_C(src.data(), text.data()), text.data());
    EXPECT_STREQ(text.data(), "name");
    auto empty = pstring("");
    EXPECT_EQ(Copy_PString_To_C(empty.data(), text.data()), nullptr);
    EXPECT_STREQ(text.data(), "");
}

TEST(PString, Append_JoinsOrRefusesPast255) {
    auto dst = pstring("ab", 256);
    EXPECT_TRUE(Append_PString(pstring("cd").data(), dst.data()));
    EXPECT_EQ(toolbox::pstring_view(dst.data()), "abcd");

    auto long_dst = pstring(std::string(200, 'a'), 256);
    EXPECT_FALSE(Append_PString(pstring(std::string(56, 'b')).data(), long_dst.data()));
    EXPECT_EQ(toolbox::pstring_view(long_dst.data()), std::string(200, 'a'));
    EXPECT_TRUE(Append_PString(pstring(std::string(55, 'b')).data(), long_dst.data()));
    EXPECT_EQ(long_dst[0], 255);
}

TEST(PString, EqualAndDigits) {
    struct EqualCase {
        const char* a;
        const char* b;
        i16 result;
    };
    const EqualCase equal_cases[] = {
        {"ab", "abc", -1}, {"", "", 0}, {"abc", "abc", 0}, {"abc", "abd", -1}, {"ABC", "abc", -1},
    };
    for (const auto& c : equal_cases) {
        EXPECT_EQ(Equal_PString(pstring(c.a).data(), pstring(c.b).data()), c.result)
            << c.a << " / " << c.b;
    }

    struct DigitsCase {
        const char* text;
        i16 result;
    };
    const DigitsCase digit_cases[] = {{"", 1}, {"0123456789", 1}, {"12a", 0}, {" 1", 0}, {"-1", 0}};
    for (const auto& c : digit_cases) {
        EXPECT_EQ(Is_PString_Digits(pstring(c.text).data()), c.result) << c.text;
    }
}

TEST(PString, PathFileName_TakesTheLastPartOrRefusesTooLong) {
    struct Case {
        std::string path;
        const char* name;
    };
    const Case cases[] = {
        {"C:\\Program Files\\Lumarind\\tank.lmn", "tank.lmn"},
        {"/home/user/fish/guppy.fsh", "guppy.fsh"},
        {"mixed\\folders/plant.plt", "plant.plt"},
        {"plain.acc", "plain.acc"},
        {"folder/", ""},
        {"/tmp/" + std::string(255, 'n'), nullptr},  // 255 bytes and the terminator just fit
    };
    for (const auto& c : cases) {
        std::vector<char> dst(kFileNameBufferSize, '#');
        ASSERT_EQ(Path_File_Name(c.path.c_str(), dst.data()), dst.data()) << c.path;
        const std::string expected = c.name != nullptr ? c.name : std::string(255, 'n');
        EXPECT_EQ(std::string(dst.data()), expected);
    }

    std::vector<char> dst(kFileNameBufferSize, '#');
    const std::string too_long = "/tmp/" + std::string(256, 'n');
    EXPECT_EQ(Path_File_Name(too_long.c_str(), dst.data()), nullptr);
    EXPECT_STREQ(dst.data(), "");
}

std::string cp932(std::string_view utf8) {
    return *plat::utf8_to_cp932(utf8);
}

// Stored paths are code page 932, where the second byte of a character can be '\\'.
TEST(PString, PathFileName_OfCodePage932_SplitsOnlyAtWholeCharacters) {
    const std::pair<std::string, std::string> cases[] = {
        {cp932("C:\\水槽\\表の水槽.lmn"), cp932("表の水槽.lmn")},
        {cp932("/home/u/ソフト/表"), cp932("表")},
        {cp932("トリニダードのブリーダー"), cp932("トリニダードのブリーダー")},
    };
    for (const auto& [path, name] : cases) {
        std::vector<char> dst(kFileNameBufferSize, '#');
        ASSERT_EQ(Path_File_Name(path.c_str(), dst.data()), dst.data());
        EXPECT_EQ(std::string(dst.data()), name) << plat::cp932_to_utf8_lossy(path);
    }
}

// A path becomes code page 932 once, as records hold it; one that does not fit keeps its file
// name, cut at a character boundary, and never becomes nothing.
TEST(PString, RecordPath_ConvertsOnceAndKeepsTheFileNameOfALongPath) {
    const std::string folder = "/home/user/" + std::string(270, 'f') + "/";  // 300 bytes in all
    const std::string long_name = std::string(254, 'n') + "表の";  // 254 + 4 bytes in CP932
    struct Case {
        std::string path;  // UTF-8, as the file system gives it
        std::string stored;
    };
    const Case cases[] = {
        {"/home/user/tank.lmn", "/home/user/tank.lmn"},
        {"/home/ユーザー/水槽/表の水槽.lmn", cp932("/home/ユーザー/水槽/表の水槽.lmn")},
        {"/home/u/한국.lmn", "/home/u/??.lmn"},
        {folder + "tank.lmn", "tank.lmn"},
        {folder + "表の水槽.lmn", cp932("表の水槽.lmn")},
        // Only the first byte of 表 would fit: the cut falls before it.
        {folder + long_name, std::string(254, 'n')},
        {std::string(300, 'a'), std::string(255, 'a')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(toolbox::record_path(c.path), c.stored) << c.path;
    }
    EXPECT_EQ(toolbox::record_path("/a/b/tank.lmn", 10), "tank.lmn");
}

// A path kept to open its file again is stored as code page 932 and read back as the same path;
// one holding a character that code page 932 lacks is refused, not stored with a '?' that would
// name another file; a record written before paths were converted (the file system's UTF-8
// bytes) still leads to its file.
TEST(PString, StoredPath_RoundTripsAndAnOlderRecordStillLeadsToItsFile) {
    for (const std::string path : {"/home/user/fish.fsh", "/home/ユーザー/水槽/表の魚.fsh"}) {
        const auto stored = toolbox::stored_path(path);
        ASSERT_TRUE(stored) << path;
        EXPECT_EQ(*stored, cp932(path));
        EXPECT_EQ(toolbox::path_of_record(*stored), path);
    }
    EXPECT_FALSE(toolbox::stored_path("/home/u/한국.fsh"));
    EXPECT_FALSE(toolbox::stored_path("/home/u/\xF0\x9F\x90\x9F.fsh"));  // a fish emoji

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("pstring-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // Its UTF-8 bytes also read as code page 932, naming another path.
    const std::string older = (folder / "水槽.fsh").string();
    ASSERT_TRUE(plat::cp932_to_utf8(older));
    std::ofstream(older) << "fish";
    EXPECT_EQ(toolbox::path_of_record(older), older);
    std::filesystem::remove_all(folder);
}

TEST(PString, SetPString_RefusesTextBeyondTheField) {
    std::vector<u8> field(34, 0);  // a name field: length byte and 33 characters
    EXPECT_TRUE(toolbox::set_pstring(field.data(), field.size(), std::string(33, 'k')));
    EXPECT_EQ(toolbox::pstring_view(field.data()), std::string(33, 'k'));
    EXPECT_FALSE(toolbox::set_pstring(field.data(), field.size(), std::string(34, 'z')));
    EXPECT_EQ(toolbox::pstring_view(field.data()), std::string(33, 'k'));
    std::vector<u8> big(400);
    EXPECT_FALSE(toolbox::set_pstring(big.data(), big.size(), std::string(256, 'z')));
}

}  // namespace
