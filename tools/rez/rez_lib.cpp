// Manifests, string lists and building resource files for the `rez` tool and the generators.
#include "tools/rez/rez_lib.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>

#include "platform/cp932.h"
#include "platform/file.h"
#include "toolbox/memory.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_file.h"

using toolbox::Add_Res;
using toolbox::Close_Res_File;
using toolbox::Create_Res_File;
using toolbox::Dispose_Picture;
using toolbox::Free_Dib;
using toolbox::Get_Res_Error;
using toolbox::Is_Picture_Res_Type;
using toolbox::Load_Dib_From_Memory;
using toolbox::Load_Picture_Data;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Open_Res_File;
using toolbox::OsErr;
using toolbox::Picture_Rec;
using toolbox::Picture_To_Bmp_Image;
using toolbox::Res_Type;
using toolbox::Update_Res_File;

namespace rez {

namespace {

// Strips blanks and tabs from both ends, and from the right end also the carriage return that a
// CRLF manifest leaves once its lines are cut at '\n'.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The next token: a word, or a double-quoted text (no escapes). Nothing at the end or on an
// unterminated quote (then `bad` is set).
std::optional<std::string> next_token(std::string_view& rest, bool& bad) {
    rest = trim(rest);
    if (rest.empty()) return std::nullopt;
    if (rest.front() == '"') {
        const size_t end = rest.find('"', 1);
        if (end == std::string_view::npos) {
            bad = true;
            return std::nullopt;
        }
        // The quotes are dropped and blanks between them kept: from `"snd " 128` the closing quote
        // is found at 5, the token is the four bytes `snd ` and ` 128` stays in `rest`. This is
        // how a type with a blank passes the four-byte test in parse_type.
        std::string token(rest.substr(1, end - 1));
        rest.remove_prefix(end + 1);
        return token;
    }
    size_t end = rest.find_first_of(" \t");
    if (end == std::string_view::npos) end = rest.size();
    std::string token(rest.substr(0, end));
    rest.remove_prefix(end);
    return token;
}

// Pairs digits through `high`, which holds the first digit of a pair, or -1 when none is waiting.
// Blanks are skipped before that, so they may even split a pair: "4 1" gives the one byte 0x41. A
// digit still waiting at the end ("4a 1") refuses the whole text, while a text without digits
// gives empty data.
std::optional<std::vector<u8>> parse_hex(std::string_view text) {
    std::vector<u8> out;
    int high = -1;
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\r') continue;
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            return std::nullopt;
        if (high < 0) {
            high = v;
        } else {
            out.push_back(static_cast<u8>(high * 16 + v));
            high = -1;
        }
    }
    if (high >= 0) return std::nullopt;
    return out;
}

// Joins a manifest path to its base folder: "/a/b" and "c" give "/a/b/c", with no second slash
// when the base already ends in one. An absolute path, or a path with an empty base, comes back
// unchanged.
std::string resolve(const std::string& base, const std::string& path) {
    if (!path.empty() && path.front() == '/') return path;
    return base.empty() ? path : base + (base.back() == '/' ? "" : "/") + path;
}

// A stored 8-bit picture (BMP file image) from a BMP file's bytes.
std::optional<std::vector<u8>> picture_from_bmp(const std::vector<u8>& bmp) {
    u8* dib = Load_Dib_From_Memory(bmp);
    if (dib == nullptr) return std::nullopt;
    Picture_Rec rec;
    rec.dib = dib;
    // The record only points at `dib`, so the image has to be built before Free_Dib releases those
    // bytes.
    std::vector<u8> image = Picture_To_Bmp_Image(rec);
    Free_Dib(dib);
    return image;
}

// Builds the file at `part` and renames it to `out`; `part` is left behind on failure.
bool build_into(const std::vector<Entry>& entries, const std::string& part, const std::string& out,
                std::string& error) {
    Create_Res_File(part);
    // Create_Res_File returns nothing here; its outcome is read from Get_Res_Error, which must
    // therefore be asked before the next resource call.
    if (Get_Res_Error() != 0) {
        error = "cannot create " + part;
        return false;
    }
    const i16 file = Open_Res_File(part);
    bool ok = file >= 0;
    if (!ok) error = "cannot open " + part;
    // Failures in this loop clear `ok` instead of returning, so that control still reaches the
    // Close_Res_File below. A failed open takes the same way and adds nothing.
    for (const Entry& e : entries) {
        if (!ok) break;
        Mem_Handle h;
        // A picture resource is held in memory as a Picture_Rec, not as its stored bytes, so its
        // handle has the size of the record and Load_Picture_Data fills it from the BMP image.
        // Other types are copied byte for byte.
        if (Is_Picture_Res_Type(e.type)) {
            h = New_Handle(sizeof(Picture_Rec));
            if (h == nullptr || Load_Picture_Data(e.data, h) != 0) {
                Dispose_Picture(h);
                error = "line " + std::to_string(e.line) + ": " + type_text(e.type) +
                        " is a picture type and its data is not a usable BMP image";
                ok = false;
                break;
            }
        } else {
            h = New_Handle(static_cast<i32>(e.data.size()));
            // An empty entry is allowed and gets a handle of size 0; the copy is skipped because
            // data() of an empty vector may be null.
            if (h != nullptr && !e.data.empty()) std::memcpy(*h, e.data.data(), e.data.size());
        }
        // The name goes in as a length byte followed by its bytes: "ABC" becomes 3, 'A', 'B', 'C'.
        // The buffer has room for exactly 255 bytes of text, the most the length byte can count,
        // so e.name must not be longer; parse_manifest refuses longer names.
        u8 name[256];
        name[0] = static_cast<u8>(e.name.size());
        std::memcpy(name + 1, e.name.data(), e.name.size());
        Add_Res(h, e.type, e.id, name);
        if (const OsErr err = Get_Res_Error(); h == nullptr || err != 0) {
            error = "line " + std::to_string(e.line) + ": cannot add the resource (error " +
                    std::to_string(err) + ")";
            ok = false;
        }
    }
    // With no entries there is nothing to write back, and the file made by Create_Res_File is used
    // as it is.
    if (ok && !entries.empty() && Update_Res_File(file) != 1) {
        error = "cannot write " + out;
        ok = false;
    }
    // The resource file is closed before it is opened again below as a plain file and renamed, and
    // it is closed after a failure too.
    if (file >= 0) Close_Res_File(file);
    if (ok) {
        auto f = plat::File::open(part, plat::OpenMode::ReadWrite);
        // The steps run in this order and stop at the first failure: keep_access needs the old
        // `out` still in place, which commit_replace then replaces with `part`.
        ok = f && plat::keep_access(*f, out) == plat::FileError::None &&
             plat::commit_replace(*f, part, out) == plat::FileError::None;
        if (!ok) error = "cannot replace " + out;
    }
    return ok;
}

}  // namespace

