// Numbers as PString text, in any process locale, and the numeric helpers.
#include "toolbox/numbers.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "toolbox/pstring.h"

using namespace toolbox;

namespace {

constexpr i32 kMax = std::numeric_limits<i32>::max();
constexpr i32 kMin = std::numeric_limits<i32>::min();

// The zeroed bytes already form an empty PString, since the first byte is the length. text()
// returns a copy that does not depend on the buffer.
struct PBuffer {
    u8 bytes[kPStringBufferSize] = {};
    explicit PBuffer(std::string_view text = "") {
        toolbox::set_pstring(bytes, sizeof bytes, text);
    }
    std::string text() const { return std::string(toolbox::pstring_view(bytes)); }
};

// The smallest i32 has no positive counterpart, so a conversion that negates first and then writes
// digits would overflow on it.
TEST(Numbers, NumberToText) {
    const std::pair<i32, const char*> cases[] = {
        {0, "0"}, {-42, "-42"}, {kMax, "2147483647"}, {kMin, "-2147483648"}};
    for (const auto& [value, text] : cases) {
        PBuffer dst;
        EXPECT_EQ(Number_To_Text(value, dst.bytes), dst.bytes);
        EXPECT_EQ(dst.text(), text);
    }
}

// One sign may come before the digits and must touch them, so "- 5" and "+-5" give 0. Leading
// blanks are skipped and the first other character ends the number. The text with 24 digits is
// still 12: overflow depends on the value, not on the length.
TEST(Numbers, ParseNumber_ReadsSignedDecimalsAndSaturates) {
    const std::pair<const char*, i32> cases[] = {
        {"123", 123},
        {"  -45x", -45},
        {"\t+7", 7},
        {"", 0},
        {"abc", 0},
        {"- 5", 0},
        {"+-5", 0},
        {"2147483647", kMax},
        {"2147483648", kMax},
        {"-2147483648", kMin},
        {"-99999999999999999999", kMin},
        {"000000000000000000000012", 12},
    };
    for (const auto& [text, expected] : cases) {
        PBuffer s(text);
        // Starting from -1 shows that a text without a number really stores 0 and does not leave
        // the variable untouched.
        i32 value = -1;
        Parse_Number(s.bytes, &value);
        EXPECT_EQ(value, expected) << '"' << text << '"';
    }
}

TEST(Numbers, RealToPString_FixedDecimals) {
    struct Case {
        double value;
        i16 decimals;
        const char* text;
    };
    // Rounding can carry into a new digit, as 9.96 becomes 10.0. A negative count of decimals acts
    // like 0, so 5.0 with -2 gives "5".
    const Case cases[] = {
        {3.14159, 1, "3.1"},        {7.0, 0, "7"},     {0.05, 1, "0.1"},  {-3.14159, 2, "-3.14"},
        {1234.5678, 3, "1234.568"}, {2.0, 3, "2.000"}, {9.96, 1, "10.0"}, {5.0, -2, "5"},
    };
    for (const auto& c : cases) {
        PBuffer dst;
        EXPECT_EQ(Real_To_PString_Digits(dst.bytes, c.value, c.decimals), dst.bytes);
        EXPECT_EQ(dst.text(), c.text) << c.value << " with " << c.decimals;
    }
    PBuffer one;
    Real_To_PString(one.bytes, 3.14159);
    EXPECT_EQ(one.text(), "3.1");
    PBuffer huge;
    Real_To_PString_Digits(huge.bytes, 1e300, 1);  // 300 digits do not fit a PString
    // A number that is too long gives an empty text and not its first digits, which would read as
    // a different number.
    EXPECT_EQ(huge.text(), "");
}

// Reading stops at the first character that cannot continue the number, so "1,5" gives 1.
// Exponents are accepted, and text without a number gives 0.
TEST(Numbers, PStringToReal) {
    const std::pair<const char*, double> cases[] = {
        {"3.5", 3.5}, {"  -2.25abc", -2.25}, {"+1.5", 1.5}, {"1e3", 1000.0}, {"abc", 0.0},
        {"", 0.0},    {"+-1", 0.0},          {"1,5", 1.0},
    };
    for (const auto& [text, expected] : cases) {
        PBuffer s(text);
        EXPECT_EQ(PString_To_Real(s.bytes), expected) << '"' << text << '"';
    }
}

// A locale whose decimal mark is ',': de_DE built by localedef into a temporary folder that
// LOCPATH names, so the test never depends on which locales a machine has installed.
class CommaLocale {
  public:
    CommaLocale() {
        std::string pattern = (std::filesystem::temp_directory_path() / "comma-locale-XXXXXX");
        // mkdtemp replaces the X characters in place, so `pattern` then holds the real path. On
        // failure folder_ stays empty, and the destructor has nothing to remove.
        if (mkdtemp(pattern.data()) == nullptr) return;
        folder_ = pattern;
        const std::string out = folder_ + "/de_DE.UTF-8";
        const char* argv[] = {"localedef", "-i", "de_DE", "-f", "UTF-8", out.c_str(), nullptr};
        pid_t pid = 0;
        int status = 0;
        // waitpid runs only if the process was started. The exit status is not looked at here: if
        // no locale was built, setlocale returns null in the test, which reports it.
        if (posix_spawnp(&pid, "localedef", nullptr, nullptr, const_cast<char**>(argv), environ) !=
                0 ||
            waitpid(pid, &status, 0) != pid) {
            return;
        }
        setenv("LOCPATH", folder_.c_str(), 1);
    }
    // The error_code form of remove_all reports failures without a filesystem exception, which
    // must not leave a destructor.
    ~CommaLocale() {
        unsetenv("LOCPATH");
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    const char* name() const { return "de_DE.UTF-8"; }

  private:
    std::string folder_;
};

// Number texts keep '.' even when the process runs in a locale whose decimal mark is ','.
TEST(Numbers, CommaLocale_TextsStayInCForm) {
    // The folder and LOCPATH must exist before setlocale looks for the name, so this object comes
    // first.
    const CommaLocale comma;
    // setlocale returns a pointer to storage that a later call may overwrite, so the name is
    // copied before the locale changes.
    const std::string saved = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, comma.name()), nullptr)
        << "localedef could not build de_DE (the `locales` package holds its sources)";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    PBuffer text;
    Real_To_PString_Digits(text.bytes, 1234.5, 2);
    const std::string written = text.text();
    PBuffer parse("7.25");
    const double read = PString_To_Real(parse.bytes);
    // Both results are held in variables, so the process gets its old locale back before they are
    // compared.
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(written, "1234.50");
    EXPECT_EQ(read, 7.25);
}

