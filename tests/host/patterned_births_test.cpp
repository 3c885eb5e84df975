// Colour genetics in the registered engine: a patterned guppy pair's carried brood is born while
// the tank catches up on opening; every newborn carries genes drawn from both parents, looks as
// its genes say with the installed pattern files, and the grown young show in the tank picture.
// An adult patterned male is drawn in his colour variant.
#include <filesystem>
#include <map>

#include "genetics/apply_genes.h"
#include "genetics/colour_variants.h"
#include "genetics/genes_records.h"
#include "genetics/pattern_files.h"
#include "genetics/pattern_lookup.h"
#include "model/disk/genes_record.h"
#include "model/disk/item_records.h"
#include "model/disk/layout_io.h"
#include "tests/genetics/genes_fixture.h"
#include "tests/host/engine_fixture.h"
#include "tests/host/fixed_calendar.h"
#include "tests/host/stored_tank.h"
#include "tests/host/window_picture.h"
#include "toolbox/clock.h"
#include "toolbox/draw/engine_palette.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/tank_items.h"

using lumarind_api::HOST_MSG_NAME_FISH;

using disk::Check_Genes_Record;

using namespace genetics;
using namespace toolbox;

namespace host_test {
namespace {

namespace fs = std::filesystem;

constexpr u32 kLifeSpan = 200 * 1440;
constexpr u32 kAdultAge = 100 * 1440;
constexpr i16 kGuppy = 3200;

using genetest::genes;
// Each parent is the same in both sets at every locus but the father's locus 0, so a baby's set
// A is the father's and its set B the mother's, and only its sex is left to the draws.
const disk::Genes kBob = genes({3, 2, 60, 1, 40, 10, 0}, {1, 2, 60, 1, 40, 10, 0});
const disk::Genes kAnn = genes({1, 2, 100, 2, 80, 30, 60}, {1, 2, 100, 2, 80, 30, 60});

std::vector<u8> record_bytes(const disk::Genes& g) {
    std::vector<u8> out(disk::Genes_Record::kSize);
    disk::pack_into(disk::Genes_Record{g, disk::Genes_Check_Value(g)}, std::span<u8>(out));
    return out;
}

class PatternedBirthsTest : public EngineTest {
  protected:
    // The brood's sexes are drawn from the seed the engine takes from the calendar: with it held,
    // every run sees the same brood, males and females both.
    void SetUp() override {
        plat::set_clock_source(&calendar_);
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        plat::set_clock_source(nullptr);
    }

    // Ann (500) carries clutch 600 by Bob (501), due within the day the tank was closed; the
    // young grow up within hours and the species never mates again meanwhile.
    std::string guppy_tank() {
        const std::string path = make_aquarium("guppies.lmn");
        disk::FishTypeDisk type = fixtures::hardy_fish_type(kGuppy);
        type.grow = {50, 50, 1440, 600, 10, kLifeSpan};
        type.breedAge = 30000;
        type.babyType = 2;
        type.livingChance = 50;
        type.eggOutTime = 360;
        disk::Fish_Info_Record ann = stored_fish("Ann", 'F', 1, kAdultAge);
        ann.species_name = *disk::Name256::from("Guppy");
        ann.pregnant = disk::flag_to_bool_word(1);
        ann.carried_egg_id = 600;
        disk::Fish_Info_Record bob = stored_fish("Bob", 'M', 2, kAdultAge);
        bob.species_name = *disk::Name256::from("Guppy");
        EXPECT_EQ(put_fish(path, {ann, bob}, type, "Guppy"), "");
        EXPECT_EQ(put_res(path, disk::Genes_Record::kType, 500, record_bytes(kAnn)), "");
        EXPECT_EQ(put_res(path, disk::Genes_Record::kType, 501, record_bytes(kBob)), "");

        EXPECT_EQ(put_clutches(path, {stored_clutch("Guppy", 0, 0, 41)}), "");
        std::vector<u8> clutch = record_bytes(kAnn);
        const std::vector<u8> father = record_bytes(kBob);
        clutch.insert(clutch.end(), father.begin(), father.end());
        EXPECT_EQ(put_res(path, kEggGenesType, 600, clutch), "");
        EXPECT_EQ(set_clock_and_speed(path, Get_Current_Seconds() - 86400, 1.0), "");
        return path;
    }