std::optional<Res_Type> parse_type(std::string_view text) {
    if (text.size() != 4) return std::nullopt;
    Res_Type type = 0;
    // The first character ends up in the highest byte: "STR#" gives 0x53545223. The cast to u8
    // keeps a byte of 0x80 or more from being sign-extended over the characters already shifted
    // in.
    for (char c : text) type = (type << 8) | static_cast<u8>(c);
    return type;
}

std::string type_text(Res_Type type) {
    std::string out;
    // Goes from the highest byte down, the reverse of parse_type, so 0x41420A43 is shown as
    // AB\x0AC.
    for (int shift = 24; shift >= 0; shift -= 8) {
        const u8 c = static_cast<u8>(type >> shift);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::optional<std::vector<u8>> string_list(const std::vector<std::string>& strings) {
    // The count is read back as a signed 16-bit number by parse_string_list, so 32767 is the most
    // that survives the round trip.
    if (strings.size() > 32767) return std::nullopt;
    std::vector<u8> out(2);
    // The count is stored low byte first: 300 strings give 2C 01. Each string follows as a length
    // byte and its bytes, without a terminator.
    out[0] = static_cast<u8>(strings.size());
    out[1] = static_cast<u8>(strings.size() >> 8);
    for (const std::string& s : strings) {
        if (s.size() > 255) return std::nullopt;
        out.push_back(static_cast<u8>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
    }
    return out;
}

std::optional<std::vector<std::string>> parse_string_list(const std::vector<u8>& data) {
    if (data.size() < 2) return std::nullopt;
    // The cast to i16 makes a count with its top bit set negative (FF FF is -1), and such a list
    // is refused.
    const int count = static_cast<i16>(data[0] | (data[1] << 8));
    if (count < 0) return std::nullopt;
    std::vector<std::string> out;
    size_t pos = 2;
    for (int i = 0; i < count; ++i) {
        // The first test makes data[pos] readable and keeps the subtraction from wrapping below
        // zero. With 6 bytes and pos 2, three bytes remain after the length byte, so a length of 3
        // passes and 4 is refused.
        if (pos >= data.size() || data[pos] > data.size() - pos - 1) return std::nullopt;
        out.emplace_back(reinterpret_cast<const char*>(data.data() + pos + 1), data[pos]);
        pos += size_t{data[pos]} + 1;
    }
    return out;
}

// Takes lines off the front of `text` while counting them in `line_no`. The loop that collects a
// string list consumes from the same two variables, so the outer loop resumes after the list and
// line numbers stay right. An entry joins the result only after its whole line, its data and its
// key have been checked.
std::optional<std::vector<Entry>> parse_manifest(std::string_view text,
                                                 const std::string& base_folder,
                                                 std::string& error) {
    std::vector<Entry> entries;
    // Maps type and id to the line that first gave them, for the duplicate message.
    std::map<u64, int> seen;
    int line_no = 0;
    auto fail = [&](int line, const std::string& problem) {
        error = std::to_string(line) + ": " + problem;
        return std::nullopt;
    };
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = end == std::string_view::npos ? text : text.substr(0, end);
        // A last line without '\n' takes all the remaining text with it, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++line_no;
        std::string_view rest = trim(line);
        if (rest.empty() || rest.front() == '#') continue;
        bool bad = false;
        const auto type_token = next_token(rest, bad);
        const auto id_token = next_token(rest, bad);
        if (bad || !type_token || !id_token) return fail(line_no, "expected TYPE ID KIND");
        Entry entry;
        entry.line = line_no;
        const auto type = parse_type(*type_token);
        if (!type) return fail(line_no, "type \"" + *type_token + "\" is not four characters");
        entry.type = *type;
        unsigned id = 0;
        const auto [ptr, ec] =
            std::from_chars(id_token->data(), id_token->data() + id_token->size(), id);
        // from_chars accepts neither a sign nor leading blanks, and it stops at the first
        // character that is not a digit. The pointer test therefore refuses "12x", `ec` a number
        // too large for unsigned, and the last test values such as 70000 that would not fit the
        // 16-bit id.
        if (ec != std::errc() || ptr != id_token->data() + id_token->size() || id > 65535) {
            return fail(line_no, "id \"" + *id_token + "\" is not a number from 0 to 65535");
        }
        entry.id = static_cast<u16>(id);
        auto kind = next_token(rest, bad);
        if (kind && *kind == "name") {
            const auto name = next_token(rest, bad);
            if (bad || !name) return fail(line_no, "name needs a quoted text");
            const auto cp932 = plat::utf8_to_cp932(*name);
            if (!cp932) return fail(line_no, "name is not text that code page 932 can hold");
            // The length is measured after the conversion, since the CP932 bytes are what
            // build_into puts behind its single length byte.
            if (cp932->size() > 255) return fail(line_no, "name is longer than 255 bytes");
            entry.name = *cp932;
            kind = next_token(rest, bad);
        }
        if (bad || !kind) return fail(line_no, "expected hex, file, bmp or strings");
        if (*kind == "hex") {
            const auto data = parse_hex(rest);
            if (!data) return fail(line_no, "hex data must be pairs of hexadecimal digits");
            entry.data = *data;
        } else if (*kind == "file" || *kind == "bmp") {
            const auto arg = next_token(rest, bad);
            if (bad || !arg) return fail(line_no, *kind + " needs a path");
            const std::string path = resolve(base_folder, *arg);
            const auto data = plat::read_file_bytes(path);
            if (!data) return fail(line_no, "cannot read " + path);
            if (*kind == "file") {
                entry.data = *data;
            } else {
                const auto picture = picture_from_bmp(*data);
                if (!picture)
                    return fail(line_no, path + " is not an uncompressed BMP of 1, 4 or 8 bits");
                entry.data = *picture;
            }
        } else if (*kind == "strings") {
            std::vector<std::string> strings;
            // Kept because `line_no` has reached the end of the text by the time a missing "." is
            // noticed; the error should point at the entry that opened the list.
            const int start = line_no;
            bool closed = false;
            while (!text.empty()) {
                end = text.find('\n');
                std::string_view s = end == std::string_view::npos ? text : text.substr(0, end);
                text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
                ++line_no;
                // Only the carriage return goes; unlike entry lines these are not trimmed, so
                // blanks at either end belong to the string, and an empty line is an empty string.
                if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
                if (s == ".") {
                    closed = true;
                    break;
                }
                // Must follow the test for the closing line. A line ".." becomes "." and "..."
                // becomes "..", so text starting with a dot can still be written.
                if (!s.empty() && s.front() == '.') s.remove_prefix(1);
                const auto cp932 = plat::utf8_to_cp932(s);
                if (!cp932) return fail(line_no, "line is not text that code page 932 can hold");
                if (cp932->size() > 255)
                    return fail(line_no, "string is longer than 255 bytes in code page 932");
                strings.push_back(*cp932);
            }
            if (!closed) return fail(start, "string list is not ended by a line holding \".\"");
            const auto list = string_list(strings);
            // Each string was already held to 255 bytes above, so only the number of strings can
            // make string_list fail here.
            if (!list) return fail(start, "too many strings");
            entry.data = *list;
        } else {
            return fail(line_no, "unknown kind \"" + *kind + "\" (hex, file, bmp or strings)");
        }
        // For hex the rest of the line was the data itself and parse_hex has read it without
        // consuming it, so only the other kinds are tested for leftovers.
        if (!trim(rest).empty() && *kind != "hex")
            return fail(entry.line, "unexpected text after the entry");
        // Widened to 64 bits before the shift, so that no bits of the type are lost: 'STR#' with
        // id 128 gives 0x535452230080.
        const u64 key = (u64{entry.type} << 16) | entry.id;
        if (auto it = seen.find(key); it != seen.end()) {
            return fail(entry.line, type_text(entry.type) + " " + std::to_string(entry.id) +
                                        " is already given on line " + std::to_string(it->second));
        }
        seen[key] = entry.line;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// The resource manager writes a file back through a temporary of a fixed name in the file's folder,
// so two programs building files into one folder at the same time (the data and the sound
// generators of a parallel build) would take each other's temporary. Each file is therefore built
// in a folder of its own beside the target, then renamed into place.
bool build_file(const std::vector<Entry>& entries, const std::string& path, std::string& error) {
    const auto target = plat::replace_target(path);
    if (!target) {
        error = "cannot replace " + path +
                ": its links cannot be followed, or it has other names "
                "(hard links)";
        return false;
    }
    // The resolved target is used from here on, so the build folder sits beside the file that is
    // really replaced, and the final rename stays within that folder's tree.
    const std::string& out = *target;
    std::string folder = plat::folder_of(out) + ".rez-build-XXXXXX";
    // mkdtemp writes the unique name over the six X's in place, so `folder` must be modifiable and
    // holds the real name afterwards.
    if (::mkdtemp(folder.data()) == nullptr) {
        error = "cannot create a folder beside " + out;
        return false;
    }
    const std::string part = folder + "/" + out.substr(plat::folder_of(out).size()) + ".part";
    const bool ok = build_into(entries, part, out, error);
    std::error_code ec;
    // Clears the folder on both paths: after a failure it takes the unfinished part with it, after
    // success the part has already moved out. The error code overload keeps a failed cleanup from
    // throwing or changing the result.
    std::filesystem::remove_all(folder, ec);
    return ok;
}

}  // namespace rez
