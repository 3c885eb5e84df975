// Old-style settings files: lookups as the old readers make them, and edits that keep the rest.
#include "platform/ini.h"

#include <fstream>
#include <sstream>

#include "temp_root.h"

namespace {

// Puts exact bytes into a settings file in the test's own folder, lets the platform functions look
// up or change values, and compares the whole file afterwards. File access is binary in both
// directions, so line breaks and two-byte characters are checked as stored. Lookups give an
// optional, which keeps a missing key apart from a present value.
class IniTest : public TempRootTest {
  protected:
    std::filesystem::path file() const { return root_ / "lumarind.ini"; }

    // The stream is a temporary that closes at the end of the statement, so the bytes are in the
    // file before the next call reads it.
    void write(std::string_view text) const { std::ofstream(file(), std::ios::binary) << text; }

    std::string text() const {
        std::ifstream in(file(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(IniTest, ReadsValuesLikeTheOldReader) {
    // Blanks around section names, keys and values do not count, unless a pair of quotes encloses
    // the value; the quotes then go and the blanks inside stay. A lone opening quote is part of
    // the value.
    write(
        "; installed by the 1997 set-up\r\n"
        "[application]\r\n"
        "version=win31\r\n"
        "  Spaced Key\t=  spaced value  \r\n"
        "quoted=\"  padded  \"\r\n"
        "half=\"open\r\n"
        "version=second\r\n"
        "no equals here\r\n"
        "[ lumarind.exe ]\r\n"
        "path=D:\\LM\r\n"
        "[\x83\x41]\r\n"
        "kana=\x83\x8B\r\n");
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"application", "version", "win31"},  // the first line wins
        {"APPLICATION", "VERSION", "win31"},
        {"lumarind.exe", "path", "D:\\LM"},
        {"application", "spaced key", "spaced value"},
        {"application", "quoted", "  padded  "},
        {"application", "half", "\"open"},
        {"application", "path", std::nullopt},  // in another section
        {"application", "missing", std::nullopt},
        {"missing", "version", std::nullopt},
        {"\x83\x41", "kana", "\x83\x8B"},
        {"\x83\x61", "kana", std::nullopt},  // a second byte is not a letter to fold
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plat::read_ini_value(file(), c.section, c.key), c.expected)
            << c.section << "/" << c.key;
    }
    EXPECT_EQ(plat::read_ini_value(root_ / "none.ini", "application", "version").value_or("FAIL"),
              "FAIL");
}

TEST_F(IniTest, WritesKeepEveryOtherLine) {
    struct Step {
        const char* section;
        const char* key;
        const char* value;
        const char* file_after;
    };
    // The steps build on each other, the first one creating the file. A new section follows after
    // a blank line, a changed value keeps the spelling its key has in the file, and a new key goes
    // below the section's last entry, ahead of the blank line.
    const Step steps[] = {
        {"application", "version", "win31", "[application]\nversion=win31\n"},
        {"lumarind.exe", "path", "D:\\LM",
         "[application]\nversion=win31\n\n[lumarind.exe]\npath=D:\\LM\n"},
        {"Application", "Version", "win95",
         "[application]\nversion=win95\n\n[lumarind.exe]\npath=D:\\LM\n"},
        {"application", "extra", "1",
         "[application]\nversion=win95\nextra=1\n\n[lumarind.exe]\npath=D:\\LM\n"},
    };
    for (const auto& s : steps) {
        ASSERT_TRUE(plat::write_ini_value(file(), s.section, s.key, s.value)) << s.key;
        EXPECT_EQ(text(), s.file_after) << s.key;
        EXPECT_EQ(plat::read_ini_value(file(), s.section, s.key), s.value);
    }
}

TEST_F(IniTest, WritesFollowTheFileLineBreaksAndRefuseWhatCannotBeOneLine) {
    write("; comment\r\n[a]\r\nk=v");  // no break after the last line
    // The value's second byte is the code of a backslash and must be stored untouched. The
    // unfinished last line first gets a CRLF, as the lines before it have, or the new entry would
    // run on from k=v.
    ASSERT_TRUE(plat::write_ini_value(file(), "a", "new", "\x83\x5C"));
    EXPECT_EQ(text(), "; comment\r\n[a]\r\nk=v\r\nnew=\x83\x5C\r\n");
    ASSERT_TRUE(plat::write_ini_value(file(), "b", "k", "w"));
    EXPECT_EQ(text(), "; comment\r\n[a]\r\nk=v\r\nnew=\x83\x5C\r\n\r\n[b]\r\nk=w\r\n");

    const std::string before = text();
    struct Bad {
        const char* section;
        const char* key;
        const char* value;
    };
    // Each of these would read back as something else: a break makes two lines, a bracket ends the
    // section name early, k=1 splits at its equals sign, and [k looks like a section header.
    const Bad bad[] = {
        {"a", "k", "two\nlines"}, {"a", "k", "cr\r"}, {"a]", "k", "v"}, {"a", "k=1", "v"},
        {"", "k", "v"},           {"a", " ", "v"},    {"a", "[k", "v"},
    };
    for (const auto& b : bad) {
        EXPECT_FALSE(plat::write_ini_value(file(), b.section, b.key, b.value)) << b.key;
    }
    EXPECT_EQ(text(), before);
    EXPECT_FALSE(plat::write_ini_value(root_ / "no-folder" / "x.ini", "a", "k", "v"));
}

}  // namespace
