// The foods, medicines and pathogens of an open aquarium (kinds 9, 10 and 8) held in the engine's
// own process: their texts, the amount a feeding adds, a medicine's dose.
#include <tuple>

#include "host/water_change.h"
#include "list_files.h"
#include "model/disk/item_records.h"
#include "model/world.h"
#include "toolbox/res/res_access.h"

using toolbox::Remove_Res_By_Id;

using namespace model;
using host::Get_Water_Before;

namespace {

using namespace lumarind_api;
using host_test::ListFiles;
using host_test::read;
using host_test::write;

using Case = std::tuple<int32_t, int32_t, int32_t, std::string>;

// Fixture for the list calls on foods, medicines and pathogens. An item lives in two places: a
// record in the world's lists, which holds stock and amounts, and resources in the tank file under
// the same id, which hold the texts. SetUp fills both for two foods and one medicine; the
// pathogens are added by their own test. The tests go through read, write and RemoveItem and
// compare the answers with the world's records and the alerts raised. GoogleTest builds a new
// fixture for each test, so a test may delete what it was given.
class StockLists : public ListFiles {
  protected:
    void SetUp() override {
        ListFiles::SetUp();
        tank_ = open_tank();
        World& w = world();
        // Only an output for append. The tests address items by the order of appending instead:
        // Flakes are 0 and Pellets 1.
        i16 index = 0;
        // Flakes (id 200, type 3, stock 100, adds 4) and pellets (201, type 1, stock 5000, adds 0).
        for (const auto& [id, type, stock, portion, name] :
             std::vector<std::tuple<i16, i16, i16, i16, const char*>>{
                 {200, 3, 100, 20, "Flakes"}, {201, 1, 5000, 0, "Pellets"}}) {
            Food_Record food;
            food.id = id;
            food.type_code = type;
            food.stock = stock;
            // The record holds five times the amount the list shows: a portion of 20 reads as 4,
            // and writing 3 stores 15.
            food.portion = portion;
            ASSERT_EQ(w.foods.append(food, index), 0);
            disk::FoodHeaderDisk header;
            header.header.name = *disk::HeaderName::from(name);
            header.header.description = *disk::text_field<512>(std::string(name) + " memo");
            // The shared id ties the header to the record. Once the header is gone, reading the
            // food fails even for its stock, which sits in the world's record.
            add(tank_, disk::FoodHeaderDisk::kType, id, disk::pack(header));
        }
        Drug_Record drug;
        drug.id = 300;
        drug.kind = 2;
        drug.stock = 10;
        drug.effects[2] = 1.0;  // nitric acid
        ASSERT_EQ(w.drugs.append(drug, index), 0);
        disk::DrugHeaderDisk header;
        header.header.name = *disk::HeaderName::from("Conditioner");
        header.header.description = *disk::text_field<512>("Binds chlorine");
        add(tank_, disk::DrugHeaderDisk::kType, 300, disk::pack(header));
        // A medicine has a second resource beside its header. Default contents are enough here,
        // but it has to exist: without it a dose is refused.
        add(tank_, disk::DrugDisk::kType, 300, disk::pack(disk::DrugDisk{}));
        w.water.volume = 50;
        w.heater.minimum = 18;
        w.heater.maximum = 32;
    }

    // Compares the number and the text together for items of source 0. A wrong row does not stop
    // the later ones, and the trace names the row that failed.
    void check(int32_t kind, const std::vector<Case>& cases) {
        for (const auto& [index, detail, result, text] : cases) {
            SCOPED_TRACE("item " + std::to_string(index) + " detail " + std::to_string(detail));
            EXPECT_EQ(read(0, kind, index, detail), std::make_pair(result, text));
        }
    }

