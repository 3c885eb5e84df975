// Where the pattern sprite sets lie: the guppy's 48 sets in five files of the engine's folder
// (sets 10 n .. 10 n + 9 in the n-th, 40-47 in the last) and the killifish's four (50-53) in a
// file of their own, each set's resources from its base id on.
#pragma once

#include <algorithm>
#include <array>

namespace genetics {

inline constexpr std::array<const char*, 5> kPatternFileNames{
    "GP15000.rez", "GP17000.rez", "GP19000.rez", "GP21000.rez", "GP23000.rez"};
inline constexpr const char* kKillifishPatternFile = "kf.rez";
inline constexpr int kFirstKillifishSet = 50;

// The first resource id of sprite set `set`.
constexpr int Pattern_Set_Base_Id(int set) {
    return 15000 + 200 * set;
}

// The file that sprite set `set` lies in.
constexpr const char* Pattern_File_Of_Set(int set) {
    return set >= kFirstKillifishSet
               ? kKillifishPatternFile
               : kPatternFileNames[static_cast<std::size_t>(std::min(set / 10, 4))];
}

}  // namespace genetics
