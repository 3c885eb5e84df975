// Importing through the engine library as the program does it: a fish moves from its file into
// the tank once, a copy of the file made beforehand is refused, and OpenImport tells item files,
// bitmaps and everything else apart.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/cp932.h"
#include "platform/file.h"
#include "tests/common/wait_until.h"
#include "tests/host/engine_fixture.h"
#include "tests/host/stored_tank.h"
#include "toolbox/bytes.h"

namespace host_test {
namespace {

namespace fs = std::filesystem;
using namespace lumarind_api;

constexpr u32 kLifeSpan = 200 * 1440;
constexpr u32 kAdultAge = 100 * 1440;
constexpr int32_t kBitmapSource = 999;  // OpenImport's answer for a bitmap file

// A bitmap one line high whose pixels have these colours (0xRRGGBB): 8 bits with a colour table
// of them, or 24 bits, more than the engine takes.
void write_bitmap(const std::string& path, const std::vector<u32>& line = {0, 0}, u16 bits = 8) {
    const u32 width = static_cast<u32>(line.size());
    const u32 table = bits == 8 ? 1024 : 0;
    const u32 row = (width * bits / 8 + 3) & ~3u;
    std::vector<u8> bmp(14 + 40 + table + row, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bytes::store_u32_le(bmp.data() + 2, static_cast<u32>(bmp.size()));
    bytes::store_u32_le(bmp.data() + 10, 14 + 40 + table);
    bytes::store_u32_le(bmp.data() + 14, 40);
    bytes::store_u32_le(bmp.data() + 18, width);
    bytes::store_u32_le(bmp.data() + 22, 1);
    bytes::store_u16_le(bmp.data() + 26, 1);
    bytes::store_u16_le(bmp.data() + 28, bits);
    if (bits == 8) bytes::store_u32_le(bmp.data() + 46, 256);
    u8* pixels = bmp.data() + 14 + 40 + table;
    for (u32 i = 0; i < width; ++i) {
        const u8 bgr[3] = {static_cast<u8>(line[i]), static_cast<u8>(line[i] >> 8),
                           static_cast<u8>(line[i] >> 16)};
        if (bits == 8) {
            std::copy(bgr, bgr + 3, bmp.data() + 14 + 40 + 4 * i);
            pixels[i] = static_cast<u8>(i);
        } else {
            std::copy(bgr, bgr + 3, pixels + 3 * i);
        }
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bmp.data()), static_cast<std::streamsize>(bmp.size()));
}

class ImportTest : public EngineTest {
  protected:
    std::string fish_file(const std::string& name, const char* fish, u32 own_id) {
        const std::string path = path_in_work(name);
        EXPECT_EQ(make_fish_file(path, {stored_fish(fish, 'F', own_id, kAdultAge)}, kLifeSpan), "");
        return path;
    }
};

TEST_F(ImportTest, AFishMovesIntoTheTankOnce_AndAnEarlierCopyOfItsFileIsRefused) {
    ASSERT_NE(register_engine(), 0);
    const std::string tank = make_aquarium("b.lmn");
    const std::string item = fish_file("ann.fsh", "Ann", 1);
    const std::string copy = path_in_work("copy.fsh");
    fs::copy_file(item, copy);
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);

    const int32_t source = api_.OpenImport(aquarium_, item.c_str());
    ASSERT_GT(source, 0);
    ASSERT_NE(source, 999);
    EXPECT_EQ(api_.ListCount(aquarium_, source, kListFish), 1);
    EXPECT_EQ(api_.VersionCheck(0, source, kListFish), 1);
    EXPECT_EQ(api_.Import(0, source, kListFish, 0), 1);
    EXPECT_EQ(api_.ListCount(aquarium_, 0, kListFish), 1);
    EXPECT_EQ(api_.ListCount(aquarium_, source, kListFish), 0);  // it left its file
    EXPECT_EQ(api_.CloseImport(aquarium_, source), 1);