    i16 tank_ = -1;
};

TEST_F(StockLists, Foods_ReadAndTheAmountToAdd) {
    // The id detail is the kind times 100000 plus the record's id: 9 x 100000 + 200 reads as
    // 900200. A detail that foods lack and an index past the last food both give 0 with an empty
    // text.
    check(kListFood, {
                         {0, kDetailName, 1, "Flakes"},
                         {0, kDetailMemo, 1, "Flakes memo"},
                         {0, kDetailId, 1, "900200"},
                         {0, kDetailStock, 1, "100"},
                         {0, kDetailAddAmount, 1, "4"},
                         {0, kDetailFoodTypeName, 1, "[7200.3]"},
                         {1, kDetailName, 1, "Pellets"},
                         {1, kDetailAddAmount, 1, "0"},
                         {0, kDetailSpecies, 0, ""},
                         {2, kDetailName, 0, ""},
                     });
    // (text, result, amount stored); a number gives 0 whether it was taken or not, the amount in
    // force is read back.
    const std::vector<std::tuple<std::string, int32_t, i16>> writes = {
        {"20", 0, 100},   // the whole stock
        {"21", 0, 100},   // more than the stock: the previous amount stays
        {"", 1, 0},       // nothing
        {"3", 0, 15},     //
        {"abc", 1, 15},   // not a number: nothing changes
        {"-2", 1, 15},    //
        {"6554", 0, 15},  // 5 x 6554 does not fit the amount's field
        {"99999999", 0, 15},
    };
    // The rows change the same food one after another, so their order matters: "3" stores 15, and
    // the rows after it must leave that 15 alone.
    for (const auto& [text, result, amount] : writes) {
        EXPECT_EQ(write(kListFood, 0, kDetailAddAmount, text.c_str()), result) << text;
        EXPECT_EQ(world().foods[0].portion, amount) << text;
    }
    // The amounts of all foods together stay below 32767.
    world().foods[1].stock = 32767;
    // 6551 would store 32755, which fits both the field and the stock, but with the 15 of food 0
    // the sum is 32770 and it is refused. 6000 stores 30000, a sum of 30015, and is taken.
    EXPECT_EQ(write(kListFood, 1, kDetailAddAmount, "6551"), 0);
    EXPECT_EQ(world().foods[1].portion, 0);
    EXPECT_EQ(write(kListFood, 1, kDetailAddAmount, "6000"), 0);
    EXPECT_EQ(world().foods[1].portion, 30000);
    EXPECT_EQ(read(0, kListFood, 1, kDetailAddAmount), std::make_pair(1, std::string("6000")));
    EXPECT_EQ(write(kListFood, 0, kDetailStock, "5"), 0);
    EXPECT_EQ(write(kListFood, 2, kDetailAddAmount, "5"), 0);
    EXPECT_TRUE(take_alerts().empty());

    // A header shorter than its fields reads the missing texts as empty.
    add(tank_, disk::FoodHeaderDisk::kType, 201, {5, 'S', 'h', 'o', 'r', 't'});
    // The resource is a length byte of 5 and five letters, and it ends before the description
    // begins.
    EXPECT_EQ(read(0, kListFood, 1, kDetailName), std::make_pair(1, std::string("Short")));
    EXPECT_EQ(read(0, kListFood, 1, kDetailMemo), std::make_pair(1, std::string()));
    Remove_Res_By_Id(201, disk::FoodHeaderDisk::kType, tank_);
    EXPECT_EQ(read(0, kListFood, 1, kDetailStock), std::make_pair(0, std::string()));
    EXPECT_EQ(write(kListFood, 1, kDetailAddAmount, "1"), 0);
    // One alert comes from the failed read and one from the failed write. The write's 0 alone
    // would prove nothing, because an accepted number gives 0 as well.
    EXPECT_EQ(take_alerts(), (std::vector<std::string>{"[6000.21]", "[6000.21]"}));
}

TEST_F(StockLists, Medicines_ReadAndDosed) {
    check(kListDrug, {
                         {0, kDetailName, 1, "Conditioner"},
                         {0, kDetailMemo, 1, "Binds chlorine"},
                         {0, kDetailId, 1, "1000300"},
                         {0, kDetailStock, 1, "10"},
                         {0, kDetailAddAmount, 0, ""},
                         {1, kDetailName, 0, ""},
                     });
    // An empty text is refused here, while for a food it sets the amount to nothing and gives 1.
    for (const char* bad : {"", "x", "3a", "-1"}) {
        EXPECT_EQ(write(kListDrug, 0, kDetailAddAmount, bad), 0) << bad;
    }
    EXPECT_EQ(write(kListDrug, 0, kDetailStock, "1"), 0);
    EXPECT_EQ(world().drugs[0].stock, 10);

    // Into the tank: a tablet drops and the dose waits to be released.
    EXPECT_EQ(write(kListDrug, 0, kDetailAddAmount, "2"), 1);
    // The stock is charged when the dose is given, 10 - 2 = 8, not when the waiting dose is
    // released.
    EXPECT_EQ(world().drugs[0].stock, 8);
    EXPECT_EQ(world().drugs[0].dose, 2);
    EXPECT_EQ(world().tablets.count(), 1);

    // While a water change is open only its new water gets the medicine.
    ASSERT_EQ(ChangeWater(0, kWaterChangeBegin), 1);
    // Both values are taken after the change has begun and before the dose, so the comparisons
    // below show what the dose alone did.
    const double tank_nitric = world().water.nitric_acid;
    const double new_nitric = Get_Water_Before()->nitric_acid;
    EXPECT_EQ(write(kListDrug, 0, kDetailAddAmount, "3"), 1);
    // The stock is charged as before, 8 - 3 = 5, but the waiting dose stays at 2 and no second
    // tablet drops.
    EXPECT_EQ(world().drugs[0].stock, 5);
    EXPECT_EQ(world().drugs[0].dose, 2);
    EXPECT_EQ(world().tablets.count(), 1);
    EXPECT_DOUBLE_EQ(world().water.nitric_acid, tank_nitric);
    EXPECT_GT(Get_Water_Before()->nitric_acid, new_nitric);
    ASSERT_EQ(ChangeWater(0, kWaterChangeEnd), 1);
    int notices = 0;
    for (const auto& r : received_copy())
        notices += r.message == HOST_MSG_EVENT && r.wparam == 2402;
    EXPECT_EQ(notices, 2);

    Remove_Res_By_Id(300, disk::DrugDisk::kType, tank_);
    EXPECT_EQ(write(kListDrug, 0, kDetailAddAmount, "1"), 0);
    EXPECT_EQ(world().drugs[0].stock, 5);
    EXPECT_EQ(take_alerts(), std::vector<std::string>{"[6000.23]"});
}

TEST_F(StockLists, Pathogens_NamesAndPages) {
    disk::PagedHeaderDisk head;
    head.name = *disk::HeaderName::from("White spot");
    head.second_name = *disk::HeaderName::from("Ichthyophthirius");
    // The page count has to match the pages appended behind the header.
    head.page_count = 3;
    std::vector<disk::HeaderPageDisk> pages(3);
    for (size_t i = 0; i < pages.size(); ++i) {
        pages[i].title = *disk::HeaderName::from("Title " + std::to_string(i + 1));
        pages[i].text = *disk::text_field<512>("Text " + std::to_string(i + 1));
    }
    add(tank_, disk::PagedHeaderDisk::kSicknessType, 400,
        disk::append_header_pages(disk::pack(head), pages));
    head.name = *disk::HeaderName::from("Fin rot");
    // With no pages the headings and the first page answer 0, not 1 with an empty text.
    head.page_count = 0;
    add(tank_, disk::PagedHeaderDisk::kSicknessType, 401, disk::pack(head));
    // The most pages a description has: the last one is detail 1009.
    head.name = *disk::HeaderName::from("Velvet");
    head.page_count = 9;
    // Resizing keeps the first three pages with their titles. Only the texts are replaced, and the
    // six new pages keep a default title that no case reads.
    pages.resize(9);
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i].text = *disk::text_field<512>("Page " + std::to_string(i + 1));
    add(tank_, disk::PagedHeaderDisk::kSicknessType, 403,
        disk::append_header_pages(disk::pack(head), pages));
    World& w = world();
    w.sicknesses[0].id = 400;
    w.sicknesses[1].id = 401;
    w.sicknesses[2].id = 402;  // no header
    w.sicknesses[3].id = 403;
    // The sicknesses are filled by position, not appended, so the count is set by hand. It makes
    // index 4 the first one past the end.
    w.sickness_count = 4;
    // Pages count up from kDetailFirstPage, so + 2 is the last of three and + 3 is past them.
    // Index 2 is left out because reading it raises an alert, which is checked separately below.
    check(kListPathogen, {
                             {0, kDetailName, 1, "White spot"},
                             {0, kDetailId, 1, "800400"},
                             {0, kDetailScientificName, 1, "Ichthyophthirius"},
                             {0, kDetailDescriptionHeadings, 1, "Title 1|Title 2|Title 3"},
                             {0, kDetailFirstPage, 1, "Text 1"},
                             {0, kDetailFirstPage + 2, 1, "Text 3"},
                             {0, kDetailFirstPage + 3, 0, ""},
                             {0, kDetailMemo, 0, ""},
                             {1, kDetailName, 1, "Fin rot"},
                             {1, kDetailDescriptionHeadings, 0, ""},
                             {1, kDetailFirstPage, 0, ""},
                             {3, kDetailFirstPage, 1, "Page 1"},
                             {3, 1009, 1, "Page 9"},
                             {3, 1010, 0, ""},
                             {4, kDetailName, 0, ""},
                         });
    EXPECT_TRUE(take_alerts().empty());
    EXPECT_EQ(read(0, kListPathogen, 2, kDetailName), std::make_pair(0, std::string()));
    EXPECT_EQ(take_alerts(), std::vector<std::string>{"[6000.29]"});
    EXPECT_EQ(write(kListPathogen, 0, kDetailName, "x"), 0);
}

