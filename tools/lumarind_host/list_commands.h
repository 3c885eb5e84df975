// The list protocol from a shell: every detail of every item of a kind, and one write.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "tools/lumarind_host/host_pictures.h"

namespace driver {

// Prints "ITEM<TAB>CODE<TAB>TEXT" (UTF-8) for each item of `kind` of the open aquarium, with
// `detail` only or with every detail code the read answers. The tank (kind 1) is its one item.
// Exit status 0, or 1 when the kind has no count.
int print_list(const EngineApi& api, int32_t aquarium, int32_t kind, std::optional<int32_t> detail,
               std::FILE* out);

// Writes `value` (UTF-8) to one detail: exit status 0 when the engine took it, else 1.
int set_list_detail(const EngineApi& api, int32_t aquarium, int32_t kind, int32_t index,
                    int32_t detail, const std::string& value);

}  // namespace driver