    const auto copy_bytes = plat::read_file_bytes(copy);
    const int32_t earlier = api_.OpenImport(aquarium_, copy.c_str());
    ASSERT_GT(earlier, 0);
    EXPECT_EQ(api_.Import(0, earlier, kListFish, 0), 0);
    EXPECT_EQ(api_.ListCount(aquarium_, 0, kListFish), 1);
    EXPECT_EQ(api_.ListCount(aquarium_, earlier, kListFish), 1);  // the copy keeps it
    EXPECT_EQ(api_.CloseImport(aquarium_, earlier), 1);
    EXPECT_EQ(plat::read_file_bytes(copy), copy_bytes) << "the refused import wrote the copy";
    ASSERT_EQ(api_.Close(aquarium_), 1);

    // The reopened tank holds the fish.
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    EXPECT_EQ(api_.ListCount(aquarium_, 0, kListFish), 1);
}

// Through the engine as the program drives it, a fish moves through a folder "Müller" and a file
// "出力 ü.fsh" (characters code page 932 lacks): in, out into the same file and in again. A move
// whose record could not find its file again (a relative path from a folder so deep that the
// absolute path is too long to open) is refused, and the tank and the fish file stay byte for
// byte as they were.
TEST_F(ImportTest, AFishMovesThroughAFolderOfAnyName_AndAMoveItsRecordCannotNameChangesNoFile) {
    ASSERT_NE(register_engine(), 0);
    const std::string tank = make_aquarium("b.lmn");
    fs::create_directories(path_in_work("Müller"));
    const std::string item = fish_file("Müller/出力 ü.fsh", "Ann", 1);
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    const auto import_first = [&](const std::string& path) {
        const int32_t source = api_.OpenImport(aquarium_, path.c_str());
        EXPECT_GT(source, 0);
        const int32_t done = api_.Import(0, source, kListFish, 0);
        api_.CloseImport(aquarium_, source);
        return done;
    };
    EXPECT_EQ(import_first(item), 1);
    EXPECT_EQ(api_.ListCount(aquarium_, 0, kListFish), 1);
    EXPECT_EQ(api_.Export(aquarium_, 0, kListFish, 0, item.c_str()), 1);
    EXPECT_EQ(api_.ListCount(aquarium_, 0, kListFish), 0);
    EXPECT_EQ(import_first(item), 1);
    ASSERT_EQ(api_.Close(aquarium_), 1);

    const fs::path deep = fs::path(path_in_work(std::string(150, 'd'))) / std::string(150, 'e');
    fs::create_directories(deep);
    fs::copy_file(item, deep / "back.fsh");
    fish_file("bob.fsh", "Bob", 2);
    fs::copy_file(path_in_work("bob.fsh"), deep / "bob.fsh");
    const fs::path folder = fs::current_path();
    fs::current_path(deep);
    const auto inode = [&] {
        struct stat st {};
        return ::stat(tank.c_str(), &st) == 0 ? st.st_ino : ino_t{0};
    };
    const ino_t closed = inode();
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    // The opening's write-back puts a new file in place on one of the worker's first turns.
    ASSERT_TRUE(test_support::wait_until([&] { return inode() != closed; }));
    const auto tank_bytes = plat::read_file_bytes(tank);
    const auto item_bytes = plat::read_file_bytes("bob.fsh");
    EXPECT_EQ(import_first("bob.fsh"), 0);
    EXPECT_EQ(api_.Export(aquarium_, 0, kListFish, 0, "back.fsh"), 0);
    EXPECT_EQ(api_.Export(aquarium_, 0, kListFish, 0, "new.fsh"), 0);
    EXPECT_EQ(api_.ListCount(aquarium_, 0, kListFish), 1);
    EXPECT_EQ(plat::read_file_bytes(tank), tank_bytes) << "a refused move wrote the tank";
    EXPECT_EQ(plat::read_file_bytes("bob.fsh"), item_bytes) << "a refused import wrote its file";
    EXPECT_FALSE(fs::exists("new.fsh"));
    fs::current_path(folder);
}

TEST_F(ImportTest, OpenImport_TellsItemFilesBitmapsAndTheRestApart) {
    ASSERT_NE(register_engine(), 0);
    const std::string tank = make_aquarium("b.lmn");
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);

