// Spawnel.so as a set-up program drives it: result codes, the fish files it writes read back
// through the record layouts, seeded golden values and the Save As paths.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <set>

#include "model/disk/fish_records.h"
#include "model/disk/genes_record.h"
#include "model/disk/layout_io.h"
#include "model/files/install_folder.h"
#include "platform/clock.h"
#include "platform/cp932.h"
#include "platform/dialogs.h"
#include "platform/file.h"
#include "platform/module.h"
#include "platform/settings.h"
#include "tests/platform/fake_portal.h"
#include "tests/upgrade/upgrade_fixture.h"
#include "toolbox/memory.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/contentgen/content_source.h"
#include "tools/contentgen/fish_type_files.h"
#include "tools/rez/rez_lib.h"

using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Destroy_Memory_Pool;
using toolbox::Four_CC;
using toolbox::Get_Cur_File_Res;
using toolbox::Get_Handle_Size;
using toolbox::Init_Res_Manager;
using toolbox::Is_Picture_Res_Type;
using toolbox::List_Res_Entries;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Release_Res;
using toolbox::Res_Type;

namespace {

namespace fs = std::filesystem;
using Generate_Fn = int32_t(const char*, const char*, const char*, const char*, const char*,
                            const char*);
using Copy_Fn = int32_t(const char*, const char*, const char*, const char*, const char*,
                        const char*);

// A resource of a fish file read back.
struct Stored {
    Res_Type type;
    u16 id;
    // Left empty for pictures, of which the tests compare type and id alone.
    std::vector<u8> data;
};

// Opens the library afresh for each test and calls it through its exported functions, with a fixed
// clock and scripted dialog answers. What the calls write is then read back in the test's own
// process through the resource manager.
class Spawnel : public upgrade_test::InstallationTest {
  protected:
    void SetUp() override {
        InstallationTest::SetUp();
        library_ = plat::Module::open(SPAWNEL_LIBRARY);
        ASSERT_TRUE(library_.is_open()) << library_.error();
        generate_ = library_.function<Generate_Fn>("Generate_Fish_Entry_Point");
        copy_ = library_.function<Copy_Fn>("File_Copy_Entry_Point");
        japanese_ = library_.function<int32_t(int32_t)>("Is_Japanese_Operating_System");
        // A name the library does not export gives a null pointer, so the test stops here rather
        // than at its first call.
        ASSERT_TRUE(generate_ && copy_ && japanese_);
        // The generator takes its seed from the clock, so this fixed time fixes every draw of a
        // run.
        clock_.set_local(plat::LocalTime{2026, 100, 4, 11, 10, 20, 30});
        plat::set_clock_source(&clock_);
        plat::set_dialog_hook(nullptr);
        // The scripted answers and the count of dialogs outlive a test, so both are reset for the
        // next one.
        plat::scripted_dialogs().save_answers.clear();
        plat::scripted_dialogs().asked = 0;
        Init_Res_Manager();
    }
    void TearDown() override {
        // Undoes the set-up from the inside out: the resource manager goes before the memory pool
        // that serves its handles, the clock source is withdrawn while the clock still exists, and
        // the library closes after the last use of its functions.
        Close_Res_Manager();
        Destroy_Memory_Pool();
        plat::set_clock_source(nullptr);
        library_.close();
        InstallationTest::TearDown();
    }

    // The fish-type file of `species` as the content generator makes it, changed by `edit`.
    std::string fish_type(int species,
                          const std::function<void(std::vector<rez::Entry>&)>& edit = {}) {
        // Loaded once for the whole test program, since loading the content again for each file
        // would give the same result.
        static const contentgen::Content content = contentgen::load_content(LUMARIND_CONTENT_DIR);
        auto f = contentgen::fish_type_file(content, species, contentgen::Edition::kJapanese);
        if (!f) {
            ADD_FAILURE() << "no fish type " << species;
            return {};
        }
        // An empty function means no change. The entries are edited before the file is built, so a
        // test can remove, cut or renumber resources.
        if (edit) edit(f->entries);
        // The path depends on the species and not on the edit: a second call for the same species
        // replaces the first file, so each file must be used before the next one is made.
        const std::string path = (source_ / f->path).string();
        std::string error;
        EXPECT_TRUE(rez::build_file(f->entries, path, error)) << error;
        return path;
    }

    int32_t generate(const std::string& source, const std::string& name, const char* count,
                     const char* full_path = "TRUE", const char* save_as = "FALSE") {
        // The library takes its arguments as text, the count too, and in another order than this
        // helper: the count comes last, after the two "TRUE" or "FALSE" switches.
        return generate_(source.c_str(), name.c_str(), full_path, "", save_as, count);
    }

