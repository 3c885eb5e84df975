// One typed settings value: shared by the settings keys and the hive files that store them.
#pragma once

#include <cstdint>
#include <string>

namespace plat {

enum class SettingType { Text, Number };

struct SettingValue {
    SettingType type = SettingType::Text;
    std::string text;     // the bytes of a Text value
    uint32_t number = 0;  // a Number value
};

}  // namespace plat
