// The tank itself, its plants, plant types and accessories (kinds 1, 5, 6 and 7) and the plants
// of an import file, in the engine's own process.
#include <tuple>

#include "host/list_texts.h"
#include "list_files.h"
#include "model/disk/item_records.h"
#include "model/world.h"
#include "platform/cp932.h"
#include "toolbox/clock.h"
#include "toolbox/res/res_access.h"

using toolbox::Four_CC;
using toolbox::Get_Current_Seconds;
using toolbox::Remove_Res_By_Id;

using namespace model;

using namespace tank;

namespace {

using namespace lumarind_api;
using host_test::expect_reads;
using host_test::ListFiles;
using host_test::read;
using host_test::write;

// Used as both the plant type's record name and the resource name of its stored data. The header's
// own name is spelled "Java fern", so the reads below show which of the two a detail came from.
constexpr const char* kFern = "Java Fern";

// Fixture with a one-tank world and two open resource files: the tank's own, and a second one that
// lets a test place a header outside the tank.
class TankLists : public ListFiles {
  protected:
    void SetUp() override {
        ListFiles::SetUp();
        engine_file_ = new_file("engine.rez");
        tank_ = new_file("tank.lmn");
        // The record must point at the new file both ways: the memo goes through the resource file
        // reference, while the creation date is looked up by path.
        Aquarium_File_Record().file_ref = tank_;
        Aquarium_File_Record().path = *disk::Name256::from(tank_path());
        World& w = world();
        // The order is top, left, bottom, right, so the tank is 480 high and 640 wide. At 72
        // pixels per inch that is 480 / 72 * 2.54 = 16.9 cm by 22.6 cm, the sizes the first test
        // expects.
        w.aquarium.tank_rect = {0, 0, 480, 640};
        w.aquarium.speed = 1.0;
        disk::AquariumHeaderDisk memo;
        memo.memo = *disk::Name256::from("Corner tank");
        add(tank_, disk::AquariumHeaderDisk::kType, 400, disk::pack(memo));
    }

    // `name` becomes the resource name, by which a plant's type is looked up; `shown` goes into
    // the header and is the text the lists return. Keep them different, or a test cannot tell the
    // two apart.
    void add_plant_type(i16 file, i16 id, const std::string& name, const std::string& shown) {
        disk::PagedHeaderDisk head;
        head.name = *disk::HeaderName::from(shown);
        head.second_name = *disk::HeaderName::from("Microsorum");
        head.page_count = 1;
        disk::HeaderPageDisk page;
        page.title = *disk::HeaderName::from("About");
        page.text = *disk::text_field<512>("Hardy");
        add(file, disk::PagedHeaderDisk::kPlantTypeType, id,
            disk::append_header_pages(disk::pack(head), {page}), name);
    }
    // The memo is derived from the name, so "Fern A" gets "Fern A memo" and a read of the wrong
    // plant's memo would show.
    void add_plant_header(i16 file, i16 id, const std::string& name) {
        disk::PlantHeaderDisk header;
        header.name = *disk::HeaderName::from(name);
        header.memo = *disk::text_field<256>(name + " memo");
        add(file, disk::PlantHeaderDisk::kType, id, disk::pack(header));
    }