    const std::string bitmap = path_in_work("wall.bmp");
    write_bitmap(bitmap);
    EXPECT_EQ(api_.OpenImport(aquarium_, bitmap.c_str()), 999);
    EXPECT_EQ(api_.CloseImport(aquarium_, 999), 1);

    const std::string text = path_in_work("notes.txt");
    std::ofstream(text) << "no items here\n";
    EXPECT_FALSE(saw(HOST_MSG_ALERT, kAlertBoxStop));
    EXPECT_EQ(api_.OpenImport(aquarium_, text.c_str()), -1);
    EXPECT_TRUE(saw(HOST_MSG_ALERT, kAlertBoxStop));

    // A path the import path cannot hold is refused, never cut to another file's name.
    const std::string item = fish_file("ann.fsh", "Ann", 1);
    const std::string long_path = item + std::string(256, '/');
    EXPECT_EQ(api_.OpenImport(aquarium_, long_path.c_str()), -1);
}

// A backdrop through the export: 1 once it is the tank's own; 0 when it is refused or cannot be
// read, each told once (the refusal by its message box, the unreadable file by one stop alert).
TEST_F(ImportTest, Backdrop_ResultTellsWhetherItWasImported) {
    ASSERT_NE(register_engine(), 0);
    const std::string tank = make_aquarium("walls.lmn");
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    const std::string bitmap = path_in_work("wall.bmp");
    const auto stop_alerts = [&] {
        return std::count_if(pictures_->messages().begin(), pictures_->messages().end(),
                             [](const auto& m) {
                                 return m.message == HOST_MSG_ALERT && m.code == kAlertBoxStop;
                             });
    };
    // An 8-bit bitmap is offered for import, then `change` may replace it before the import.
    const auto import = [&](const std::function<void()>& change) {
        pictures_->clear_messages();
        dialogs_.boxes.clear();
        write_bitmap(bitmap, {0xFF0000, 0x0000FF});
        EXPECT_EQ(api_.OpenImport(aquarium_, bitmap.c_str()), kBitmapSource);
        if (change) change();
        const int32_t done = api_.Import(aquarium_, kBitmapSource, kListBackdrop, 0);
        EXPECT_EQ(api_.CloseImport(aquarium_, kBitmapSource), 1);
        return done;
    };
    EXPECT_EQ(import({}), 1);
    EXPECT_EQ(stop_alerts(), 0);

    EXPECT_EQ(import([&] { write_bitmap(bitmap, {0xFF0000, 0x0000FF}, 24); }), 0);
    EXPECT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(stop_alerts(), 0);

    EXPECT_EQ(import([&] { std::ofstream(bitmap, std::ios::binary) << "BM not a bitmap"; }), 0);
    EXPECT_TRUE(dialogs_.boxes.empty());
    EXPECT_EQ(stop_alerts(), 1);
}