    // The pattern files the build made, beside the engine.
    void install_pattern_files() {
        std::vector<const char*> names(kPatternFileNames.begin(), kPatternFileNames.end());
        names.push_back(kKillifishPatternFile);
        for (const char* name : names)
            fs::copy_file(fs::path(LUMARIND_PATTERN_DIR) / name, engine_dir_ / name,
                          fs::copy_options::overwrite_existing);
    }

    // The genes records of the closed tank by fish id.
    std::map<i16, disk::Genes_Record> stored_genes(const std::string& path) {
        std::map<i16, disk::Genes_Record> out;
        Init_Res_Manager();
        const i16 file = Open_Res_File(path);
        EXPECT_GE(file, 0);
        for (i16 i = 1; i <= Count_Cur_File_Res(disk::Genes_Record::kType); ++i) {
            Mem_Handle h = Get_Cur_File_Res_By_Index(disk::Genes_Record::kType, i);
            u16 id = 0;
            Res_Type type = 0;
            u8 name[256];
            Get_Res_Info(h, &id, &type, name);
            EXPECT_EQ(Check_Genes_Record(h), 0) << id;
            if (auto r = disk::unpack<disk::Genes_Record>(std::span<const u8>(*h, 32)))
                out[static_cast<i16>(id)] = *r;
        }
        Close_Res_File(file);
        Close_Res_Manager();
        return out;
    }

    // The window's palette indices, row by row (empty until it has a picture).
    static std::vector<u8> window_pixels(plat::Window window) {
        std::vector<u8> out;
        plat::read_surface(window, [&](const plat::Surface& s, const plat::Palette&) {
            for (int y = 0; y < s.height(); ++y)
                for (int x = 0; x < s.width(); ++x) out.push_back(s.at(x, y));
        });
        return out;
    }

