// Kind 9, the foods of the open aquarium: names, stock, type, and the amount the next feeding
// adds (held as 5 x the number the user sees).
#include "engine/lumarind_api.h"
#include "host/list_headers.h"
#include "host/list_kinds.h"
#include "host/list_texts.h"
#include "model/disk/header_records.h"
#include "model/tank_setters.h"
#include "model/world.h"
#include "toolbox/errors.h"
#include "toolbox/message_text.h"
#include "toolbox/pstring.h"

using toolbox::kPStringMaxLength;
using toolbox::Report_Error;

using model::Food_Record;
using model::FoodTable;
using model::Set_Food_Record;
using model::world;

namespace host {
namespace {

using namespace lumarind_api;

constexpr i16 kAlertFoodHeader = 1021;
constexpr i16 kFoodTypeNames = 7200;
constexpr i32 kAmountUnit = 5;
// The largest number whose stored amount (5 x) fits the record's 16-bit field.
constexpr i32 kMostToAdd = 32767 / kAmountUnit;
constexpr i32 kAmountsLimit = 32767;

bool is_valid_food_index(i32 index) {
    return index >= 0 && index < world().foods.count();
}

i16 load_food_header(i32 index, disk::FoodHeaderDisk& header) {
    const i16 e = Load_Header(disk::FoodHeaderDisk::kType, world().foods[index].id, header);
    if (e != 0) Report_Error(kAlertFoodHeader, e, 0);
    return e;
}

// Whether the foods' amounts to add together reach the 16-bit limit.
bool amounts_too_large() {
    const FoodTable& foods = world().foods;
    i32 sum = 0;
    for (i16 i = 0; i < foods.count() && sum < kAmountsLimit; ++i) sum += foods[i].portion;
    return sum >= kAmountsLimit;
}

}  // namespace

i32 List_Food_Get(i32 index, i32 code, std::string& out) {
    if (!is_valid_food_index(index)) return 0;
    disk::FoodHeaderDisk header;
    if (load_food_header(index, header) != 0) return 0;
    const Food_Record& food = world().foods[index];
    switch (code) {
        case kDetailName:
            out = header.header.name.view();
            return 1;
        case kDetailMemo:
            out = disk::text_of(header.header.description);
            return 1;
        case kDetailId:
            out = Format_Item_Id(food.id, kListFood);
            return 1;
        case kDetailStock:
            out = whole_number(food.stock);
            return 1;
        case kDetailAddAmount:
            out = whole_number(food.portion / kAmountUnit);
            return 1;
        case kDetailFoodTypeName:
            out = toolbox::string_list_item(kFoodTypeNames, food.type_code);
            return 1;
        default:
            return 0;
    }
}

// The amount in force is read back through 801: a number gives 0 whether it was taken or not.
i32 List_Food_Set(i32 index, i32 code, std::string_view input) {
    if (code != kDetailAddAmount || !is_valid_food_index(index)) return 0;
    disk::FoodHeaderDisk header;
    if (load_food_header(index, header) != 0) return 0;
    const std::string_view text = input.substr(0, kPStringMaxLength);
    const i16 food = static_cast<i16>(index);
    Food_Record record = world().foods[food];
    if (text.empty()) {
        record.portion = 0;
        Set_Food_Record(food, record);
        return 1;
    }
    if (!is_all_digits(text)) return 1;
    const i32 number = Parse_Clamped_Number(text, 0, kMostToAdd + 1);
    if (number > kMostToAdd) return 0;
    const i16 previous = record.portion;
    record.portion = static_cast<i16>(number * kAmountUnit);
    Set_Food_Record(food, record);
    if (record.stock < record.portion || amounts_too_large()) {
        record.portion = previous;
        Set_Food_Record(food, record);
    }
    return 0;
}

}  // namespace host