// A food or a medicine leaves the aquarium once the user agreed; nothing else is removed.
TEST_F(StockLists, RemoveItem_AsksAndRemoves) {
    // These are turned down before the user is asked: a source other than 0, a kind that cannot be
    // removed, an index past the end and a negative one.
    for (const auto& [source, kind, index] : std::vector<std::tuple<int32_t, int32_t, int32_t>>{
             {1, kListFood, 0}, {0, kListFish, 0}, {0, kListFood, 2}, {0, kListFood, -1}}) {
        EXPECT_EQ(RemoveItem(0, source, kind, index), 0) << source << " " << kind << " " << index;
    }
    EXPECT_TRUE(take_alerts().empty());
    // Cancelled: nothing removed.
    EXPECT_EQ(RemoveItem(0, 0, kListFood, 0), 0);
    EXPECT_EQ(world().foods.count(), 2);
    EXPECT_EQ(take_alerts(), std::vector<std::string>{"[6001.20]"});
    answer = kHostAnswerGoOn;
    EXPECT_EQ(RemoveItem(0, 0, kListFood, 0), 1);
    ASSERT_EQ(world().foods.count(), 1);
    // The list closes up after a removal: Pellets move from index 1 to 0.
    EXPECT_EQ(world().foods[0].id, 201);
    EXPECT_EQ(RemoveItem(0, 0, kListDrug, 0), 1);
    EXPECT_EQ(world().drugs.count(), 0);
    EXPECT_EQ(take_alerts(), (std::vector<std::string>{"[6001.20]", "[6001.19]"}));
    EXPECT_EQ(RemoveItem(0, 0, kListDrug, 0), 0);
    // The lock was given back each time.
    EXPECT_EQ(write(kListFood, 0, kDetailAddAmount, ""), 1);
}

}  // namespace