    // Every resource of a fish file.
    std::vector<Stored> read_back(const std::string& path) {
        std::vector<Stored> out;
        const i16 file = Open_Res_File(path);
        EXPECT_GE(file, 0) << path;
        // Without an open file the lookups below would search whatever file is current.
        if (file < 0) return out;
        for (const auto& e : List_Res_Entries(file)) {
            Mem_Handle h = Get_Cur_File_Res(e.type, e.id);
            EXPECT_NE(h, nullptr);
            if (h == nullptr) continue;
            const bool picture = Is_Picture_Res_Type(e.type);
            // The bytes are copied out here, as the handle is released right after.
            out.push_back(
                {e.type, e.id,
                 picture ? std::vector<u8>{} : std::vector<u8>(*h, *h + Get_Handle_Size(h))});
            Release_Res(h);
        }
        Close_Res_File(file);
        return out;
    }

    // Picks one type and keys it by id, so iteration goes by rising id. Should a type hold the
    // same id twice, the later resource wins.
    static std::map<u16, std::vector<u8>> of_type(const std::vector<Stored>& all,
                                                  std::string_view type) {
        std::map<u16, std::vector<u8>> out;
        for (const Stored& s : all) {
            // A resource type packs its four letters with the first in the highest byte.
            const char code[4] = {static_cast<char>(s.type >> 24), static_cast<char>(s.type >> 16),
                                  static_cast<char>(s.type >> 8), static_cast<char>(s.type)};
            if (std::string_view(code, 4) == type) out[s.id] = s.data;
        }
        return out;
    }