    i16 engine_file_ = -1;
    i16 tank_ = -1;
};

TEST_F(TankLists, Tank_ReadsItsFileSizeSpeedAndSound) {
    // Each row gives list kind, index, detail, expected result and expected text. Result 0 with
    // empty text covers both a detail the tank does not offer (its id) and index 1, as there is a
    // single tank.
    expect_reads({
        {kListTank, 0, kDetailName, 1, "tank.lmn"},
        {kListTank, 0, kDetailMemo, 1, "Corner tank"},
        {kListTank, 0, kDetailTankHeightCm, 1, "16.9"},
        {kListTank, 0, kDetailTankWidthCm, 1, "22.6"},
        {kListTank, 0, kDetailTankHeightPixels, 1, "480"},
        {kListTank, 0, kDetailTankWidthPixels, 1, "640"},
        {kListTank, 0, kDetailSpeed, 1, "1.0"},
        {kListTank, 0, kDetailSound, 1, "OFF"},
        {kListTank, 0, kDetailId, 0, ""},
        {kListTank, 1, kDetailName, 0, ""},
    });
    // Made just now, where the file system keeps creation times.
    const std::string created = read(0, kListTank, 0, kDetailTankCreated).second;
    EXPECT_TRUE(created == host::padded_date(Get_Current_Seconds()) || created == "0") << created;
    // Just the path changes here, the resource file stays open. A date that cannot be found still
    // counts as a successful read and gives "0".
    Aquarium_File_Record().path = *disk::Name256::from(tank_path() + ".gone");
    EXPECT_EQ(read(0, kListTank, 0, kDetailTankCreated), std::make_pair(1, std::string("0")));
    // Without the library loaded the sound cannot be switched on.
    EXPECT_EQ(write(kListTank, 0, kDetailSound, "ON"), 1);
    // The write above returns 1 although the sound stays off, so its result alone proves nothing
    // and the state has to be read back.
    EXPECT_EQ(read(0, kListTank, 0, kDetailSound), std::make_pair(1, std::string("OFF")));
    EXPECT_TRUE(take_alerts().empty());
}

TEST_F(TankLists, Tank_MemoWrittenAndReadBack) {
    // Text that is too long is cut, not refused: 300 characters are accepted with result 1 and 255
    // are kept.
    EXPECT_EQ(write(kListTank, 0, kDetailMemo, std::string(300, 'm').c_str()), 1);
    EXPECT_EQ(read(0, kListTank, 0, kDetailMemo), std::make_pair(1, std::string(255, 'm')));
    EXPECT_EQ(write(kListTank, 0, kDetailMemo, "Planted"), 1);
    EXPECT_EQ(read(0, kListTank, 0, kDetailMemo), std::make_pair(1, std::string("Planted")));
    EXPECT_EQ(write(kListTank, 1, kDetailMemo, "x"), 0);
    EXPECT_TRUE(take_alerts().empty());
    // Without its header the memo reads empty after alert 1044, and a write fails after 1045.
    Remove_Res_By_Id(400, disk::AquariumHeaderDisk::kType, tank_);
    // The two directions differ when the header is gone: the read still returns 1 with empty text,
    // the write returns 0. Both leave an alert, collected below in call order.
    EXPECT_EQ(read(0, kListTank, 0, kDetailMemo), std::make_pair(1, std::string()));
    EXPECT_EQ(write(kListTank, 0, kDetailMemo, "x"), 0);
    EXPECT_EQ(take_alerts(), (std::vector<std::string>{"[6000.44]", "[6000.45]"}));
}

TEST_F(TankLists, Tank_SpeedWrittenAndPausingAsksFirst) {
    World& w = world();
    // (text, result, speed stored)
    const std::vector<std::tuple<const char*, int32_t, double>> writes = {
        {"100.5", 0, 1.0}, {"-1", 0, 1.0}, {"100", 1, 100.0}, {"2.5", 1, 2.5}};
    // The rows build on one another. A refused value leaves the speed of the row before, so the
    // first two keep the 1.0 from SetUp; 100 is still accepted while 100.5 is not.
    for (const auto& [text, result, speed] : writes) {
        EXPECT_EQ(write(kListTank, 0, kDetailSpeed, text), result) << text;
        EXPECT_DOUBLE_EQ(w.aquarium.speed, speed) << text;
    }
    EXPECT_EQ(take_alerts(), (std::vector<std::string>{"[6000.45]", "[6000.45]"}));

    // Both timers run so that pausing has something to stop and asks its two questions.
    w.food_timer.on = 1;
    w.light.timer_on = 1;
    // The first question cancelled, then the second.
    for (const intptr_t second : {intptr_t{0}, kHostAnswerGoOn}) {
        answer = 0;
        // The first question is answered with go on in both passes; the second gets 0 in pass one
        // and go on in pass two. The counter lives in the lambda, so installing it anew in each
        // pass starts the count again.
        handlers[HOST_MSG_ALERT] = [&, n = 0](uintptr_t, intptr_t) mutable {
            return ++n == 1 ? kHostAnswerGoOn : second;
        };
        const int32_t result = write(kListTank, 0, kDetailSpeed, "0");
        // Refusing the second question must leave everything as it was, including what the first
        // answer agreed to: speed 2.5 and both timers on. The next pass relies on that state, so
        // the refusing pass has to come first.
        if (second == 0) {
            EXPECT_EQ(result, 0);
            EXPECT_DOUBLE_EQ(w.aquarium.speed, 2.5);
            EXPECT_EQ(w.food_timer.on, 1);
            EXPECT_EQ(w.light.timer_on, 1);
        } else {
            EXPECT_EQ(result, 1);
            EXPECT_DOUBLE_EQ(w.aquarium.speed, 0.0);
            EXPECT_EQ(w.food_timer.on, 0);
            EXPECT_EQ(w.light.timer_on, 0);
            EXPECT_EQ(w.light.changed, 1);
        }
        // A question that needs no detail is its own text, not "an unexpected error 0".
        for (const auto& r : received_copy()) {
            if (r.message == HOST_MSG_ALERT)
                EXPECT_EQ(r.text.find("[6100.1]"), std::string::npos) << r.text;
        }
        // Taking the alerts also empties the list, so this comes after the look at the received
        // texts and leaves the next pass with its own two alerts.
        EXPECT_EQ(take_alerts(), (std::vector<std::string>{"[6001.31]", "[6001.33]"}));
    }
    // Replaces the handler from the loop, which holds a reference to the loop variable and must
    // not be called after it. Now the first question is refused, and the second is not shown.
    handlers[HOST_MSG_ALERT] = [](uintptr_t, intptr_t) { return intptr_t{0}; };
    w.food_timer.on = 1;
    EXPECT_EQ(write(kListTank, 0, kDetailSpeed, "0"), 0);
    EXPECT_EQ(take_alerts(), std::vector<std::string>{"[6001.31]"});
}

TEST_F(TankLists, PlantsAndPlantTypes) {
    World& w = world();
    Plant_Type_Record type;
    // The name is stored with its length in byte 0 and the text from byte 1: "Java Fern" gives 9
    // followed by nine characters.
    type.name[0] = static_cast<u8>(std::strlen(kFern));
    std::memcpy(type.name.data() + 1, kFern, type.name[0]);
    i16 index = 0;
    ASSERT_EQ(w.plant_types.append(type, index), 0);
    add_plant_type(tank_, 600, kFern, "Java fern");
    for (const u16 id : {500, 501, 502}) {
        Plant_Record plant;
        plant.id = id;
        // This is an index into the world's plant types, not a resource id, so all three plants
        // share the type appended above.
        plant.type = 0;
        ASSERT_EQ(w.plants.append(plant, index), 0);
    }
    add_plant_header(tank_, 500, "Fern A");
    // Plant 501's header is found only in another open file; plant 502 has none.
    add_plant_header(engine_file_, 501, "Stray");
    // Plant 1 shows that a header in another open file does not count: it reads as nothing and
    // raises no alert, just like index 3, which is past the end. The type's record was given no
    // more than a name, so id 600 comes from the resource found by that name.
    expect_reads({
        {kListPlant, 0, kDetailName, 1, "Fern A"},
        {kListPlant, 0, kDetailMemo, 1, "Fern A memo"},
        {kListPlant, 0, kDetailId, 1, "500500"},
        {kListPlant, 0, kDetailSpecies, 1, "Java fern"},
        {kListPlant, 0, kDetailAge, 0, ""},
        {kListPlant, 1, kDetailName, 0, ""},
        {kListPlant, 3, kDetailName, 0, ""},
        {kListPlantType, 0, kDetailName, 1, "Java fern"},
        {kListPlantType, 0, kDetailMemo, 1, "Hardy"},
        {kListPlantType, 0, kDetailId, 1, "600600"},
        {kListPlantType, 0, kDetailScientificName, 1, "Microsorum"},
        {kListPlantType, 0, kDetailDescriptionHeadings, 1, "About"},
        {kListPlantType, 0, kDetailSpecies, 0, ""},
        {kListPlantType, 1, kDetailName, 0, ""},
    });
    EXPECT_TRUE(take_alerts().empty());
    // Kept out of the table because a header found in no open file raises an alert, unlike the
    // stray one of plant 1.
    EXPECT_EQ(read(0, kListPlant, 2, kDetailName), std::make_pair(0, std::string()));
    EXPECT_EQ(take_alerts(), std::vector<std::string>{"[6002.14]"});

    // (detail, text) -> what reads back.
    const std::vector<std::tuple<int32_t, std::string, std::string>> writes = {
        {kDetailName, std::string(40, 'n'), std::string(32, 'n')},
        {kDetailName, "", "[1.1]"},
        {kDetailName, "Fern B", "Fern B"},
        {kDetailMemo, std::string(300, 'm'), std::string(255, 'm')},
        {kDetailMemo, "", ""},
    };
    // Each row is written to plant 0 and read back at once. A name is cut to 32 characters and a
    // memo to 255; an empty name reads back as a substitute text, while an empty memo stays empty.
    for (const auto& [detail, text, stored] : writes) {
        EXPECT_EQ(write(kListPlant, 0, detail, text.c_str()), 1) << text;
        EXPECT_EQ(read(0, kListPlant, 0, detail), std::make_pair(1, stored));
    }
    // These three are refused silently: a plant's id cannot be written, index 3 does not exist,
    // and a plant type's name is read-only.
    EXPECT_EQ(write(kListPlant, 0, kDetailId, "1"), 0);
    EXPECT_EQ(write(kListPlant, 3, kDetailName, "x"), 0);
    EXPECT_EQ(write(kListPlantType, 0, kDetailName, "x"), 0);
    EXPECT_TRUE(take_alerts().empty());
    EXPECT_EQ(write(kListPlant, 2, kDetailName, "x"), 0);
    // Plant 0 still has its own header, but its species text comes from the type's header, so
    // removing that one makes both reads below fail.
    Remove_Res_By_Id(600, disk::PagedHeaderDisk::kPlantTypeType, tank_);
    EXPECT_EQ(read(0, kListPlantType, 0, kDetailName), std::make_pair(0, std::string()));
    EXPECT_EQ(read(0, kListPlant, 0, kDetailSpecies), std::make_pair(0, std::string()));
    EXPECT_EQ(take_alerts(), (std::vector<std::string>{"[6000.19]", "[6000.17]", "[6002.14]"}));
}

TEST_F(TankLists, Accessories) {
    World& w = world();
    i16 index = 0;
    Accessory_Record driftwood;
    driftwood.id = 700;
    driftwood.special_kind = 2;
    ASSERT_EQ(w.accessories.append(driftwood, index), 0);
    // An empty record in the middle reads as nothing without an alert, yet keeps its place:
    // accessory 701 is still found at index 2.
    ASSERT_EQ(w.accessories.append(Accessory_Record{}, index), 0);
    driftwood.id = 701;
    ASSERT_EQ(w.accessories.append(driftwood, index), 0);
    disk::ItemHeaderDisk header;
    header.name = *disk::HeaderName::from("Driftwood");
    header.description = *disk::text_field<512>("From the river");
    // Accessory 701 gets no header. Its kind is read from the record in the world and still
    // answers 2, whereas its name needs the header and fails with an alert.
    add(tank_, Four_CC("AccH"), 700, disk::pack(header));
    expect_reads({
        {kListAccessory, 0, kDetailAccessoryKind, 1, "2"},
        {kListAccessory, 0, kDetailName, 1, "Driftwood"},
        {kListAccessory, 0, kDetailMemo, 1, "From the river"},
        {kListAccessory, 0, kDetailId, 1, "700700"},
        {kListAccessory, 0, kDetailSpecies, 0, ""},
        {kListAccessory, 1, kDetailAccessoryKind, 0, ""},
        {kListAccessory, 1, kDetailName, 0, ""},
        {kListAccessory, 2, kDetailAccessoryKind, 1, "2"},
        {kListAccessory, 3, kDetailName, 0, ""},
    });
    EXPECT_TRUE(take_alerts().empty());
    EXPECT_EQ(read(0, kListAccessory, 2, kDetailName), std::make_pair(0, std::string()));
    EXPECT_EQ(take_alerts(), std::vector<std::string>{"[6000.54]"});
    // Refused even though accessory 0 has a header that could hold the name: accessory names are
    // read-only here.
    EXPECT_EQ(write(kListAccessory, 0, kDetailName, "x"), 0);
}

TEST_F(TankLists, ImportPlants_NamesTypesAndSizes) {
    const i16 import = new_file("plants.pla");
    add_plant_header(import, 800, "Imported");
    // An empty stored name is not returned as empty text; the list gives a substitute text for it.
    add_plant_header(import, 801, "");
    disk::PlantDisk plant;
    plant.type_name = *disk::Name256::from(kFern);
    // Height 144 and width 72, at 72 pixels per inch: 5.08 and 2.54 cm, read as "5.1" and "2.5".
    plant.picture_rect = {0, 0, 144, 72};
    add(import, disk::PlantDisk::kType, 800, disk::pack(plant));
    plant.type_name = *disk::Name256::from("Unknown weed");
    add(import, disk::PlantDisk::kType, 801, disk::pack(plant));
    // The species is found in two steps: the plant's type name matches this resource's name, and
    // its id 900 then leads to the header whose name is shown.
    add(import, disk::PlantTypeDisk::kType, 900, disk::pack(disk::PlantTypeDisk{}), kFern);
    add_plant_type(import, 900, "Java Fern header", "Java fern");
    // An import file is addressed by its file reference plus one, since source 0 stands for the
    // open tank.
    const int32_t source = import + 1;
    EXPECT_EQ(ListCount(0, source, kListPlant), 2);
    expect_reads(
        {
            {kListPlant, 0, kDetailName, 1, "Imported"},
            {kListPlant, 0, kDetailSpecies, 1, "Java fern"},
            {kListPlant, 0, kDetailTankHeightCm, 1, "5.1"},
            {kListPlant, 0, kDetailTankWidthCm, 1, "2.5"},
            {kListPlant, 0, kDetailMemo, 0, ""},
            {kListPlant, 1, kDetailName, 1, "[5070.1]"},
            {kListPlant, 2, kDetailTankHeightCm, 0, ""},
            {kListPlantType, 0, kDetailName, 0, ""},
        },
        source);
    EXPECT_TRUE(take_alerts().empty());
    // A type that cannot be found reads as unknown; a plant that is not there as nothing.
    EXPECT_EQ(read(source, kListPlant, 1, kDetailSpecies),
              std::make_pair(1, std::string("[5070.2]")));
    EXPECT_EQ(read(source, kListPlant, 2, kDetailName), std::make_pair(0, std::string()));
    EXPECT_EQ(take_alerts(), (std::vector<std::string>{"[6000.35]", "[6000.35]"}));
}

}  // namespace
