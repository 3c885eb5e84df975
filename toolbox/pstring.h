// Length-prefixed strings (PString): conversions to and from C text, copies, comparisons, paths.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "toolbox/types.h"

namespace toolbox {

// A PString is one length byte (0-255) followed by that many bytes of code page 932 text, with
// no terminator. Record fields hold 33, 34 or 256 bytes.
constexpr size_t kPStringMaxLength = 255;
// A working buffer: the length byte, 255 characters and a terminator, so that the characters of
// a full string can also be read as C text in place.
constexpr size_t kPStringBufferSize = kPStringMaxLength + 2;

// Turns the C text in `buffer` into a PString in place and returns `buffer` (null for null).
// Text beyond 255 bytes is dropped, never splitting a two-byte character. Writes at most
// 256 bytes and never more than the text's own length plus one.
u8* C_To_PString(u8* buffer);
inline u8* C_To_PString(char* buffer) {
    return C_To_PString(reinterpret_cast<u8*>(buffer));
}

// Turns the PString in `buffer` into C text in place (length + 1 bytes written); returns the
// text, or null when the string is empty (the buffer then reads as the empty text).
char* PString_To_C(u8* buffer);

// Copies the length byte and the characters (length + 1 bytes into dst).
void Copy_PString(const u8* src, u8* dst);
// dst := src as a PString, at most 255 bytes of it (never splitting a character); returns dst.
// dst must hold 256 bytes.
u8* Copy_C_To_PString(const char* src, u8* dst);
// dst := src as C text (length + 1 bytes); returns dst, or null when src is empty.
char* Copy_PString_To_C(const u8* src, char* dst);

// Appends src's characters to dst (dst must hold 256 bytes). When both together would exceed
// 255 characters nothing is appended and false is returned.
bool Append_PString(const u8* src, u8* dst);

// 0 when both strings have the same length and bytes, else -1.
i16 Equal_PString(const u8* a, const u8* b);
// 1 when every character is '0'-'9' (also for the empty string), else 0.
i16 Is_PString_Digits(const u8* s);

// The size of the buffer Path_File_Name writes into.
constexpr size_t kFileNameBufferSize = 256;
// The file name with its extension (what follows the last folder separator) of a code page 932
// path as C text in `dst`, which holds kFileNameBufferSize bytes; returns dst. A name that does
// not fit is refused, not cut: dst becomes the empty text and the result is null. Both '\' and
// '/' separate folders, so a drive path ("C:\x\a.lmn") also gives its name; a '\' that is the
// second byte of a two-byte character is part of the name.
char* Path_File_Name(const char* path, char* dst);

// A path of the file system (UTF-8) as records hold it: code page 932, converted here once (a
// character code page 932 lacks becomes '?'). A path longer than `max_bytes` keeps its file name,
// cut at a character boundary when even that is too long, so a record never loses its place.
std::string record_path(std::string_view utf8_path, size_t max_bytes = kPStringMaxLength);
// A path that a record keeps to open the file again: its code page 932 bytes, or nothing when
// one of its characters has none (a '?' in its place would name another file).
std::optional<std::string> stored_path(std::string_view utf8_path);
// The path of the file system for a path a record keeps (code page 932). A record written before
// paths were converted holds the file system's own bytes: when those name a file and the
// converted path names none, they are taken as they are (an ASCII path reads the same either way).
std::string path_of_record(std::string_view stored);

// The characters of a PString; none for a null one.
inline std::string_view pstring_view(const u8* s) {
    return s == nullptr ? std::string_view()
                        : std::string_view(reinterpret_cast<const char*>(s + 1), s[0]);
}

// Stores `text` as a PString in a field of `field_size` bytes (length byte included). Text that
// does not fit is refused: the field is left untouched and false returned.
bool set_pstring(u8* field, size_t field_size, std::string_view text);

}  // namespace toolbox
