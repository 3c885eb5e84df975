// Guards of the open and close cycle: no step may change a stored record it has no reason to.
// A tank holding fish, clutches and plants, with a family whose parents guard their clutch, whose
// young swims in a brood and whose grown male is in the male group, is opened and closed with no
// time passed (every record must come back byte for byte) and after a closed week (only what the
// simulation's steps change may).
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "model/disk/fish_records.h"
#include "model/process_list.h"
#include "model/scene_list.h"
#include "model/special_objects.h"
#include "model/world.h"
#include "platform/clock.h"
#include "tank/aquarium_file.h"
#include "tank/aquarium_state.h"
#include "tests/tank/family_tank.h"
#include "tests/tank/tank_contents.h"
#include "tools/fixtures/tank_items.h"
#include "toolbox/bytes.h"
#include "toolbox/clock.h"
#include "toolbox/memory.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_access.h"
#include "toolbox/res/res_file.h"
#include "tools/fixtures/tank_items.h"

using toolbox::Close_Res_File;
using toolbox::CurrentResFile;
using toolbox::Four_CC;
using toolbox::Get_Cur_File_Res;
using toolbox::Get_Current_Seconds;
using toolbox::Get_Handle_Size;
using toolbox::Is_Picture_Res_Type;
using toolbox::List_Res_Entries;
using toolbox::Load_Res_By_Id;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Picture_Rec;
using toolbox::Picture_To_Bmp_Image;
using toolbox::Release_Res;
using toolbox::Remove_Res_By_Id;
using toolbox::Res_Entry_Info;
using toolbox::Res_Type;
using toolbox::Update_Res_File;

using namespace model;

using namespace tank;

namespace {

// The resource type of a four-character text.
Res_Type code_of(const char* t) {
    return static_cast<Res_Type>(u32(u8(t[0])) << 24 | u32(u8(t[1])) << 16 | u32(u8(t[2])) << 8 |
                                 u8(t[3]));
}

// 10 April 2026, 9:30, and a week later.
constexpr plat::LocalTime kOpened{2026, 99, 4, 10, 9, 30, 0};
constexpr plat::LocalTime kWeekLater{2026, 106, 4, 17, 9, 30, 0};

using Key = std::pair<Res_Type, u16>;
using Snapshot = std::map<Key, std::vector<u8>>;

// A plant variant's size as the tank keeps it: {0, 0, height, width}.
std::vector<u8> size_record(i16 height, i16 width) {
    std::vector<u8> out(8, 0);
    bytes::store_u16_le(out.data() + 4, static_cast<u16>(height));
    bytes::store_u16_le(out.data() + 6, static_cast<u16>(width));
    return out;
}

std::string key_text(const Key& key) {
    std::string type(4, ' ');
    for (int i = 0; i < 4; ++i) type[i] = static_cast<char>(key.first >> (24 - 8 * i));
    return type + " " + std::to_string(key.second);
}

class RoundTripTest : public TankContentsTest {
  protected:
    void SetUp() override {
        TankContentsTest::SetUp();
        // A frozen clock: the opening and closing below happen in the same second.
        clock_.set_local(kOpened);
        plat::set_clock_source(&clock_);
        fill_tank();
        // Cid's mate and sickness, which the tank lacks, would become none at the load: here he
        // has neither, so that every record is as the engine keeps it.
        {
            CurrentResFile current(Aquarium_File());
            ASSERT_EQ(Remove_Res_By_Id(502, disk::Fish_Info_Record::kType, Aquarium_File()), 0);
            disk::Fish_Info_Record cid = fish_info("Cid", 3, -1);
            cid.condition.sickness_id = -1;
            add(disk::Fish_Info_Record::kType, 502, "", disk::pack(cid));
            // The fern's size variants and the plant's variant, which the first load derives and
            // keeps.
            for (const auto& [id, height, width] :
                 {std::tuple{i16{3400}, 345, 357}, {3401, 241, 250}})
                add(Four_CC("PlPS"), id, "Java Fern", size_record(height, width));
            add(disk::PlantOriginDisk::kType, 800, "", disk::pack(disk::PlantOriginDisk{0}));
            add_family();
            add_special_creatures();
        }
        World& w = world();
        w.aquarium.clock = Get_Current_Seconds();
        ASSERT_EQ(Save_Aquarium_Record(), 0);
        // The opening time, which a load stores as the light's switch stamp.
        w.light.switch_stamp = Get_Current_Seconds();
        // In the dark the fish of species 10400 rests on the floor.
        w.light.lamp_on = 0;
        w.light.changed = 1;
        ASSERT_EQ(Save_Light(), 0);
        Close_Tank_File();
        // The family's records take the values the engine gives them (their sizes, powers and
        // speeds by age) in a first opening; from then on they must stay as they are.
        open_and_close();
    }
    void TearDown() override {
        plat::set_clock_source(nullptr);
        TankContentsTest::TearDown();
    }

