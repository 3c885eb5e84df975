// The data updater's test fixture and the test-only writer of old files.
#include "tests/updater/updater_fixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/file.h"
#include "platform/settings.h"
#include "tests/common/temp_folder.h"
#include "toolbox/context.h"
#include "toolbox/res/picture.h"
#include "toolbox/res/res_config.h"
#include "toolbox/res/res_file.h"
#include "updater/conversion.h"
#include "updater/rez_locator.h"
#include "updater/updater_commands.h"

using toolbox::Add_Res;
using toolbox::Close_Res_File;
using toolbox::Close_Res_Manager;
using toolbox::Count_Cur_File_Res;
using toolbox::Create_Res_File;
using toolbox::CurrentResFile;
using toolbox::Destroy_Memory_Pool;
using toolbox::Four_CC;
using toolbox::Get_Cur_File_Res;
using toolbox::Get_Res_Error;
using toolbox::Get_Res_Info;
using toolbox::Init_Res_Manager;
using toolbox::Is_Picture_Res_Type;
using toolbox::Load_Picture_Data;
using toolbox::Mem_Handle;
using toolbox::New_Handle;
using toolbox::Open_Res_File;
using toolbox::Picture_Rec;
using toolbox::Picture_To_Bmp_Image;
using toolbox::Release_Res;
using toolbox::Res_Type;

