/*
 * Tells whether message texts should be Japanese, with reading the environment kept apart from the
 * decision on plain strings.
 */
#include "platform/locale_language.h"

#include <cstdlib>
#include <string_view>

namespace plat {

bool locale_is_japanese(const char* lc_all, const char* lc_messages, const char* lang) {
    for (const char* value : {lc_all, lc_messages, lang}) {
        // The first non-empty value decides alone: LC_ALL=C hides a Japanese LANG.
        if (value != nullptr && *value != '\0') return std::string_view(value).starts_with("ja");
    }
    return false;
}

bool messages_locale_is_japanese() {
    return locale_is_japanese(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                              std::getenv("LANG"));
}

}  // namespace plat