// The import dialog's preview of a bitmap: the remembered file itself, drawn without any resource
// file; a bitmap the engine cannot hold and a file that went away are each told once.
TEST_F(ImportTest, ListPicture_DrawsTheBitmapRememberedForImport) {
    constexpr uint32_t kRed = 0xFFFF0000;
    constexpr uint32_t kBlue = 0xFF0000FF;
    const std::string bitmap = path_in_work("wall.bmp");
    std::vector<uint32_t> pixels(4 * 2);
    const auto draw = [&] {
        std::fill(pixels.begin(), pixels.end(), 0u);
        return api_.ListPicture(aquarium_, kBitmapSource, kListBackdrop, 0, kPictureDisplay,
                                pixels.data(), 4, 2, 16);
    };
    const auto stop_texts = [&] {
        std::vector<std::string> texts;
        for (const auto& m : pictures_->messages()) {
            if (m.message == HOST_MSG_ALERT && m.code == kAlertBoxStop) texts.push_back(m.text);
        }
        return texts;
    };
    const struct {
        int32_t language;
        const char* tank;
        const char* refusal;
    } kLanguages[] = {
        {0, "ja.lmn", "256色以外のファイル、RLE形式のファイルは取り込めません。"},
        {1, "en.lmn",
         "This application accepts bitmaps with 256 colours or less.\nRLE format is not supported"},
    };
    for (const auto& lang : kLanguages) {
        SCOPED_TRACE(lang.language);
        ASSERT_NE(register_engine("1.1", 32, lang.language), 0);
        const std::string tank = make_aquarium(lang.tank);
        ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
        EXPECT_EQ(draw(), 0);  // nothing remembered yet
        write_bitmap(bitmap, {0xFF0000, 0x0000FF});
        ASSERT_EQ(api_.OpenImport(aquarium_, bitmap.c_str()), kBitmapSource);
        pictures_->clear_messages();

        EXPECT_EQ(draw(), 1);
        EXPECT_EQ(pixels,
                  (std::vector<uint32_t>{kRed, kRed, kBlue, kBlue, kRed, kRed, kBlue, kBlue}));
        char text[kListTextSize] = "x";
        EXPECT_EQ(api_.List(aquarium_, kBitmapSource, kListBackdrop, 0, 100, nullptr, text), 0);
        EXPECT_STREQ(text, "");
        EXPECT_TRUE(stop_texts().empty());

        write_bitmap(bitmap, {0xFF0000, 0x0000FF}, 24);
        EXPECT_EQ(draw(), 0);
        EXPECT_EQ(stop_texts(), std::vector<std::string>{lang.refusal});

        fs::remove(bitmap);
        pictures_->clear_messages();
        EXPECT_EQ(draw(), 0);
        const auto told = stop_texts();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("-51"), std::string::npos) << told[0];

        // Closing the import forgets the bitmap.
        write_bitmap(bitmap, {0xFF0000, 0x0000FF});
        EXPECT_EQ(api_.CloseImport(aquarium_, kBitmapSource), 1);
        pictures_->clear_messages();
        EXPECT_EQ(draw(), 0);
        EXPECT_TRUE(stop_texts().empty());
        ASSERT_EQ(api_.Close(aquarium_), 1);
        unregister_engine();
    }
}

// Bitmaps a common tool wrote, compressed (RLE8) or of 24 bits: OpenImport offers them for import
// as it does every bitmap it can read (no alert 1047), and the import refuses them with its
// message box, leaving the tank's backdrop as it was.
TEST_F(ImportTest, ToolWrittenRleAnd24BitBitmaps_OfferedThenRefusedWithTheMessageBox) {
    ASSERT_NE(register_engine(), 0);
    const std::string tank = make_aquarium("tool.lmn");
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    for (const char* name : {"colours_rle8.bmp", "colours_24bit.bmp"}) {
        SCOPED_TRACE(name);
        const std::string bitmap = std::string(TOOL_BITMAPS_DIR) + "/" + name;
        pictures_->clear_messages();
        dialogs_.boxes.clear();
        EXPECT_EQ(api_.OpenImport(aquarium_, bitmap.c_str()), kBitmapSource);
        EXPECT_FALSE(saw(HOST_MSG_ALERT, kAlertBoxStop)) << "alert 1047";
        EXPECT_EQ(api_.Import(aquarium_, kBitmapSource, kListBackdrop, 0), 0);
        EXPECT_EQ(api_.CloseImport(aquarium_, kBitmapSource), 1);
        ASSERT_EQ(dialogs_.boxes.size(), 1u);
        EXPECT_EQ(dialogs_.boxes[0],
                  "LUMARIND: 256色以外のファイル、RLE形式のファイルは取り込めません。");
        EXPECT_FALSE(saw(HOST_MSG_ALERT, kAlertBoxStop));
    }
    ASSERT_EQ(api_.Close(aquarium_), 1);
    const auto ids = resource_ids(tank);
    const auto backdrops = ids.find(toolbox::Four_CC("BAPC"));
    ASSERT_NE(backdrops, ids.end());
    EXPECT_EQ(std::count(backdrops->second.begin(), backdrops->second.end(), 4011), 0);
}