    FixedCalendar calendar_{{.year = 2026, .year_day = 151, .month = 6, .day = 1, .hour = 9}};
};

TEST_F(PatternedBirthsTest, NewbornsInheritBothParentsGenesAndShowTheirColourings) {
    install_pattern_files();
    ASSERT_NE(register_engine(), 0);
    const std::string path = guppy_tank();
    const auto window = static_cast<plat::Window>(aquarium_);
    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    EXPECT_TRUE(saw(HOST_MSG_NAME_FISH, 0));
    // The tank with its grown young, once the window has its paint (late on a loaded machine).
    EXPECT_TRUE(window_host_->pump_until(
        [&] { return window_picture(window, "engine_patterned_births").colours > 5; },
        test_support::kEventLimit));
    unregister_engine();

    const auto stored = stored_genes(path);
    ASSERT_GT(stored.size(), 2u) << "no newborn has genes";
    int males = 0, females = 0;
    for (const auto& [id, record] : stored) {
        if (id == 500 || id == 501) continue;
        const disk::Genes& g = record.genes;
        // Set A from the father, set B from the mother; locus 0 either of his alleles.
        EXPECT_TRUE(g[0] == 3 || g[0] == 1) << id;
        EXPECT_EQ(g[7], 1) << id;
        for (size_t locus = 1; locus < 7; ++locus) {
            EXPECT_EQ(g[locus], kBob[locus]) << id << " locus " << locus;
            EXPECT_EQ(g[locus + 7], kAnn[locus + 7]) << id << " locus " << locus;
        }
        Phenotype p;
        Genes_To_Phenotype(g, p);
        const auto fish = read_fish(path, id);
        ASSERT_TRUE(fish) << id;
        EXPECT_EQ(fish->sex, Sex_From_Phenotype(p)) << id;
        // The colouring that the genes give: a male of code 12,201 (set 1, variant 2025), a
        // female of the female range (set 36, none).
        u16 set = 0, variant = 0;
        Lookup_Phenotype_Code(*Pattern_Code_Of(p, fish->sex), set, variant);
        if (fish->sex == 'M') {
            ++males;
            EXPECT_EQ(*Pattern_Code_Of(p, 'M'), 12'201u);
            EXPECT_EQ(set, 1);
            EXPECT_EQ(variant, 2025);
        } else {
            ++females;
            EXPECT_EQ(set, 36);
            EXPECT_EQ(variant, kNoColourVariant);
        }
    }
    EXPECT_GT(males, 0);
    EXPECT_GT(females, 0);
}

// The male's pixels are those where his tank's picture differs from an empty tank's (the same
// backdrop). Each must be a colour his variant's table gives in the engine's colour order; his
// sprites' own colours include some that the table never gives.
TEST_F(PatternedBirthsTest, AnAdultPatternedMaleIsDrawnInHisColourVariant) {
    const disk::Genes male_genes = genes({3, 2, 60, 1, 40, 10, 0}, {1, 2, 100, 2, 80, 30, 60});
    Phenotype p;
    Genes_To_Phenotype(male_genes, p);
    ASSERT_EQ(Sex_From_Phenotype(p), 'M');
    u16 set = 0, variant = 0;
    Lookup_Phenotype_Code(*Pattern_Code_Of(p, 'M'), set, variant);
    ASSERT_EQ(variant, 2025);

    install_pattern_files();
    ASSERT_NE(register_engine(), 0);
    const auto window = static_cast<plat::Window>(aquarium_);
    const std::string empty = make_aquarium("empty.lmn");
    const std::string path = make_aquarium("male.lmn");
    disk::FishTypeDisk type = fixtures::hardy_fish_type(kGuppy);
    type.grow = {50, 50, 1440, 600, 10, kLifeSpan};
    disk::Fish_Info_Record bob = stored_fish("Bob", 'M', 2, kAdultAge);
    bob.species_name = *disk::Name256::from("Guppy");
    ASSERT_EQ(put_fish(path, {bob}, type, "Guppy"), "");
    ASSERT_EQ(put_res(path, disk::Genes_Record::kType, 500, record_bytes(male_genes)), "");

    ASSERT_EQ(api_.Open(aquarium_, empty.c_str()), 1);
    // The empty tank, once painted (its backdrop has a few greys on black).
    ASSERT_TRUE(window_host_->pump_until(
        [&] { return window_picture(window, "engine_variant_empty").colours > 1; },
        test_support::kEventLimit));
    const std::vector<u8> backdrop = window_pixels(window);
    ASSERT_TRUE(window_host_->pump_until([&] { return api_.Close(aquarium_) == 1; },
                                         test_support::kEventLimit));

    ASSERT_EQ(api_.Open(aquarium_, path.c_str()), 1);
    std::vector<u8> fish_pixels;
    ASSERT_TRUE(window_host_->pump_until(
        [&] {
            const std::vector<u8> now = window_pixels(window);
            fish_pixels.clear();
            if (now.size() != backdrop.size()) return false;
            for (size_t i = 0; i < now.size(); ++i)
                if (now[i] != backdrop[i]) fish_pixels.push_back(now[i]);
            return fish_pixels.size() > 40;
        },
        test_support::kEventLimit))
        << "the male never showed";
    window_picture(window, "engine_variant_male");

    // The colours the variant's table gives each engine index, as the drawing maps them.
    Init_Drawing();
    const u8* table = Colour_Variant_Table(2025);
    ASSERT_NE(table, nullptr);
    const u8* to_mac = Get_System_To_Mac_Map();
    const u8* to_system = Get_Mac_To_System_Map();
    std::bitset<256> variant_colours;
    for (int i = 0; i < 256; ++i) variant_colours.set(to_system[table[to_mac[i]]]);
    Shutdown_Graphics();
    std::bitset<256> seen;
    for (u8 c : fish_pixels) seen.set(c);
    EXPECT_EQ((seen & ~variant_colours).count(), 0u)
        << (seen & ~variant_colours).count() << " of the male's " << seen.count()
        << " colours are not his variant's";
}

}  // namespace
}  // namespace host_test
