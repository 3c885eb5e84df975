// The `rez` command line: new, list, dump, extract and build.
#include <charconv>
#include <cstdio>
#include <ostream>

#include "platform/cp932.h"
#include "platform/file.h"
#include "toolbox/memory.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_file.h"
#include "tools/rez/rez_lib.h"

using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Create_Res_File;
using toolbox::Destroy_Memory_Pool;
using toolbox::Four_CC;
using toolbox::Get_Cur_File_Res;
using toolbox::Get_Handle_Size;
using toolbox::Get_Res_Error;
using toolbox::Init_Res_Manager;
using toolbox::Is_Picture_Res_Type;
using toolbox::List_Res_Entries;
using toolbox::Mem_Handle;
using toolbox::Open_Res_File;
using toolbox::Picture_Rec;
using toolbox::Picture_To_Bmp_Image;
using toolbox::Res_Entry_Info;
using toolbox::Res_Type;

namespace rez {

namespace {

constexpr const char* kUsage =
    "usage: lumarind-rez new FILE\n"
    "       lumarind-rez list FILE\n"
    "       lumarind-rez dump FILE TYPE ID\n"
    "       lumarind-rez extract FILE TYPE ID OUT\n"
    "       lumarind-rez build MANIFEST OUT\n"
    "       lumarind-rez --help | --version\n"
    "Files of the old formats are converted when they are opened.\n";

// The manager's state for one command, released on every path.
struct Session {
    // Handles loaded during a command belong to this span. Commands therefore pass resource bytes
    // around as vectors of their own, which do not depend on the manager or the pool.
    Session() { Init_Res_Manager(); }
    ~Session() {
        Close_Res_Manager();
        Destroy_Memory_Pool();
    }
};

// The whole text must be plain digits from 0 to 65535. from_chars accepts neither a sign nor
// leading spaces here, "12x" fails because the end is not reached, and 65536 parses but is refused
// before the cast could wrap it to 0.
std::optional<u16> parse_id(const std::string& text) {
    unsigned id = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (ec != std::errc() || ptr != text.data() + text.size() || id > 65535) return std::nullopt;
    return static_cast<u16>(id);
}

// The bytes a loaded resource is stored as.
std::optional<std::vector<u8>> stored_form(Res_Type type, Mem_Handle h) {
    // A failed load becomes an empty result, so callers can report it instead of reading through
    // the handle.
    if (h == nullptr) return std::nullopt;
    // A picture is held in memory as a Picture_Rec, so it is turned back into a BMP image rather
    // than copied byte for byte.
    if (Is_Picture_Res_Type(type))
        return Picture_To_Bmp_Image(*reinterpret_cast<const Picture_Rec*>(*h));
    return std::vector<u8>(*h, *h + Get_Handle_Size(h));
}

// A negative result means failure and the message is already written, so callers just return.
int open_or_fail(const std::string& path, std::ostream& err) {
    const i16 f = Open_Res_File(path);
    if (f < 0) err << kName << ": " << path << ": not a resource file, or it cannot be read\n";
    return f;
}

int cmd_new(const std::string& path, std::ostream& err) {
    // The outcome is read from Get_Res_Error, so no other resource call may come between the two.
    Create_Res_File(path);
    if (Get_Res_Error() != 0) {
        err << kName << ": " << path
            << ": cannot be created (it exists, or the folder is not writable)\n";
        return 1;
    }
    return 0;
}

int cmd_list(const std::string& path, std::ostream& out, std::ostream& err) {
    const i16 f = open_or_fail(path, err);
    if (f < 0) return 1;
    int status = 0;
    // An entry that cannot be loaded is still listed, as "unreadable", and the loop goes on. The
    // exit status becomes 1 and one summary message follows after the file is closed.
    for (const Res_Entry_Info& e : List_Res_Entries(f)) {
        const auto data = stored_form(e.type, Get_Cur_File_Res(e.type, e.id));
        char line[64];
        std::snprintf(line, sizeof line, "%-8s %5u %9s  ", type_text(e.type).c_str(), e.id,
                      data ? std::to_string(data->size()).c_str() : "unreadable");
        // The name is streamed separately, so its length does not matter to the fixed buffer
        // above.
        out << line << plat::cp932_to_utf8_lossy(e.name) << '\n';
        if (!data) status = 1;
    }
    Close_Res_File(f);
    if (status != 0) err << kName << ": " << path << ": some resources cannot be read\n";
    return status;
}

// The resource named on the command line, in its stored form; nothing after reporting why.
std::optional<std::vector<u8>> find(const std::string& path, const std::string& type_arg,
                                    const std::string& id_arg, Res_Type& type, std::ostream& err) {
    // Both arguments are checked before the file is opened, and a bad type is reported ahead of a
    // bad id. The caller's type is set only once both are good.
    const auto t = parse_type(type_arg);
    const auto id = parse_id(id_arg);
    if (!t || !id) {
        err << kName << ": "
            << (!t ? "type \"" + type_arg + "\" is not four characters"
                   : "id \"" + id_arg + "\" is not 0-65535")
            << '\n';
        return std::nullopt;
    }
    type = *t;
    const i16 f = open_or_fail(path, err);
    if (f < 0) return std::nullopt;
    auto data = stored_form(type, Get_Cur_File_Res(type, *id));
    // Closing before the check covers success and failure alike; data holds its own copy of the
    // bytes.
    Close_Res_File(f);
    if (!data)
        err << kName << ": " << path << ": no readable resource " << type_text(type) << ' ' << *id
            << '\n';
    return data;
}

int cmd_dump(const std::vector<std::string>& a, std::ostream& out, std::ostream& err) {
    Res_Type type = 0;
    const auto data = find(a[1], a[2], a[3], type, err);
    if (!data) return 1;
    // String lists print as text, numbered from 1. A damaged one falls through to the hex dump,
    // and the command still returns 0.
    if (type == Four_CC("STR#")) {
        if (const auto strings = parse_string_list(*data)) {
            for (size_t i = 0; i < strings->size(); ++i)
                out << i + 1 << ": " << plat::cp932_to_utf8_lossy((*strings)[i]) << '\n';
            return 0;
        }
        err << kName << ": " << a[1] << ": the string list is damaged; its bytes follow\n";
    }
    // Sixteen bytes a row, the last one shorter: 20 bytes give row 00000000 with 16 and row
    // 00000010 with 4. Empty data prints nothing.
    for (size_t row = 0; row < data->size(); row += 16) {
        // A full row needs 8 digits, a space and 16 times 3 characters, 57 in all, so the buffer
        // leaves room to spare.
        char line[80];
        int n = std::snprintf(line, sizeof line, "%08zx ", row);
        for (size_t i = row; i < row + 16 && i < data->size(); ++i)
            n += std::snprintf(line + n, sizeof line - n, " %02x", (*data)[i]);
        out << line << '\n';
    }
    return 0;
}

int cmd_extract(const std::vector<std::string>& a, std::ostream& err) {
    Res_Type type = 0;
    const auto data = find(a[1], a[2], a[3], type, err);
    if (!data) return 1;
    // The bytes go to a ".part" file beside the target and replace it only once they are
    // completely written, so a failed write does not leave a half-written target.
    const auto target = plat::replace_target(a[4]);
    const std::string part = target ? *target + ".part" : std::string();
    auto file = target ? plat::create_temp(part, *target) : std::nullopt;
    // The order of the tests matters: file is set only when target is, so neither is dereferenced
    // while empty.
    if (!file || !file->write_at(0, *data) ||
        plat::commit_replace(*file, part, *target) != plat::FileError::None) {
        // Removed only if this call created it; a ".part" file that could not be created is left
        // alone.
        if (file) plat::remove_file(part);
        err << kName << ": " << a[4] << ": cannot be written\n";
        return 1;
    }
    return 0;
}

int cmd_build(const std::string& manifest, const std::string& out_path, std::ostream& err) {
    const auto text = plat::read_file_bytes(manifest);
    if (!text) {
        err << kName << ": " << manifest << ": cannot be read\n";
        return 1;
    }
    std::string error;
    // The view borrows the bytes in text, which must stay alive during the call. The manifest's
    // folder goes along with it.
    const auto entries =
        parse_manifest(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()),
                       plat::folder_of(manifest), error);
    if (!entries) {
        err << kName << ": " << manifest << ":" << error << '\n';
        return 1;
    }
    // Both stages report through the same string, but a parse error is shown against the manifest
    // and a build error against the output file.
    if (!build_file(*entries, out_path, error)) {
        err << kName << ": " << out_path << ": " << error << '\n';
        return 1;
    }
    return 0;
}

}  // namespace

// Returns 0 on success, 1 when a command fails and 2 when the command line fits no command. The
// count n includes the command word, so the exact match guarantees the arguments that each command
// reads by position.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const std::string command = args.empty() ? "" : args[0];
    const size_t n = args.size();
    if ((command == "-h" || command == "--help") && n == 1) {
        out << kUsage;
        return 0;
    }
    // Created after the help check, so printing the usage does not start the resource manager. It
    // lives until the chosen command has returned.
    Session session;
    if (command == "new" && n == 2) return cmd_new(args[1], err);
    if (command == "list" && n == 2) return cmd_list(args[1], out, err);
    if (command == "dump" && n == 4) return cmd_dump(args, out, err);
    if (command == "extract" && n == 5) return cmd_extract(args, err);
    if (command == "build" && n == 3) return cmd_build(args[1], args[2], err);
    err << kUsage;
    return 2;
}

}  // namespace rez