    plat::ManualClock clock_;
    plat::Module library_;
    // Points into the loaded library and is valid while library_ stays open, as are the two
    // pointers below.
    Generate_Fn* generate_ = nullptr;
    Copy_Fn* copy_ = nullptr;
    int32_t (*japanese_)(int32_t) = nullptr;
};

TEST_F(Spawnel, GeneratedFishFileReadsBackThroughTheRecordLayouts) {
    const std::string source = fish_type(3200);
    const std::string out = (root_ / "guppies.fsh").string();
    ASSERT_EQ(generate(source, out, "5"), 1);
    const auto all = read_back(out);
    // The three records of one fish share an id across these types, which lets the loop below look
    // up history and genes by the id of the individual record.
    const auto fish = of_type(all, "FshI");
    const auto history = of_type(all, "FshH");
    const auto genes = of_type(all, "FsI2");
    ASSERT_EQ(fish.size(), 5u);
    EXPECT_EQ(history.size(), 5u);
    EXPECT_EQ(genes.size(), 5u);
    EXPECT_EQ(of_type(all, "LMCh").at(128), (std::vector<u8>{0x3E, 0x14}));
    // These kinds of resource are carried over from the fish-type file, while the ones in the next
    // loop are left behind: trait ranges, name lists and gene weights feed the generation and have
    // no place in the result.
    for (const char* kept : {"FsTI", "FsTH", "PrF#", "SuS#", "FsT2", "FiVe", "AMV#", "BMV#", "ELRA",
                             "ELRB", "FADP", "FBDP", "EGDP", "EGPC"})
        EXPECT_FALSE(of_type(all, kept).empty()) << kept;
    for (const char* stays : {"STR ", "FTRg", "STR#", "Gene"})
        EXPECT_TRUE(of_type(all, stays).empty()) << stays;

    // The content holds names as UTF-8 and the fish files as code page 932, so the names are
    // converted before they are compared.
    std::set<std::string> male_names, female_names;
    const contentgen::Content content = contentgen::load_content(LUMARIND_CONTENT_DIR);
    const auto& names = content.fish_types.at("names");
    for (const auto& n : names.at("male").at("ja"))
        male_names.insert(*plat::utf8_to_cp932(n.get<std::string>()));
    for (const auto& n : names.at("female").at("ja"))
        female_names.insert(*plat::utf8_to_cp932(n.get<std::string>()));
    for (const auto& [id, bytes] : fish) {
        SCOPED_TRACE(id);
        EXPECT_GE(id, 1280);
        const auto f = disk::unpack<disk::Fish_Info_Record>(bytes);
        ASSERT_TRUE(f);
        EXPECT_EQ(f->species_name.view(), "Guppy");
        const auto h = disk::unpack<disk::Fish_Header_Record>(history.at(id));
        ASSERT_TRUE(h);
        // A fish's name must come from the list of its own sex, which ties the history record to
        // the sex in the individual record.
        EXPECT_TRUE((f->sex == 'M' ? male_names : female_names).count(std::string(h->name.view())));
        EXPECT_EQ(h->birthPlace.view(), *plat::utf8_to_cp932("トリニダードのブリーダー"));
        const auto g = disk::unpack<disk::Genes_Record>(genes.at(id));
        ASSERT_TRUE(g);
        // The check value is worked out again from the stored genes, so a gene altered on the way
        // to the file would show.
        EXPECT_EQ(g->check, disk::Genes_Check_Value(g->genes));
        // Species 3200 takes its sex from the genes: choices 0-3 at locus 0 are male.
        EXPECT_EQ(f->sex, g->genes[7] >= 3 ? 'M' : 'F');
        EXPECT_TRUE(f->name.size() >= 1 && f->name.size() <= 32);
        // 65 to 122 runs from 'A' to 'z' in ASCII and takes in the six signs between 'Z' and 'a',
        // such as '[' and ']'.
        for (char c : f->name.view()) EXPECT_TRUE(c >= 65 && c <= 122);
        // -1 stands for none: the fish is not sick, carries no egg and has no mate.
        EXPECT_EQ(f->condition.sickness_id, -1);
        EXPECT_EQ(f->carried_egg_id, -1);
        EXPECT_EQ(f->mate_id, -1);
        EXPECT_EQ(f->mother.name.view(), "none");
        EXPECT_EQ(f->father.name.view(), "none");
        EXPECT_EQ(f->birth_time + f->age * 60, f->own_id);
        EXPECT_TRUE(f->condition.health >= 80 && f->condition.health <= 100);
        EXPECT_EQ(f->inherited[5], f->condition.inertia);
    }
}

TEST_F(Spawnel, SeededGenerationGivesTheSameFishEveryTime) {
    const std::string source = fish_type(200);
    const std::string a = (root_ / "a.fsh").string(), b = (root_ / "b.fsh").string();
    ASSERT_EQ(generate(source, a, "3"), 1);
    ASSERT_EQ(generate(source, b, "3"), 1);  // the same second: the same draws
    const auto fa = of_type(read_back(a), "FshI");
    const auto fb = of_type(read_back(b), "FshI");
    ASSERT_EQ(fa.size(), 3u);
    // Compares ids as well as bytes, so the ids too must follow from the clock.
    EXPECT_EQ(fa, fb);
    // Golden values of the first fish for this clock (seed = its low 16 bits).
    const auto f = disk::unpack<disk::Fish_Info_Record>(fa.begin()->second);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->sex, 'M');
    // The age is turned from minutes into days. A draw added, dropped or moved in the generator
    // shifts all that follow it, so these values guard the order of the draws as well as their
    // ranges.
    EXPECT_EQ(std::vector<i32>({static_cast<i32>(f->age / 1440), f->condition.health,
                                f->condition.inertia, f->condition.vigour, f->condition.courage,
                                f->inherited[0], f->inherited[4]}),
              std::vector<i32>({589, 93, 33, 64, 68, 91, 66}));
    EXPECT_EQ(f->name.view(), "glk]xEoQdRtkvo[[sC");
}

// The fish of a run, in the order made (their ids rise), are males for the first half of the
// count and females after; count 21 makes 20 fish and splits them at 10.
TEST_F(Spawnel, RunsOfEachCountSplitTheSexesAtHalfTheCount) {
    const struct {
        const char* count;
        std::string expected;
    } cases[] = {{"2", "MF"}, {"3", "MFF"}, {"5", "MMFFF"}, {"21", "MMMMMMMMMMFFFFFFFFFF"}};
    // Count 21 also copies the egg's records, which the species' file is given here.
    const std::string source = fish_type(3600, [](std::vector<rez::Entry>& entries) {
        // The egg's picture resource needs real picture data, so the bytes of a picture already in
        // the file are borrowed for it. The two other egg records are 64 zero bytes, as the run
        // has to copy them and not to understand them.
        std::vector<u8> picture;
        for (const auto& e : entries) {
            if (e.type == Four_CC("FADP")) picture = e.data;
        }
        for (const Res_Type type : {Four_CC("EggI"), Four_CC("EggH"), Four_CC("EGPP")}) {
            rez::Entry e;
            e.type = type;
            e.id = 3600;
            e.data = type == Four_CC("EGPP") ? picture : std::vector<u8>(64, 0);
            entries.push_back(std::move(e));
        }
    });
    for (const auto& c : cases) {
        const std::string out = (root_ / (std::string("count") + c.count + ".fsh")).string();
        ASSERT_EQ(generate(source, out, c.count), 1) << c.count;
        std::string sexes;
        // The map goes by rising id, which is the order the fish were made in.
        for (const auto& [id, bytes] : of_type(read_back(out), "FshI")) {
            const auto f = disk::unpack<disk::Fish_Info_Record>(bytes);
            ASSERT_TRUE(f);
            sexes += static_cast<char>(f->sex);
        }
        EXPECT_EQ(sexes, c.expected) << "count " << c.count;
    }
}