// The last argument of Clamp_Double scales both limits, and 0 leaves them unscaled. With 1 to 3
// and scale 2 the range is 2 to 6, so 7 becomes 6 and 1 becomes 2.
TEST(Numbers, ClampsAndRounding) {
    EXPECT_EQ(Clamp_Short(5, 0, 3), 3);
    EXPECT_EQ(Clamp_Short(-5, 0, 3), 0);
    EXPECT_EQ(Clamp_Short(2, 0, 3), 2);
    EXPECT_EQ(Clamp_Double(5.0, 0.0, 3.0, 0.0), 3.0);
    EXPECT_EQ(Clamp_Double(5.0, 0.0, 3.0, 2.0), 5.0);  // limits scaled to 0..6
    EXPECT_EQ(Clamp_Double(7.0, 1.0, 3.0, 2.0), 6.0);
    EXPECT_EQ(Clamp_Double(1.0, 1.0, 3.0, 2.0), 2.0);

    // Halves round away from zero, so 2.5 gives 3 and -2.5 gives -3. Values outside i32 stop at
    // its limits, and NaN gives 0; casting either directly would be undefined.
    const std::pair<double, i32> rounding[] = {
        {2.5, 3},     {-2.5, -3},    {2.4999, 2},          {-0.4, 0},         {0.5, 1},
        {1e20, kMax}, {-1e20, kMin}, {2147483646.6, kMax}, {std::nan(""), 0},
    };
    for (const auto& [value, expected] : rounding) {
        EXPECT_EQ(Round_Double(value), expected) << value;
    }
}

}  // namespace