namespace updater_test {

namespace {

// ADD_FAILURE marks the test as failed but does not leave the function, so the first layout is
// returned just to have a valid reference.
const updater::RecordLayout& layout_of(Res_Type type) {
    for (const auto& layout : updater::Old_Record_Layouts()) {
        if (layout.type == type) return layout;
    }
    ADD_FAILURE() << "no old layout";
    return updater::Old_Record_Layouts().front();
}

// Undoes one field move: reads at the new offset and writes at the old one. It writes just the
// bytes in use, so the target must be zeroed beforehand.
void unmove_field(const updater::FieldMove& f, const u8* from, u8* to) {
    const u8* src = from + f.new_at;
    u8* dst = to + f.old_at;
    switch (f.rule) {
        case updater::FieldRule::PString:
            // The length byte counts itself in: a length of 5 copies 6 bytes, capped at the
            // field's width.
            std::memcpy(dst, src, std::min<size_t>(src[0] + 1u, f.width));
            break;
        case updater::FieldRule::Text:
            // The terminating zero is copied too, unless the text fills the whole field and has
            // none.
            std::memcpy(dst, src,
                        std::min<size_t>(strnlen(reinterpret_cast<const char*>(src), f.width) + 1,
                                         f.width));
            break;
        case updater::FieldRule::TextNoLength: {
            // One byte of the width is kept for the length that goes in front, so "Mixed" becomes
            // a 5 and five characters, without a zero.
            const size_t length = strnlen(reinterpret_cast<const char*>(src), f.width - 1u);
            dst[0] = static_cast<u8>(length);
            std::memcpy(dst + 1, src, length);
            break;
        }
        case updater::FieldRule::Plain:
            std::memcpy(dst, src, f.width);
            break;
    }
}

// The array reference of five admits just literals of four characters and their zero, so a code of
// the wrong length does not compile.
Res_Type t(const char (&code)[5]) {
    return Four_CC(code);
}

OldEntry entry(const char (&type)[5], int id, Bytes data, std::string name = {}) {
    return {Four_CC(type), static_cast<u16>(id), std::move(name), std::move(data)};
}

// Pictures must be loaded into a Picture_Rec, while other types are stored as their raw bytes. A
// failed ASSERT leaves this function but not its caller, which goes on with the next entry.
void add_entry(Res_Type type, int id, const Bytes& data, std::string_view name) {
    Mem_Handle h;
    if (Is_Picture_Res_Type(type)) {
        h = New_Handle(sizeof(Picture_Rec));
        ASSERT_EQ(Load_Picture_Data(data, h), 0);
    } else {
        h = restest::handle_of(data);
    }
    Add_Res(h, type, static_cast<u16>(id), restest::PStr(name));
    ASSERT_EQ(Get_Res_Error(), 0);
}

}  // namespace

// Takes the record by value and returns it, so calls can be nested to fill several fields. The
// text must be at most 255 bytes and fit behind `at`; bytes after it keep their values.
Bytes with_pstring(Bytes record, size_t at, std::string_view text) {
    record[at] = static_cast<u8>(text.size());
    std::memcpy(record.data() + at + 1, text.data(), text.size());
    return record;
}

// The item count is read from the new record, so it must be stored there before this call. Two
// species pages, for example, turn 582 + 2 * 546 = 1674 bytes into 582 + 2 * 545 = 1672.
Bytes to_old_layout(Res_Type type, const Bytes& new_record) {
    const auto& layout = layout_of(type);
    size_t items = 0;
    if (layout.count_at)
        items = static_cast<size_t>(
            std::max<i16>(0, bytes::load_i16_le(new_record.data() + *layout.count_at)));
    // Starting from zeros leaves padding and the unused ends of text fields zero.
    Bytes old(layout.old_size + items * layout.old_item_size, 0);
    for (const auto& f : layout.fields) unmove_field(f, new_record.data(), old.data());
    for (size_t k = 0; k < items; ++k) {
        // Item field offsets are relative to their item, so both base pointers step on by their
        // own item size.
        for (const auto& f : layout.item_fields) {
            unmove_field(f, new_record.data() + layout.new_size + k * layout.new_item_size,
                         old.data() + layout.old_size + k * layout.old_item_size);
        }
    }
    return old;
}

Bytes picture(u8 value) {
    return restest::bmp_image(8, 8, 6, 0, [value](int, int) { return value; });
}

Bytes version(i16 value) {
    Bytes v(2);
    bytes::store_i16_le(v.data(), value);
    return v;
}

// Built at the current offsets, with the description at 34, and then converted as 'AccH'. The
// filter and heater headers of the aquarium file use this same shape.
Bytes old_item_header(std::string_view name, std::string_view description) {
    Bytes r = with_pstring(Bytes(546, 0), 0, name);
    std::memcpy(r.data() + 34, description.data(), description.size());
    return to_old_layout(t("AccH"), r);
}

Bytes old_fish_record(std::string_view species, std::string_view name) {
    Bytes r = with_pstring(with_pstring(Bytes(388, 0), 0, species), 328, name);
    r[260] = 'F';
    bytes::store_i16_le(r.data() + 276, 100);  // health
    return to_old_layout(t("FshI"), r);
}

Bytes old_egg_record(std::string_view species) {
    return to_old_layout(t("EggI"),
                         with_pstring(with_pstring(Bytes(342, 0), 0, species), 298, "Clutch"));
}

Bytes old_fish_header(std::string_view name) {
    Bytes r = with_pstring(Bytes(1134, 0), 0, name);
    r = with_pstring(r, 290, "River");
    r = with_pstring(r, 546, "Mum");
    return to_old_layout(t("FshH"), r);
}

// Each page gets a title at its start and a text 34 bytes in; page 1, for example, starts at 582 +
// 546 = 1128.
Bytes old_species_header(std::string_view name, int pages) {
    Bytes r = with_pstring(Bytes(582 + 546 * static_cast<size_t>(pages), 0), 0, name);
    // Without the count, to_old_layout would see no pages and return the bare header.
    bytes::store_i16_le(r.data() + 580, static_cast<i16>(pages));
    for (int k = 0; k < pages; ++k) {
        const size_t at = 582 + 546 * static_cast<size_t>(k);
        r = with_pstring(r, at, "Page " + std::to_string(k));
        std::memcpy(r.data() + at + 34, "Text", 4);
    }
    return to_old_layout(t("FsTH"), r);
}

OldFile old_drug_file() {
    OldFile f;
    for (int id : {900, 901, 902}) {
        f.entries.push_back(entry("DrgI", id, Bytes(20, 1)));
        f.entries.push_back(entry("DRDP", id, picture(1)));
    }
    return f;
}

// The one builder here that clears version2, so its file is written in format 1000. Its
// description is set as zero-ended text and gets its length byte from the conversion.
OldFile old_food_file() {
    Bytes header = with_pstring(Bytes(548, 0), 0, "Flakes");
    std::memcpy(header.data() + 34, "Mixed", 5);
    return {{entry("Fd_I", 700, Bytes(30, 2)), entry("Fd_H", 700, to_old_layout(t("Fd_H"), header)),
             entry("FDPC", 700, picture(1)), entry("FDDP", 700, picture(1))},
            false};
}

OldFile old_plant_file() {
    Bytes paged = with_pstring(Bytes(70 + 546 * 2, 0), 0, "Cabomba");
    bytes::store_i16_le(paged.data() + 68, 2);
    // Titles the second page, at 70 + 546 = 616; the first stays empty.
    paged = with_pstring(paged, 70 + 546, "Care");
    Bytes header = with_pstring(Bytes(290, 0), 0, "Cabomba");
    std::memcpy(header.data() + 34, "Fine leaves", 11);
    return {{entry("PlTI", 4100, Bytes(40, 3), "Cabomba"),
             entry("PlTH", 4100, to_old_layout(t("PlTH"), paged), "Cabomba"),
             entry("PlPH", 128, to_old_layout(t("PlPH"), header)), entry("PLPC", 4100, picture(1)),
             entry("PLDP", 4100, picture(1))}};
}

// The names of 301 and 302 differ just in the case of their first letter. Item 302 also has no
// 'ACDP' picture, and 300 alone has an 'ACPC'.
OldFile old_accessory_file() {
    return {{entry("AccI", 300, Bytes(24, 4)), entry("AccI", 301, Bytes(24, 4)),
             entry("AccI", 302, Bytes(24, 4)),
             entry("AccH", 300, old_item_header("Rock", "A rock")),
             entry("AccH", 301, old_item_header("Kinkaku-ji", "A temple")),
             entry("AccH", 302, old_item_header("kinkaku-ji", "Another temple")),
             entry("ACPC", 300, picture(1)), entry("ACDP", 300, picture(1)),
             entry("ACDP", 301, picture(1))}};
}

OldFile old_engine_file() {
    return {{entry("EvDP", 128, picture(1)), entry("LmVe", 128, version(110)),
             entry("Ligt", 400, Bytes{0, 1, 0, 0})}};
}

// Type records share the id `fish_type`, while the fish themselves count up from 1280. With the
// defaults that gives fish 1280 and 1281.
OldFile old_fish_file(int fish_type, std::string_view species, int fish) {
    const std::string name(species);
    OldFile f;
    f.entries = {entry("FsTI", fish_type, Bytes(200, 5), name),
                 entry("FsTH", fish_type, old_species_header(species, 1), name),
                 entry("FsT2", fish_type, Bytes(60, 6)),
                 entry("FiVe", fish_type, version(110)),
                 entry("FADP", fish_type, picture(1)),
                 entry("FBDP", fish_type, picture(1)),
                 entry("EGDP", fish_type, picture(1)),
                 entry("EggI", fish_type, old_egg_record(species)),
                 entry("EggH", fish_type, old_fish_header("Clutch"))};
    // These pictures take consecutive ids from the type's own: 3200 to 3202 for 'FAPC', 3200 and
    // 3201 for 'FBPC'.
    for (int i = 0; i < 3; ++i) f.entries.push_back(entry("FAPC", fish_type + i, picture(1)));
    for (int i = 0; i < 2; ++i) f.entries.push_back(entry("FBPC", fish_type + i, picture(1)));
    for (int i = 0; i < fish; ++i) {
        f.entries.push_back(
            entry("FshI", 1280 + i, old_fish_record(species, "Fish " + std::to_string(i)), "F"));
        f.entries.push_back(entry("FshH", 1280 + i, old_fish_header("Fish " + std::to_string(i))));
    }
    return f;
}

// Extends the default fish file, so it also holds the Guppy type and its two fish.
OldFile old_aquarium_file() {
    OldFile f = old_fish_file();
    const Bytes feeder = to_old_layout(t("FdHd"), with_pstring(Bytes(546, 0), 0, "Feeder"));
    Bytes sickness(8, 7);
    for (auto e :
         {entry("Watr", 400, Bytes(40, 8)), entry("LuVe", 128, version(110)),
          entry("Ligt", 400, Bytes{0, 1, 0, 0}), entry("DrgI", 900, Bytes(20, 1)),
          entry("DRDP", 900, picture(1)), entry("AccI", 300, Bytes(24, 4)),
          entry("AccH", 300, old_item_header("Rock", "A rock")), entry("ACDP", 300, picture(1)),
          entry("FltH", 400, old_item_header("Filter", "")),
          entry("HtrH", 400, old_item_header("Heater", "")), entry("FdHd", 400, feeder),
          entry("SicI", 400, sickness)})
        f.entries.push_back(e);
    return f;
}

// The file has to be created before it can be opened for adding, and it is closed before the
// manager and the memory pool go.
void write_updater_rez(const std::string& at, bool with_preview) {
    Init_Res_Manager(toolbox::kSmallLibraryResConfig);
    Create_Res_File(at);
    ASSERT_EQ(Get_Res_Error(), 0);
    const i16 f = Open_Res_File(at);
    ASSERT_GE(f, 0);
    if (with_preview)
        add_entry(t("PICT"), 264,
                  restest::bmp_image(8, 4, 2, 0, [](int x, int y) { return x + 4 * y; }), "");
    add_entry(t("LigH"), 400, with_pstring(Bytes(546, 0), 0, "New light"), "");
    for (const auto& [type, name] :
         {std::pair{3200, "Guppy"}, std::pair{10000, "Vodo"}, std::pair{10200, "Ridevo"}}) {
        add_entry(t("FsTI"), type, Bytes(200, 9), name);
        // These records are already in the current layout, and their count of 0 means no pages
        // follow.
        add_entry(t("FsTH"), type, with_pstring(Bytes(582, 0), 0, name), name);
    }
    // Pixel value 9 sets these pictures apart from those of the old files, which use 1, so a test
    // can tell which source a picture came from.
    for (Res_Type type : {t("FADP"), t("FBDP"), t("EGDP")}) add_entry(type, 3200, picture(9), "");
    add_entry(t("SuS#"), 3200, Bytes{0, 1, 0x90, 1}, "");
    add_entry(t("PrF#"), 3200, Bytes{0, 1, 2, 0}, "");
    for (int id = 3200; id < 3204; ++id) add_entry(t("ELRA"), id, Bytes(12, 9), "");
    for (int id = 3200; id < 3202; ++id) add_entry(t("ELRB"), id, Bytes(12, 9), "");
    add_entry(t("DRDP"), 900, picture(9), "");
    add_entry(t("DRDP"), 901, picture(9), "");
    add_entry(t("FDDP"), 700, picture(9), "");
    add_entry(t("PLDP"), 4100, picture(9), "");
    add_entry(t("ACDP"), 900, picture(9), "Rock");
    // Value 8 tells this picture, found by id, from the "Rock" one with 9.
    add_entry(t("ACDP"), 142, picture(8), "");
    Close_Res_File(f);
    ASSERT_EQ(Get_Res_Error(), 0);
    Close_Res_Manager();
    Destroy_Memory_Pool();
}

// Registration comes last, once the system root, the resource file, the folder setting and the
// drives are in place. The settings key is created after the environment variable points into the
// scratch folder.
void UpdaterTest::SetUp() {
    dir_ = test_support::make_temp_folder("lumarind-updater-");
    ASSERT_FALSE(dir_.empty());
    // saved_root_ stays empty when the variable was not set, which TearDown needs to know to
    // remove it again rather than set it to an empty text.
    if (const char* root = std::getenv("LUMARIND_SYSTEM_ROOT")) saved_root_ = root;
    setenv("LUMARIND_SYSTEM_ROOT", (dir_ + "/root").c_str(), 1);
    std::filesystem::create_directories(dir_ + "/root");
    std::filesystem::create_directories(dir_ + "/rez");
    rez_path_ = dir_ + "/rez/Updater.rez";
    write_updater_rez(rez_path_);
    const auto key =
        plat::SettingsKey::create(plat::SettingsHive::LocalMachine, updater::kUpdaterKey);
    // The first folder of the list is never created here, so the search has to go on to the second
    // to find the file.
    ASSERT_TRUE(key &&
                key->write_text(updater::kHardDiskFolders, dir_ + "/elsewhere;" + dir_ + "/rez"));
    // The updater gets a pointer to a member of this fixture, so TearDown must take it back before
    // the fixture is destroyed.
    updater::Set_Cd_Drives(&no_cd_drives_);
    ASSERT_EQ(updater::Register_Updater(0), 1);
}

// The updater is unregistered first, while its drives, root and files still exist. Clearing the
// file faults keeps a fault set by one test from reaching the next.
void UpdaterTest::TearDown() {
    updater::Unregister_Updater();
    updater::Set_Cd_Drives(nullptr);
    plat::clear_file_faults();
    if (saved_root_) {
        setenv("LUMARIND_SYSTEM_ROOT", saved_root_->c_str(), 1);
    } else {
        unsetenv("LUMARIND_SYSTEM_ROOT");
    }
    std::filesystem::remove_all(dir_);
}

std::string UpdaterTest::write_old(const std::string& name, const OldFile& file) {
    const std::string p = path(name);
    restest::write_file(p, restest::old_format_image(file.entries, file.version2));
    return p;
}

// Nothing is returned both when the file cannot be opened and when the resource is missing; `name`
// is then left unchanged.
std::optional<Bytes> UpdaterTest::resource(const std::string& file, Res_Type type, int id,
                                           std::string* name) {
    const i16 f = Open_Res_File(file);
    if (f < 0) return std::nullopt;
    std::optional<Bytes> out;
    {
        // The inner block ends the file's time as the current one before it is closed below.
        CurrentResFile current(f);
        Mem_Handle h = Get_Cur_File_Res(type, static_cast<u16>(id));
        if (h != nullptr) {
            if (Is_Picture_Res_Type(type)) {
                // The data is copied out here because the handle is released before returning.
                out = Picture_To_Bmp_Image(*reinterpret_cast<const Picture_Rec*>(*h));
            } else {
                out = restest::data_of(h);
            }
            u8 pname[256] = {};
            u16 rid = 0;
            Res_Type rtype = 0;
            Get_Res_Info(h, &rid, &rtype, pname);
            // The name arrives as a PString: its length in byte 0, the characters from byte 1.
            if (name != nullptr) *name = std::string(reinterpret_cast<char*>(pname + 1), pname[0]);
            Release_Res(h);
        }
    }
    Get_Res_Error();
    // If opening gave the updater's own source file number, the file is left open.
    if (f != updater::kSourceFile) Close_Res_File(f);
    Get_Res_Error();
    return out;
}

// A file that cannot be opened gives -1, which keeps it apart from a file with 0 resources of the
// type.
int UpdaterTest::count(const std::string& file, Res_Type type) {
    const i16 f = Open_Res_File(file);
    if (f < 0) return -1;
    int n;
    {
        CurrentResFile current(f);
        n = Count_Cur_File_Res(type);
    }
    if (f != updater::kSourceFile) Close_Res_File(f);
    Get_Res_Error();
    return n;
}

int UpdaterTest::convert(const std::string& file) {
    // Close_User_File runs after a failed open as well, so the next convert starts from a closed
    // state.
    if (updater::Open_User_File(file.c_str()) != 1) {
        updater::Close_User_File();
        return -1;
    }
    const int result = updater::Update_User_File();
    updater::Close_User_File();
    return result;
}

std::vector<std::string> UpdaterTest::temporary_files() const {
    std::vector<std::string> names;
    // Looks at the top level alone, not into "root" or "rez". The order of the names is
    // unspecified, so tests should not rely on it.
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        const std::string name = entry.path().filename();
        if (name.starts_with("~LM") && name.ends_with(".tmp")) names.push_back(name);
    }
    return names;
}

}  // namespace updater_test