// Runs the generator over good and spoilt input. By the rows, 1 is success, 2 a destination that
// cannot be used, 3 a missing fish-type file, 6 a record that is missing or unusable, and 8 a
// count outside 2 to 21.
TEST_F(Spawnel, ResultCodesAsATable) {
    const std::string good = fish_type(200);
    const std::string no_header = fish_type(400, [](auto& entries) {
        std::erase_if(entries, [](const rez::Entry& e) { return e.type == Four_CC("FsTH"); });
    });
    const std::string no_names = fish_type(600, [](auto& entries) {
        for (auto& e : entries) {
            // A name list starts with its count, low byte first, so two zero bytes are a list
            // without names.
            if (e.type == Four_CC("STR#") && e.id == 601) e.data = {0, 0};
        }
    });
    const std::string too_many_names = fish_type(800, [](auto& entries) {
        for (auto& e : entries) {
            if (e.type != Four_CC("STR#") || e.id != 800) continue;
            // 101 names, one more than the 100 places in which used names are marked. Each name is
            // a length byte of 1 and the letter A.
            e.data = {101, 0};
            for (int i = 0; i < 101; ++i) e.data.insert(e.data.end(), {1, 'A'});
        }
    });
    const std::string bad_genes = fish_type(3600, [](auto& entries) {
        for (auto& e : entries) {
            if (e.type == Four_CC("Gene")) e.data[0] = e.data[1] = 0xFF;  // a negative weight
        }
    });
    const std::string short_traits = fish_type(1000, [](auto& entries) {
        for (auto& e : entries) {
            // 19 bytes hold nine whole 16-bit values, one fewer than five pairs of bounds need.
            if (e.type == Four_CC("FTRg")) e.data.resize(19);
        }
    });
    const std::string out = (root_ / "out.fsh").string();
    // The count is read as a number with leading space and sign allowed, so " +7" is 7, while
    // "abc" and "" give no usable count. 65538 would become 2 if cut to 16 bits, and must be
    // refused all the same.
    const struct {
        std::string source, dest;
        const char* count;
        int32_t expected;
    } cases[] = {
        {good, out, "2", 1},
        {good, out, "20", 1},
        {good, out, " +7", 1},
        {good, out, "1", 8},
        {good, out, "22", 8},
        {good, out, "0", 8},
        {good, out, "-5", 8},
        {good, out, "abc", 8},
        {good, out, "", 8},
        {good, out, "65538", 8},
        {good, out, "21", 6},  // no egg records to copy
        {(root_ / "none.fty").string(), out, "5", 3},
        {good, (root_ / "no-folder" / "x.fsh").string(), "5", 2},
        {good, good, "5", 2},  // the fish-type file itself
        {good, std::string(300, 'x'), "5", 2},
        {no_header, out, "5", 6},
        {no_names, out, "5", 6},
        {too_many_names, out, "5", 6},
        {bad_genes, out, "5", 6},
        {short_traits, out, "5", 6},
    };
    const auto source_bytes = contents(good);
    for (const auto& c : cases) {
        // Clears what the row before wrote, so that the existence check below speaks of this run
        // alone.
        fs::remove(out);
        EXPECT_EQ(generate(c.source, c.dest, c.count), c.expected)
            << fs::path(c.source).filename() << " -> " << fs::path(c.dest).filename() << " "
            << c.count;
        EXPECT_EQ(fs::exists(out), c.expected == 1 && c.dest == out);
        // The fish-type file must stay as it was after every row, above all the one that names it
        // as its own destination.
        EXPECT_EQ(contents(good), source_bytes);
    }
}

// A destination path of up to 255 bytes is written; a longer one is refused before anything is
// made.
TEST_F(Spawnel, DestinationPathUpToTheLengthLimit) {
    const std::string good = fish_type(200);
    const std::string folder = root_.string() + "/";
    // Keeps the unsigned subtraction below from wrapping and leaves room for a file name.
    ASSERT_LT(folder.size(), 200u);
    for (const auto& [length, expected] : {std::pair{255u, 1}, std::pair{256u, 2}}) {
        // Fills the name up to the exact length. With a folder of 40 bytes and a length of 255
        // that is 211 letters and the 4 of ".fsh".
        const std::string dest = folder + std::string(length - folder.size() - 4, 'n') + ".fsh";
        ASSERT_EQ(dest.size(), length);
        EXPECT_EQ(generate(good, dest, "2"), expected) << length;
        EXPECT_EQ(fs::exists(dest), expected == 1) << length;
    }
}

