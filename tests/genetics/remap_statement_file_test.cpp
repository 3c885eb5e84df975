// Reading the file of stated remap figures: statements with their places and names, and every
// malformed line reported where it stands rather than passed over.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/genetics/remap_statement_file.h"

namespace remap_statement_file_check {
namespace {

using namespace remap_test;

// Runs short texts through the statement reader and compares what comes back: places, fields,
// errors and case names. The kinds below are the tests' own and give the reader its field shapes,
// so a kind may take other fields here than in the real checks; sources takes two. Good lines,
// malformed lines and unusable files are tested apart, and the last two must still yield a
// statement with an error, so that a failing case can be made from it.
const Statement_Kinds kFileKinds = {
    {"pair", {Field::Id, Field::Pair}},
    {"shared-pairs", {Field::Run, Field::Pairs}},
    {"sources", {Field::Run, Field::Index_Set}},
    {"agree", {Field::Id, Field::Count_Or_None}},
    {"decade", {Field::Span, Field::Id_Groups_Or_None}},
    {"tone-sources", {Field::Id, Field::Grouped}},
    {"body-tones", {Field::Four_Tones}},
    {"lists-only", {Field::Name, Field::Ids}},
};

TEST(RemapStatementFile, ReadsEachLineWithItsPlaceFieldsAndName) {
    // The let text is put in the middle of a field, the pair line has spaces at both ends to be
    // trimmed, and the last line has a first field of two words after its kind.
    std::istringstream in(
        "# a comment\n"
        "\n"
        "let greys = 57>249 65>249\n"
        "shared-pairs 2020-2022 | $greys 1>2\n"
        "  pair 860 | 255>-  \n"
        "sources 10-19 | -\n"
        "lists-only third quarter | 1-3 6\n");
    const auto s = read_statements(in, "figures.txt", kFileKinds);
    // This stops the test on a wrong count, since the loop below uses the same index for the four
    // expected entries.
    ASSERT_EQ(s.size(), 4u);
    const struct {
        int line;
        const char* kind;
        std::vector<std::string> fields;
        const char* name;
    } expected[] = {
        {4, "shared-pairs", {"2020-2022", "57>249 65>249 1>2"}, "shared_pairs_2020_2022_line4"},
        {5, "pair", {"860", "255>-"}, "pair_860_line5"},
        {6, "sources", {"10-19", "-"}, "sources_10_19_line6"},
        {7, "lists-only", {"third quarter", "1-3 6"}, "lists_only_third_quarter_line7"},
    };
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].error, "") << i;
        EXPECT_EQ(s[i].file, "figures.txt") << i;
        EXPECT_EQ(s[i].line, expected[i].line) << i;
        EXPECT_EQ(s[i].kind, expected[i].kind) << i;
        EXPECT_EQ(s[i].fields, expected[i].fields) << i;
        EXPECT_EQ(case_name(s[i]), expected[i].name) << i;
    }
}

// Each malformed text stands after a comment line and before a good statement: it comes back as a
// statement carrying its error at its own line, and reading goes on after it.
TEST(RemapStatementFile, MalformedLinesComeBackWithTheirPlaceAndError) {
    // The error is a part of the message to look for; where it is just "field 2", the rest of the
    // wording is left open. "86O" ends in a letter, 256 is one above the highest index, and an
    // empty field is not the same as "-".
    const struct {
        const char* text;
        int line;
        const char* error;
    } cases[] = {
        {"colours 1 | 2", 2, "unknown kind of statement \"colours\""},
        {"pair 860", 2, "pair takes 2 fields split by |, not 1"},
        {"pair 860 | 255>220 | 1", 2, "pair takes 2 fields split by |, not 3"},
        {"pair 86O | 255>220", 2, "field 1 \"86O\" is not an id"},
        {"pair 860 | 255>x", 2, "field 2 \"255>x\" is not one pair index>new"},
        {"pair 860 | 256>220", 2, "field 2 \"256>220\" is not one pair index>new"},
        {"pair 860 | 255>220 1>2", 2, "field 2"},
        {"shared-pairs 19-10 | 1>2", 2, "field 1 \"19-10\" is not one run of ids"},
        {"shared-pairs 10-19 | 1>2 3", 2, "field 2 \"1>2 3\" is not pairs index>new"},
        {"sources 10-19 | 1 2 x", 2, "field 2"},
        {"sources 10-19 |", 2, "field 2"},
        {"agree 1 | many", 2, "field 2 \"many\" is not a count or -"},
        {"decade 8- | -", 2, "field 1"},
        {"decade 8-254 | 1 2;", 2, "field 2"},
        {"tone-sources 1 | 23 2", 2, "field 2"},
        {"body-tones 1 2 3", 2, "field 1"},
        {"body-tones 1 2 3 x", 2, "field 1"},
        {"lists-only third quarter |", 2, "field 2"},
        {"lists-only 3rd | 1-3", 2, "field 1"},
        {"shared-pairs 10 | $nowhere", 2, "unknown name $nowhere"},
        {"let = 1 2", 2, "expected let <name> = <text>"},
        {"let greys =", 2, "expected let <name> = <text>"},
        {"let Greys = 1", 2, "expected let <name> = <text>"},
        {"let greys = 1\nlet greys = 2", 3, "$greys is already named"},
    };
    for (const auto& c : cases) {
        std::istringstream in(std::string("# figures\n") + c.text + "\npair 860 | 255>220\n");
        const auto s = read_statements(in, "figures.txt", kFileKinds);
        // One statement for the error and one for the good line; a let that reads well adds none.
        ASSERT_EQ(s.size(), 2u) << c.text;
        EXPECT_EQ(s[0].line, c.line) << c.text;
        EXPECT_NE(s[0].error.find(c.error), std::string::npos) << c.text << ": " << s[0].error;
        // The name of a malformed line leaves out its kind and first field, which may not be
        // readable.
        EXPECT_EQ(case_name(s[0]), "malformed_line" + std::to_string(c.line)) << c.text;
        EXPECT_EQ(s[1].error, "") << c.text;
        EXPECT_EQ(s[1].line, c.line + 1) << c.text;
    }
}

TEST(RemapStatementFile, AMissingOrEmptyFileIsOneFailingStatement) {
    const std::string empty = ::testing::TempDir() + "remap_statements_empty.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read.
    std::ofstream(empty) << "# nothing stated\n\n";
    for (const std::string& path : {std::string("/nonexistent/remap_statements.txt"), empty}) {
        const auto s = read_statement_file(path, kFileKinds);
        ASSERT_EQ(s.size(), 1u) << path;
        EXPECT_EQ(s[0].file, path);
        EXPECT_NE(s[0].error, "") << path;
        // This name has no line number, since the error belongs to the file as a whole.
        EXPECT_EQ(case_name(s[0]), "unreadable_file") << path;
    }
}

}  // namespace
}  // namespace remap_statement_file_check