TEST_F(ImportTest, TheHostToolImportsFromAShell) {
    ASSERT_NE(register_engine(), 0);
    const std::string tank = make_aquarium("b.lmn");
    const std::string item = fish_file("bea.fsh", "Bea", 2);
    unregister_engine();  // one engine per machine: the tool's
    int status = -1;
    const std::string said = run_host_tool("import " + tank + " " + item + " 2 0", status, true);
    EXPECT_EQ(status, 0) << said;
    EXPECT_NE(said.find("lumarind-host: import done"), std::string::npos) << said;
    const std::string again = run_host_tool("import " + tank + " " + item + " 2 0", status, true);
    EXPECT_NE(status, 0) << again;
    EXPECT_NE(again.find("lumarind-host: import refused"), std::string::npos) << again;
    ASSERT_NE(register_engine(), 0);
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    EXPECT_EQ(api_.ListCount(aquarium_, 0, kListFish), 1);
}

// A fish file the user may not write is refused with the write-protection message, not as a full
// disk, and stays as it was. Root's writes pass permission bits: as root, the tool runs as an
// unprivileged user who owns everything of the test but the fish file, from a copy that user can
// reach wherever the build lies.
TEST_F(ImportTest, AFishFileTheUserMayNotWrite_IsRefusedAsNotWritable) {
    // The texts of the two messages told apart; every other code says its number.
    fixtures::EngineRezOptions options;
    std::vector<std::string> codes;
    for (int code = 1; code < 94; ++code) codes.push_back("code " + std::to_string(code));
    codes[47 - 1] = *plat::utf8_to_cp932("ディスクの空き容量が足りません。");
    codes[77 - 1] = *plat::utf8_to_cp932("ファイルに書き込む権限がありません。");
    options.string_lists.push_back({6100, codes});
    write_rez(options);
    ASSERT_NE(register_engine(), 0);
    const std::string tank = make_aquarium("w.lmn");
    const std::string item = fish_file("wren.fsh", "Wren", 3);
    unregister_engine();  // one engine per machine: the tool's
    ASSERT_EQ(::chmod(item.c_str(), 0444), 0);
    std::string runner;
    if (::geteuid() == 0) {
        constexpr uid_t kNobody = 65534;
        run_host_tool_from(root_ / "tool");
        ASSERT_EQ(::chown(root_.c_str(), kNobody, kNobody), 0);
        for (const auto& entry : fs::recursive_directory_iterator(root_))
            ASSERT_EQ(::lchown(entry.path().c_str(), kNobody, kNobody), 0) << entry.path();
        ASSERT_EQ(::chown(item.c_str(), 0, 0), 0);
        runner = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    }
    const auto before = plat::read_file_bytes(item);
    ASSERT_TRUE(before);
    int status = -1;
    const std::string said =
        run_host_tool("import " + tank + " " + item + " 2 0", status, true, runner);
    EXPECT_NE(status, 0) << said;
    EXPECT_NE(said.find("ファイルに書き込む権限がありません。"), std::string::npos) << said;
    EXPECT_EQ(said.find("ディスクの空き容量が足りません。"), std::string::npos) << said;
    EXPECT_EQ(plat::read_file_bytes(item), before);
}

// Makes the file one that may not be changed, for as long as it lives: immutable as root (whose
// writes pass permission bits), read-only for anyone else. Nothing when the file system cannot.
class WriteProtection {
  public:
    explicit WriteProtection(const std::string& path) : path_(path) {
        if (::geteuid() == 0) {
            immutable_ = set_immutable(true);
            protected_ = immutable_;
        } else {
            protected_ = ::chmod(path.c_str(), 0444) == 0;
        }
    }
    ~WriteProtection() { lift(); }
    WriteProtection(const WriteProtection&) = delete;
    WriteProtection& operator=(const WriteProtection&) = delete;
    bool made() const { return protected_; }
    // The message code of a write refused by it: a file that may not be changed, or no permission.
    i16 code() const { return immutable_ ? 75 : 77; }
    void lift() {
        if (immutable_) set_immutable(false);
        if (protected_ && !immutable_) ::chmod(path_.c_str(), 0644);
        protected_ = immutable_ = false;
    }

  private:
    bool set_immutable(bool on) {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        bool done = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        if (fd >= 0) ::close(fd);
        return done;
    }
    std::string path_;
    bool immutable_ = false;
    bool protected_ = false;
};