// The names in a folder.
std::set<std::string> folder_names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
    return names;
}

// A run that fails, or is killed at any of its writes, leaves the fish file that was there byte
// for byte; a killed run leaves at most work files of its own, which the next run there removes.
TEST_F(Spawnel, FailedOrKilledRunLeavesTheFishFileThatWasThere) {
    const std::string good = fish_type(200);
    const fs::path folder = root_ / "fish";
    fs::create_directories(folder);
    const std::string out = (folder / "out.fsh").string();
    ASSERT_EQ(generate(good, out, "3"), 1);
    const auto before = contents(out);
    const std::set<std::string> only_the_file = {"out.fsh"};

    EXPECT_EQ(generate(good, out, "21"), 6);  // no egg records to copy
    plat::FileFaults full;
    // Every write fails from the first one on.
    full.disk_full_from = 0;
    plat::set_file_faults(full);
    EXPECT_NE(generate(good, out, "5"), 1);
    // The faults stay set until cleared, and would spoil the runs that follow.
    plat::clear_file_faults();
    EXPECT_EQ(contents(out), before);
    EXPECT_EQ(folder_names(folder), only_the_file);

    int kills = 0;
    // Each round forks a child that is ended one write later than the child before. The loop stops
    // when a child gets through all its writes, so every write of a run is tried as the point of
    // death without knowing their number.
    for (int64_t at = 0;; ++at) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Set in the child alone: after the fork the parent has its own copy of the fault
            // settings and keeps writing normally.
            plat::FileFaults faults;
            faults.end_process_at_write = at;
            plat::set_file_faults(faults);
            // _exit leaves at once, so the child neither runs the rest of the tests nor flushes
            // output buffers it shares with the parent.
            _exit(generate(good, out, "4") == 1 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 0) break;  // the run made all its writes
        // The fault ends the process with this exit status. A child that came to its end but
        // failed to generate returns 1 and is caught here.
        ASSERT_EQ(WEXITSTATUS(status), 137) << "write " << at;
        ++kills;
        EXPECT_EQ(contents(out), before) << "killed at write " << at;
        for (const std::string& name : folder_names(folder)) {
            EXPECT_TRUE(name == "out.fsh" || (name.starts_with("~LM") && name.ends_with(".tmp")))
                << name << " after a kill at write " << at;
        }
    }
    // Guards against a fault that does not strike: with no kills the checks in the loop would not
    // have run even once.
    EXPECT_GT(kills, 10);
    EXPECT_NE(contents(out), before);  // the last run replaced it
    // The complete last run also cleared away the work files left by the killed ones.
    EXPECT_EQ(folder_names(folder), only_the_file);
    EXPECT_EQ(of_type(read_back(out), "FshI").size(), 4u);
}

// The ids of one type in a fish file.
std::set<u16> ids_of(const std::vector<Stored>& all, Res_Type type) {
    std::set<u16> ids;
    for (const Stored& s : all) {
        if (s.type == type) ids.insert(s.id);
    }
    return ids;
}

// Both ends belong to the range, and a last below the first gives an empty set.
std::set<u16> id_range(int first, int last) {
    std::set<u16> ids;
    for (int id = first; id <= last; ++id) ids.insert(static_cast<u16>(id));
    return ids;
}