    // A fish of species 10400 (resting in the dark), a contact object with two clutches counted
    // on it, a visited object of table A with its points, and a letter posted and not yet due.
    void add_special_creatures() {
        disk::FishTypeDisk keeper = fish_type();
        keeper.startId = 10400;
        add(disk::FishTypeDisk::kType, 10400, "Shell Keeper", disk::pack(keeper));
        add(disk::WordListDisk::kPreferredFoodsType, 10400, "", *disk::pack_word_list({{1, 2}}));
        ASSERT_TRUE(fixtures::add_species_pictures(10400, 40, 20));
        for (i16 set : {10404, 10405}) {
            for (const char* type : {"ELRA", "AMV#"}) {
                Mem_Handle h = nullptr;
                ASSERT_EQ(Load_Res_By_Id(&h, code_of(type), static_cast<i16>(set - 4)), 0);
                add(code_of(type), set, "",
                    std::vector<u8>(*h, *h + Get_Handle_Size(h)));
                Release_Res(h);
            }
        }
        disk::Fish_Info_Record dora = fish_info("Dora", 4, -1);
        dora.species_name = *disk::Name256::from("Shell Keeper");
        dora.condition.sickness_id = -1;
        add(disk::Fish_Info_Record::kType, 503, "", disk::pack(dora));
        disk::Fish_Header_Record header;
        header.name = dora.name;
        add(disk::Fish_Header_Record::kFishType, 503, "", disk::pack(header));
        auto relation = disk::new_fish_relation_bytes();
        add(disk::Fish_Relation_Record::kType, 503, "", {relation.begin(), relation.end()});
        for (const auto& [id, reference, tag, points] :
             {std::tuple{i16{710}, "Special 131", u8{4}, u32{2}}, {i16{720}, "Special 128", u8{1}, u32{500}}}) {
            disk::AccessoryDisk object;
            object.position_h = static_cast<i16>(id - 600);
            object.position_v = 380;
            object.depth = 300;
            object.picture_count = 1;
            add(disk::AccessoryDisk::kType, id, "", disk::pack(object));
            std::vector<u8> head(512, 0);
            head[0] = static_cast<u8>(std::string_view(reference).size());
            std::copy_n(reference, head[0], head.begin() + 1);
            head[291] = tag;
            add(Four_CC("AccH"), id, "", head);
            ASSERT_TRUE(fixtures::add_picture(Four_CC("ACPC"), id, 30, 20));
            std::vector<u8> stored(4);
            bytes::store_u32_le(stored.data(), points);
            add(Four_CC("P512"), id, "", stored);
        }
        std::vector<u8> posted(4);
        bytes::store_u32_le(posted.data(), Get_Current_Seconds());
        add(Four_CC("Mail"), 10600, "", posted);
    }

    // Every resource of the closed tank file as it is stored (a picture as its image).
    Snapshot snapshot() const {
        Snapshot out;
        const i16 file = Open_Res_File(std::string_view(tank_));
        EXPECT_GT(file, 0);
        for (const Res_Entry_Info& e : List_Res_Entries(file)) {
            Mem_Handle h = Get_Cur_File_Res(e.type, e.id);
            if (h == nullptr) continue;
            out[{e.type, e.id}] =
                Is_Picture_Res_Type(e.type)
                    ? Picture_To_Bmp_Image(*reinterpret_cast<const Picture_Rec*>(*h))
                    : std::vector<u8>(*h, *h + Get_Handle_Size(h));
        }
        Close_Res_File(file);
        return out;
    }

    // Opens the tank, runs nothing more and closes it as the user does.
    void open_and_close() {
        const i16 file = Open_Res_File(std::string_view(tank_));
        ASSERT_GT(file, 0);
        ASSERT_EQ(Open_Aquarium_File(record_of(file)), 0);
        ASSERT_EQ(Close_Aquarium_File(), 0);
    }

