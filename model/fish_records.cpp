// Initial values of fish and egg records.
#include "model/fish_records.h"

#include "toolbox/clock.h"

using toolbox::Get_Current_Seconds;

namespace model {

void Init_Fish_Record(Fish_Record& fish) {
    fish = Fish_Record{};
    fish.birth_time = Get_Current_Seconds();
}

void Init_Egg_Record(Egg_Record& egg) {
    egg = Egg_Record{};
}

}  // namespace model