TEST_F(Spawnel, EggPicturesFollowTheStageTableOrFallBackToOne) {
    const Res_Type egpc = Four_CC("EGPC");
    const struct {
        const char* what;
        int species;
        std::function<void(std::vector<rez::Entry>&)> edit;
        int32_t expected;
        std::set<u16> pictures;
    } cases[] = {
        {"stage table and three pictures", 600, {}, 1, {600, 601, 602}},
        {"pictures s and s+5: the count is 2, so s and s+1 are asked for",
         600,
         [&](auto& entries) {
             // Leaves 600 and 605. Two pictures make the count 2, so 600 and 601 are asked for:
             // 601 is skipped as missing and 605 is not reached, which leaves {600}.
             std::erase_if(entries,
                           [&](const rez::Entry& e) { return e.type == egpc && e.id == 601; });
             for (auto& e : entries) {
                 if (e.type == egpc && e.id == 602) e.id = 605;
             }
         },
         1,
         {600}},
        {"pictures s, s+1 and s+3: s+3 lies beyond the count",
         600,
         [&](auto& entries) {
             // Three pictures remain, 600, 601 and 603, so 600 to 602 are asked for and 602 is the
             // missing one.
             for (auto& e : entries) {
                 if (e.type == egpc && e.id == 602) e.id = 603;
             }
         },
         1,
         {600, 601}},
        {"no stage table: the one picture s", 400, {}, 1, {400}},
        {"no stage table and no picture s",
         400,
         [&](auto& entries) {
             std::erase_if(entries, [&](const rez::Entry& e) { return e.type == egpc; });
         },
         6,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = (root_ / "eggs.fsh").string();
        // The file is built inside the loop because rows of the same species share a path, and an
        // earlier build would be overwritten by the next row's.
        ASSERT_EQ(generate(fish_type(c.species, c.edit), out, "2"), c.expected);
        // After a failed run the file of an earlier row still lies at this path, so its pictures
        // would say nothing about this row.
        if (c.expected == 1) {
            EXPECT_EQ(ids_of(read_back(out), egpc), c.pictures);
        }
    }
}

TEST_F(Spawnel, SpecialSpeciesGetTheirObjectResources) {
    constexpr int s = 10600;
    // Turns the file of species 200 into one of species 10600 by moving ids 200 to 299 up, so 201
    // becomes 10601. The Gene resource keeps its id.
    const std::string source = fish_type(200, [&](std::vector<rez::Entry>& entries) {
        std::vector<u8> picture;
        for (auto& e : entries) {
            if (e.type == Four_CC("FADP")) picture = e.data;
            if (e.type != Four_CC("Gene") && e.id >= 200 && e.id < 300)
                e.id = static_cast<u16>(e.id - 200 + s);
        }
        // Takes the data by value, so the same picture can be added many times. It is called after
        // the loop over the entries, because adding to the vector inside that loop would
        // invalidate its iterators.
        auto add = [&](const char(&type)[5], int id, std::vector<u8> data) {
            rez::Entry e;
            e.type = Four_CC(type);
            e.id = static_cast<u16>(id);
            e.data = std::move(data);
            entries.push_back(std::move(e));
        };
        add("FO_H", s, std::vector<u8>(546, 0));
        add("FO_H", s + 10, std::vector<u8>(546, 0));  // only species 10800 takes s + 10
        add("FO_I", s, std::vector<u8>(16, 0));
        for (int id = s; id <= s + 9; ++id)
            add("FOPC", id, picture);  // s + 9 lies beyond the range
        for (int id = s; id <= s + 1; ++id) add("FODP", id, picture);
        add("AMV#", s + 4, std::vector<u8>(8, 0));  // only 10400 and 11000 take s + 4
    });
    const std::string out = (root_ / "special.fsh").string();
    ASSERT_EQ(generate(source, out, "3"), 1);
    const auto all = read_back(out);
    // A single id shows that the record added at s + 10 was not taken over.
    EXPECT_EQ(ids_of(all, Four_CC("FO_H")), std::set<u16>{s});
    EXPECT_EQ(ids_of(all, Four_CC("FO_I")), std::set<u16>{s});
    EXPECT_EQ(ids_of(all, Four_CC("FOPC")), id_range(s, s + 8));
    EXPECT_EQ(ids_of(all, Four_CC("FODP")), id_range(s, s + 1));
    EXPECT_EQ(ids_of(all, Four_CC("AMV#")), id_range(s, s + 1));
    EXPECT_EQ(ids_of(all, Four_CC("ELRA")), id_range(s, s + 3));
    EXPECT_EQ(ids_of(all, Four_CC("FshI")).size(), 3u);
}

// A fish name without its folder goes into the user's own stock of items, of the edition the
// program is set to, never into the installation's folders.
TEST_F(Spawnel, DestinationFromTheItemsFolderOrSaveAs) {
    install_old_release();
    const fs::path stock = root_ / "system" / "items";
    const fs::path english_stock = root_ / "system" / "en" / "items";
    fs::create_directories(stock);
    fs::create_directories(english_stock);
    const std::string source = fish_type(200);
    EXPECT_EQ(generate(source, "neon.fsh", "2", "FALSE"), 1);
    EXPECT_TRUE(fs::exists(stock / "neon.fsh"));
    {
        // The inner block closes the settings key before the next run reads the edition from it.
        const auto key =
            plat::SettingsKey::create(plat::SettingsHive::CurrentUser, files::kProgramSettingsKey);
        ASSERT_TRUE(key && key->write_text("Edition", "en"));
    }
    EXPECT_EQ(generate(source, "tetra.fsh", "2", "FALSE"), 1);
    EXPECT_TRUE(fs::exists(english_stock / "tetra.fsh"));
    EXPECT_FALSE(fs::exists(stock / "tetra.fsh"));
    EXPECT_FALSE(fs::exists(program_ / "Items"));

    auto& dialogs = plat::scripted_dialogs();
    // An empty answer is a cancelled dialog. The count "abc" would give 8, so the 4 shows that the
    // dialog comes first.
    dialogs.save_answers = {std::nullopt};
    EXPECT_EQ(generate(source, "neon.fsh", "abc", "FALSE", "TRUE"), 4);  // before the count
    dialogs.save_answers = {(root_ / "chosen").string()};
    // The folder x does not exist. The run succeeds because the path chosen in the dialog takes
    // the place of the proposed one.
    EXPECT_EQ(generate(source, (root_ / "x" / "proposed.fsh").string(), "2", "TRUE", "TRUE"), 1);
    EXPECT_TRUE(fs::exists(root_ / "chosen.fsh"));  // the filter's extension added
    EXPECT_EQ(dialogs.asked, 2);
    // "true" is not "TRUE": no dialog.
    EXPECT_EQ(generate(source, (root_ / "plain.fsh").string(), "2", "TRUE", "true"), 1);
    EXPECT_EQ(dialogs.asked, 2);
}

TEST_F(Spawnel, FileCopyShowsTheDialogAndCopies) {
    install_old_release();
    const std::string source = fish_type(200);
    auto& dialogs = plat::scripted_dialogs();
    // The answers are used up in order, one for each dialog: a copy that works, one whose source
    // is missing, and a cancelled one.
    dialogs.save_answers = {(root_ / "copy.fty").string(), (root_ / "never").string(),
                            std::nullopt};
    EXPECT_EQ(copy_(source.c_str(), "0200-neon.fty", "", "", "", ""), 1);
    EXPECT_EQ(contents(root_ / "copy.fty"), contents(source));
    EXPECT_EQ(copy_((root_ / "missing.fsh").c_str(), "missing.fsh", "", "", "", ""), 0);
    EXPECT_EQ(dialogs.asked, 2);  // shown all the same
    // The answer lacked an extension, and .fsh is the one the proposed name would have brought.
    EXPECT_FALSE(fs::exists(root_ / "never.fsh"));
    EXPECT_EQ(copy_(source.c_str(), "a.fsh", "", "", "", ""), 0);  // cancelled
}

// A copy removes what killed copies left in the folder it writes in and keeps what a running
// process is writing; a copy that cannot be put in place leaves nothing of its own there.
TEST_F(Spawnel, FileCopyLeavesNoWorkFileBehind) {
    install_old_release();
    const std::string source = fish_type(200);
    const fs::path folder = root_ / "copies";
    fs::create_directories(folder);
    // A child that exits at once yields a process id that belonged to a real process. Once it has
    // been waited for, no process holds that id, so a work file named after it counts as left
    // behind.
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    const std::string killed_copy = "~LMSPAWN" + std::to_string(gone) + "-1.tmp";
    // Bears the id of this test's own process, which is alive, so a copy has to leave the file in
    // place.
    const std::string running_copy = "~LMSPAWN" + std::to_string(getpid()) + "-99.tmp";
    for (const std::string& name : {killed_copy, running_copy}) {
        // The unnamed stream closes at the end of the statement, so the file is complete before
        // the copy starts.
        std::ofstream(folder / name) << "part of a copy";
    }
    auto& dialogs = plat::scripted_dialogs();
    dialogs.save_answers = {(folder / "copy.fty").string(), (folder / "shared.fty").string()};
    EXPECT_EQ(copy_(source.c_str(), "0200-neon.fty", "", "", "", ""), 1);
    EXPECT_EQ(folder_names(folder), (std::set<std::string>{"copy.fty", running_copy}));

    // A file of two names is not replaced: the copy fails and the folder is as it was.
    std::ofstream(folder / "shared.fty") << "kept";
    // Gives the file a second name in the same folder. Putting a new file in place of one name
    // would part the two, which is why the copy is refused.
    fs::create_hard_link(folder / "shared.fty", folder / "other-name.fty");
    const auto before = folder_names(folder);
    EXPECT_EQ(copy_(source.c_str(), "0200-neon.fty", "", "", "", ""), 0);
    EXPECT_EQ(folder_names(folder), before);
    // Both names still show the same content, and the next line makes sure it is not the source's.
    EXPECT_EQ(contents(folder / "shared.fty"), contents(folder / "other-name.fty"));
    EXPECT_NE(contents(folder / "shared.fty"), contents(source));
}

// Called by a program that shows no dialogs of its own, Save As is the desktop's dialog; where
// none can be shown the copy fails (0) and the generation ends as cancelled (4).
TEST_F(Spawnel, SaveAsThroughTheDesktopDialog) {
    install_old_release();
    // The dialog proposes the stock of items as its starting folder, as the request checked below
    // shows.
    fs::create_directories(root_ / "system" / "items");
    const std::string source = fish_type(200);
    std::string error;
    const auto portal = portal_test::FakePortal::start(true, error);
    ASSERT_NE(portal, nullptr) << error;
    {
        const portal_test::SessionBusAddress bus(portal->address().c_str());
        portal->answer_with((root_ / "desk.fty").string());
        EXPECT_EQ(copy_(source.c_str(), "0200-neon.fty", "", "", "", ""), 1);
        EXPECT_EQ(contents(root_ / "desk.fty"), contents(source));
        portal->answer_with((root_ / "generated.fsh").string());
        EXPECT_EQ(generate(source, "neon.fsh", "3", "FALSE", "TRUE"), 1);
        EXPECT_TRUE(fs::exists(root_ / "generated.fsh"));
        portal->answer_with(std::nullopt);
        EXPECT_EQ(generate(source, "neon.fsh", "3", "FALSE", "TRUE"), 4);
        // The requests are kept in the order they came: the copy first, then the two generations,
        // the cancelled one included.
        const auto asked = portal->requests();
        ASSERT_EQ(asked.size(), 3u);
        EXPECT_EQ(asked[0].current_name, "0200-neon.fty");
        EXPECT_EQ(asked[0].current_folder, (root_ / "system" / "items").string());
        EXPECT_EQ(asked[1].filters, std::vector<std::string>{"Fish Files (*.fsh): *.fsh"});
    }
    const portal_test::SessionBusAddress no_bus(nullptr);
    std::optional<std::string> runtime;
    if (const char* dir = std::getenv("XDG_RUNTIME_DIR")) runtime = dir;
    // A session bus can also be found through this folder, so clearing the bus address alone would
    // not take the desktop away.
    unsetenv("XDG_RUNTIME_DIR");
    testing::internal::CaptureStderr();
    EXPECT_EQ(copy_(source.c_str(), "0200-neon.fty", "", "", "", ""), 0);
    EXPECT_EQ(generate(source, "neon.fsh", "3", "FALSE", "TRUE"), 4);
    const std::string told = testing::internal::GetCapturedStderr();
    // Puts the variable back if it was set before, so later tests see the environment they started
    // with.
    if (runtime) setenv("XDG_RUNTIME_DIR", runtime->c_str(), 1);
    EXPECT_NE(told.find("no Save As dialog can be shown: there is no desktop session"),
              std::string::npos)
        << told;
}

// LC_ALL goes before LC_MESSAGES and that before LANG; the first one set and not empty decides. So
// "C" in LC_ALL hides a Japanese LANG, while empty values let it through. The language must be
// exactly "ja", alone or before the region, which "jam" is not.
TEST_F(Spawnel, JapaneseFromTheLocale) {
    const struct {
        const char* lc_all;
        const char* lc_messages;
        const char* lang;
        int32_t expected;
    } cases[] = {
        {nullptr, nullptr, "ja_JP.UTF-8", 1},
        {nullptr, nullptr, "en_US.UTF-8", 0},
        {"C", nullptr, "ja_JP.UTF-8", 0},
        {nullptr, "ja_JP.eucJP", "en_GB", 1},
        {"", "", "ja", 1},
        {nullptr, nullptr, "jam", 0},
        {nullptr, nullptr, nullptr, 0},
    };
    std::map<std::string, std::optional<std::string>> saved;
    // The values are copied as strings, since the text getenv points to may change once the
    // variables are set.
    for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG"})
        saved[v] = std::getenv(v) ? std::optional<std::string>(std::getenv(v)) : std::nullopt;
    auto set = [](const char* name, const char* value) {
        // A null value removes the variable, which differs from setting it to an empty text; the
        // table tests both.
        value ? setenv(name, value, 1) : unsetenv(name);
    };
    for (const auto& c : cases) {
        set("LC_ALL", c.lc_all);
        set("LC_MESSAGES", c.lc_messages);
        set("LANG", c.lang);
        EXPECT_EQ(japanese_(0), c.expected) << (c.lang ? c.lang : "");
    }
    // Restores all three variables, removing those that were not set at the start.
    for (const auto& [name, value] : saved) set(name.c_str(), value ? value->c_str() : nullptr);
}

}  // namespace