    // Opening and closing at once changes no stored byte and adds no record.
    void expect_open_and_close_unchanged() {
        const Snapshot before = snapshot();
        open_and_close();
        const Snapshot after = snapshot();
        for (const auto& [key, bytes] : before) {
            const auto found = after.find(key);
            ASSERT_NE(found, after.end()) << key_text(key) << " is gone";
            EXPECT_EQ(found->second, bytes) << key_text(key) << " changed";
        }
        for (const auto& [key, bytes] : after) {
            EXPECT_TRUE(before.contains(key)) << key_text(key) << " was added";
        }
    }

    plat::ManualClock clock_;
};

TEST_F(RoundTripTest, OpenAndClose_WithNoTimePassed_ChangesNoRecord) {
    expect_open_and_close_unchanged();
}

// The staged species' pair with a clutch in the father's mouth, and another father guarding his
// clutch: their stages, sizes, stomachs and relations come back as they were stored.
class StagedRoundTripTest : public RoundTripTest {
  protected:
    void SetUp() override {
        RoundTripTest::SetUp();
        const i16 file = Open_Res_File(std::string_view(tank_));
        ASSERT_GT(file, 0);
        {
            CurrentResFile current(file);
            disk::FishTypeDisk type = fish_type();
            type.startId = kStaged;
            // Adult at day 1111; the fish below are past it, in stage 6.
            type.grow = {50, 50, 0, 269280, 100, 2000000};
            add(disk::FishTypeDisk::kType, kStaged, "Arowana", disk::pack(type));
            add(disk::WordListDisk::kPreferredFoodsType, kStaged, "", *disk::pack_word_list({{1}}));
            ASSERT_TRUE(fixtures::add_species_pictures(kStaged, 60, 20));
            add_fish(510, "Aro", 21, 511, -1);
            add_fish(511, "Wana", 22, 510, -1);
            add_fish(512, "Guard", 23, -1, 3);
            add_clutch(610, "Carried", 31, "Aro", 21, 3);
            add_clutch(611, "Guarded", 32, "Guard", 23, 1);
            ASSERT_EQ(Update_Res_File(file), 1);
        }
        Close_Res_File(file);
    }
    static void add_fish(i16 id, const std::string& name, u32 own_id, i16 mate, i16 guarding) {
        disk::Fish_Info_Record d = fish_info(name, own_id, mate);
        d.species_name = *disk::Name256::from("Arowana");
        d.sex = name == "Wana" ? 'F' : 'M';
        d.age = 1'700'000;
        d.condition.sickness_id = -1;
        d.condition.eaten = 30;
        // What stage 6 (520 x 150) gives a full-grown fish of this age: its stomach, its power
        // (40 + 30 - 10 past its adult age) and its speeds (0.02 of its width).
        d.condition.stomach_capacity = 61;
        d.condition.power = 60;
        d.lowest_speed = 10;
        d.highest_speed = 10;
        d.acceleration = {400};
        d.deceleration = {640};
        add(disk::Fish_Info_Record::kType, id, "", disk::pack(d));
        disk::Fish_Header_Record header;
        header.name = d.name;
        add(disk::Fish_Header_Record::kFishType, id, "", disk::pack(header));
        auto relation = disk::new_fish_relation_bytes();
        disk::pack_into(disk::Fish_Relation_Record{guarding, -1, 0}, std::span<u8>(relation));
        add(disk::Fish_Relation_Record::kType, id, "", {relation.begin(), relation.end()});
    }
    static void add_clutch(i16 id, const std::string& name, u32 own_id, const std::string& father,
                           u32 father_id, i16 guard) {
        disk::Egg_Info_Record egg;
        egg.species_name = *disk::Name256::from("Arowana");
        egg.count = 12;
        egg.laid_time = 3'000'000'600u;
        egg.name = *disk::Name34::from(name);
        egg.own_id = own_id;
        egg.position_h = 300;
        egg.position_v = 380;
        egg.depth = 150;
        egg.mother = {*disk::Name34::from("Wana"), 22};
        egg.father = {*disk::Name34::from(father), father_id};
        add(disk::Egg_Info_Record::kType, id, "", disk::pack(egg));
        ASSERT_TRUE(fixtures::add_picture(Four_CC("EGPP"), id, 40, 15));
        const u16 state = static_cast<u16>(guard);
        add(Four_CC("EgI3"), id, "", {static_cast<u8>(state & 0xFF), static_cast<u8>(state >> 8)});
    }
    static constexpr i16 kStaged = 3400;
};

TEST_F(StagedRoundTripTest, OpenAndClose_WithNoTimePassed_ChangesNoRecord) {
    expect_open_and_close_unchanged();
}

TEST_F(RoundTripTest, TheSpecialCreatures_ComeBackAsTheyWereLeft) {
    const i16 file = Open_Res_File(std::string_view(tank_));
    ASSERT_GT(file, 0);
    ASSERT_EQ(Open_Aquarium_File(record_of(file)), 0);
    const World& w = world();
    // The contact object is of kind 1 again; the visited object is in table A with its points.
    ASSERT_EQ(w.accessories.count(), 3);
    EXPECT_EQ(w.accessories[1].special_kind, 1);
    const Special_Object_Table& a = special_table(SpecialTable::kA);
    ASSERT_EQ(a.count, 1);
    EXPECT_EQ(a.entries[0].accessory, 2);
    EXPECT_EQ(a.entries[0].points, 500u);
    // The posted letter has its timed process.
    EXPECT_TRUE(Process_Exists(kProcessLetter, 10600));
    // In the dark the keeper rests on the floor unless it swims in front.
    i16 dora = -1;
    for (i16 i = 0; i < w.fish.count(); ++i)
        if (w.species[w.fish[i].species].id == 10400) dora = i;
    ASSERT_GE(dora, 0);
    const Scene_Object* keeper = Find_Fish_Sprite_Handle(dora);
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(w.fish[dora].special_state, keeper->depth >= 100 ? 2u : 0u);
    ASSERT_EQ(Close_Aquarium_File(), 0);
}

TEST_F(RoundTripTest, OpenAndClose_AfterAClosedWeek_ChangesOnlyWhatTheWeekChanges) {
    const Snapshot before = snapshot();
    clock_.set_local(kWeekLater);
    open_and_close();
    const Snapshot after = snapshot();
    // The tank's clock, its water and light, and the fish's age and condition are simulated.
    const std::set<Res_Type> simulated{Four_CC("AQUA"), Four_CC("Watr"), Four_CC("Lig2"),
                                       disk::Fish_Info_Record::kType};
    // The clutches came due within the week; none of their eggs live, so they were lost and
    // their records left the file.
    const std::set<Res_Type> clutch{disk::Egg_Info_Record::kType, Four_CC("EggH"),
                                     Four_CC("EGPP"), Four_CC("EgI2"), Four_CC("EgI3")};
    for (const auto& [key, bytes] : before) {
        const auto found = after.find(key);
        if (clutch.contains(key.first) && (key.second == 600 || key.second == kFamilyClutchId)) {
            EXPECT_EQ(found, after.end()) << key_text(key) << " stayed";
            continue;
        }
        // The letter posted came due after three days: delivered, it is no longer pending.
        if (key == Key{Four_CC("Mail"), 10600}) {
            EXPECT_EQ(found, after.end()) << key_text(key) << " stayed";
            continue;
        }
        ASSERT_NE(found, after.end()) << key_text(key) << " is gone";
        if (simulated.contains(key.first)) continue;
        EXPECT_EQ(found->second, bytes) << key_text(key) << " changed";
    }
    for (const auto& [key, bytes] : before) {
        // The family's young Fin grows within the week.
        if (key.first != disk::Fish_Info_Record::kType || key.second == kFinId) continue;
        const auto was = disk::unpack<disk::Fish_Info_Record>(bytes);
        const auto is = disk::unpack<disk::Fish_Info_Record>(after.at(key));
        ASSERT_TRUE(was && is);
        // The grown fish keep the capacity and speeds their frames give. No food lies in the
        // tank, so their stomachs stay empty.
        EXPECT_EQ(is->condition.stomach_capacity, was->condition.stomach_capacity);
        EXPECT_EQ(is->lowest_speed, was->lowest_speed);
        EXPECT_EQ(is->highest_speed, was->highest_speed);
        EXPECT_EQ(is->condition.eaten, was->condition.eaten);
        EXPECT_GT(is->age, was->age);
    }
}

}  // namespace
