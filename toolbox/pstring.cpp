// Length-prefixed string operations on caller-owned buffers.
#include "toolbox/pstring.h"

#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/cp932.h"

namespace toolbox {

u8* C_To_PString(u8* buffer) {
    if (buffer == nullptr) return nullptr;
    // The copy moves the text up one byte before it writes the length, so it works in place.
    return Copy_C_To_PString(reinterpret_cast<const char*>(buffer), buffer);
}

char* PString_To_C(u8* buffer) {
    const size_t length = buffer[0];
    std::memmove(buffer, buffer + 1, length);
    buffer[length] = 0;
    return length == 0 ? nullptr : reinterpret_cast<char*>(buffer);
}

void Copy_PString(const u8* src, u8* dst) {
    std::memmove(dst, src, size_t{src[0]} + 1);
}

u8* Copy_C_To_PString(const char* src, u8* dst) {
    // Copies straight into PString form: copying the whole text first could overrun dst. Looks no
    // further than one byte past the longest string, so a long text costs no more.
    const size_t length = strnlen(src, kPStringMaxLength + 1);
    const size_t kept = length <= kPStringMaxLength
                            ? length
                            : plat::cp932_cut_length({src, length}, kPStringMaxLength);
    std::memmove(dst + 1, src, kept);
    dst[0] = static_cast<u8>(kept);
    return dst;
}

char* Copy_PString_To_C(const u8* src, char* dst) {
    const size_t length = src[0];
    std::memmove(dst, src + 1, length);
    dst[length] = 0;
    return length == 0 ? nullptr : dst;
}

bool Append_PString(const u8* src, u8* dst) {
    const size_t total = size_t{dst[0]} + src[0];
    if (total > kPStringMaxLength) return false;
    std::memmove(dst + 1 + dst[0], src + 1, src[0]);
    dst[0] = static_cast<u8>(total);
    return true;
}

i16 Equal_PString(const u8* a, const u8* b) {
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0 ? 0 : -1;
}

i16 Is_PString_Digits(const u8* s) {
    for (size_t i = 1; i <= s[0]; ++i) {
        if (s[i] < '0' || s[i] > '9') return 0;
    }
    return 1;
}

namespace {

// Where the file name of a code page 932 path starts: after the last separator that is a
// character of its own.
size_t file_name_start(std::string_view path) {
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (plat::is_cp932_lead_byte(static_cast<unsigned char>(path[i]))) {
            ++i;
        } else if (path[i] == '\\' || path[i] == '/') {
            start = i + 1;
        }
    }
    return start;
}

}  // namespace

char* Path_File_Name(const char* path, char* dst) {
    std::string_view rest(path);
    rest.remove_prefix(file_name_start(rest));
    if (rest.size() >= kFileNameBufferSize) {
        dst[0] = 0;
        return nullptr;
    }
    std::memmove(dst, rest.data(), rest.size());
    dst[rest.size()] = 0;
    return dst;
}

std::string record_path(std::string_view utf8_path, size_t max_bytes) {
    std::string path = plat::utf8_to_cp932_lossy(utf8_path);
    if (path.size() <= max_bytes) return path;
    path.erase(0, file_name_start(path));
    path.resize(plat::cp932_cut_length(path, max_bytes));
    return path;
}

std::optional<std::string> stored_path(std::string_view utf8_path) {
    return plat::utf8_to_cp932(utf8_path);
}

std::string path_of_record(std::string_view stored) {
    const std::string raw(stored);
    const std::optional<std::string> path = plat::cp932_to_utf8(stored);
    if (!path) return raw;
    if (*path != raw) {
        std::error_code ec;
        if (!std::filesystem::exists(*path, ec) && std::filesystem::exists(raw, ec)) return raw;
    }
    return *path;
}

bool set_pstring(u8* field, size_t field_size, std::string_view text) {
    if (field_size == 0 || text.size() > kPStringMaxLength || text.size() > field_size - 1) {
        return false;
    }
    std::memmove(field + 1, text.data(), text.size());
    field[0] = static_cast<u8>(text.size());
    return true;
}

}  // namespace toolbox
