// The language the C library takes for message texts from the environment.
#pragma once

namespace plat {

// Whether the locale named by the first of LC_ALL, LC_MESSAGES and LANG that is set and not empty
// (null or "" for one not set) is Japanese ("ja", "ja_JP.UTF-8"); no locale at all is not.
bool locale_is_japanese(const char* lc_all, const char* lc_messages, const char* lang);
// The same for this process's environment.
bool messages_locale_is_japanese();

}  // namespace plat