// An import through the engine that leaves Ann in the tank and still in her fish file (the fish
// file's commit and the tank's withdrawal fail: every write from one on fails), and a fish file
// that may not be changed at the next opening: the tank opens with Ann, a note names the fish file
// and why, and the file keeps every byte; once it may be changed again, the next opening takes
// Ann out of it.
TEST_F(ImportTest, AMoveLeftInAFishFileThatMayNotBeChanged_OpensTheTankAndNamesTheFile) {
    write_rez_naming_codes();
    ASSERT_NE(register_engine(), 0);
    const std::string tank = make_aquarium("b.lmn");
    const std::string item = fish_file("ann.fsh", "Ann", 1);
    // Every data file, the ledgers included (they would refuse Ann once she lived in the tank),
    // as it is before the import.
    std::vector<std::pair<fs::path, std::string>> before;
    for (const auto& entry : fs::recursive_directory_iterator(root_)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() &&
            (ext == ".lmn" || ext == ".fsh" || ext == ".ljn" || ext == ".bin"))
            before.emplace_back(entry.path(), file_bytes(entry.path().string()));
    }
    // Imports Ann with every write from `from` on failing (-1: none), the engine started afresh
    // on the files as they were: whether she is then in the tank and in her file.
    const auto import_failing_from = [&](int64_t from, int64_t& writes) {
        unregister_engine();
        for (const auto& [path, bytes] : before) std::ofstream(path, std::ios::binary) << bytes;
        EXPECT_NE(register_engine(), 0);
        EXPECT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
        const int32_t source = api_.OpenImport(aquarium_, item.c_str());
        EXPECT_GT(source, 0);
        plat::FileFaults faults;
        faults.fail_writes_from = from;
        plat::set_file_faults(faults);
        api_.Import(0, source, kListFish, 0);
        writes = plat::file_writes_counted();
        plat::clear_file_faults();
        const bool in_tank = api_.ListCount(aquarium_, 0, kListFish) == 1;
        const bool in_item = api_.ListCount(aquarium_, source, kListFish) == 1;
        api_.CloseImport(aquarium_, source);
        EXPECT_EQ(api_.Close(aquarium_), 1);
        return in_tank && in_item;
    };
    int64_t writes = 0;
    ASSERT_FALSE(import_failing_from(-1, writes));
    bool half_way = false;
    for (int64_t from = writes - 1; from >= 0 && !half_way; --from) {
        int64_t ignored = 0;
        half_way = import_failing_from(from, ignored);
    }
    ASSERT_TRUE(half_way) << "no failing write left the move half-way";
    const std::string item_half_way = file_bytes(item);

    WriteProtection protection(item);
    if (!protection.made()) GTEST_SKIP() << "the file system cannot protect the fish file";
    pictures_->clear_messages();
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    EXPECT_EQ(api_.ListCount(aquarium_, 0, kListFish), 1);
    ASSERT_EQ(api_.Close(aquarium_), 1);
    std::vector<std::string> notes;
    for (const auto& m : pictures_->messages())
        if (m.message == HOST_MSG_ALERT && m.code == kAlertBoxNote) notes.push_back(m.text);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].rfind("code " + std::to_string(protection.code()) + "  ", 0), 0u)
        << notes[0];
    EXPECT_NE(notes[0].find("\n" + item + "\n"), std::string::npos) << notes[0];
    EXPECT_EQ(file_bytes(item), item_half_way);

    protection.lift();
    pictures_->clear_messages();
    ASSERT_EQ(api_.Open(aquarium_, tank.c_str()), 1);
    EXPECT_EQ(api_.ListCount(aquarium_, 0, kListFish), 1);
    const int32_t source = api_.OpenImport(aquarium_, item.c_str());
    ASSERT_GT(source, 0);
    EXPECT_EQ(api_.ListCount(aquarium_, source, kListFish), 0) << "Ann is in both files";
    api_.CloseImport(aquarium_, source);
    ASSERT_EQ(api_.Close(aquarium_), 1);
    EXPECT_FALSE(saw(HOST_MSG_ALERT, kAlertBoxNote));
}

}  // namespace
}  // namespace host_test
