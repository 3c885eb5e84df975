// Text in code page 932 (Japanese Windows) and UTF-8, converted through iconv.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// UTF-8 text of CP932 bytes; nothing when the bytes are not valid CP932.
std::optional<std::string> cp932_to_utf8(std::string_view cp932);

// CP932 bytes of UTF-8 text; nothing when the text is not valid UTF-8 or holds a character
// CP932 cannot represent.
std::optional<std::string> utf8_to_cp932(std::string_view utf8);

// CP932 text for display: invalid bytes become '?' instead of failing.
std::string cp932_to_utf8_lossy(std::string_view cp932);

// CP932 text of UTF-8 for display: invalid bytes and characters CP932 cannot hold become '?'.
std::string utf8_to_cp932_lossy(std::string_view utf8);

// Whether `byte` starts a two-byte CP932 character.
bool is_cp932_lead_byte(unsigned char byte);

// The longest prefix of `cp932`, at most `max_bytes` long, that does not split a character.
size_t cp932_cut_length(std::string_view cp932, size_t max_bytes);

// The longest prefix of `utf8`, at most `max_bytes` long, that does not split a character.
size_t utf8_cut_length(std::string_view utf8, size_t max_bytes);

}  // namespace plat
