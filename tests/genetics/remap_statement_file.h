// Reading the file of stated remap figures: one statement per line, "<kind> <field> | <field> ...",
// each field checked against what its kind expects before any table is looked at.
#pragma once

#include <istream>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace remap_test {

// What a field of a statement holds.
enum class Field {
    Id,                 // one id: "860"
    Run,                // one run of ids: "2581-2583" or "572"
    Ids,                // runs of ids: "1059 1077-1079"
    Count,              // a number of 0 or more
    Count_Or_None,      // a count, or "-" where not stated
    Indices,            // palette indices, perhaps none: "7 9 15"
    Index_Set,          // indices where "-88" takes 88 out again, or "-" where not stated
    Groups,             // groups of indices split by ";": "6 246; 8 44"
    Id_Groups_Or_None,  // groups of ids split by ";", or "-" for none
    Pairs,              // "index>new" pairs, perhaps none: "29>249 63>248"
    Pair,               // one pair; "index>-" where the index is not listed
    Tone_Uses,          // "new:sources" counts, perhaps none: "143:12 101:7"
    Grouped,            // new indices and their sources: "23 <- 2; 17 <- 8 10"
    Targets,            // new indices, "-" for an index not listed: "193 - 115"
    Four_Targets,       // exactly four new indices
    Four_Tones,         // four new indices, each perhaps "-" (not stated) or "*" (not named)
    Span,               // "low-high"
    Span_Or_None,       // a span, or "-" where not stated
    Name,               // a name of words: "third quarter"
};

// One line of the file. A line that does not read as its kind says so in `error`.
struct Statement {
    std::string file;
    int line = 0;
    std::string kind;
    std::vector<std::string> fields;  // as written, with every $name replaced
    std::string text;                 // the line as written
    std::string error;
};

// The fields that each kind of statement takes, by kind.
using Statement_Kinds = std::map<std::string, std::vector<Field>>;

// Reads every statement of `in`. Blank lines and lines starting with "#" are skipped;
// "let <name> = <text>" makes $<name> stand for <text> on the lines below. A line that cannot be
// read comes back as a statement carrying its error, so that it is never passed over.
std::vector<Statement> read_statements(std::istream& in, const std::string& file,
                                       const Statement_Kinds& kinds);

// The same from the file at `path`; a file that cannot be read, or holds no statement, gives one
// statement with the error.
std::vector<Statement> read_statement_file(const std::string& path, const Statement_Kinds& kinds);

// A statement in GoogleTest's messages: its place and text.
void PrintTo(const Statement& statement, std::ostream* out);

// A name for the statement's test case: its kind, its first field and its line
// ("shared_pairs_2581_2583_line12").
std::string case_name(const Statement& statement);

}  // namespace remap_test
