// Settings keys and values: round trips, keys never made by reads, the file format, two writers.
#include "platform/settings.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "temp_root.h"

namespace {

using plat::SettingsHive;
using plat::SettingsKey;

// The tests look at the store from two sides: through SettingsKey calls, and as the raw text of
// the hive files, which file_text reads and write_file replaces. TempRootTest gives each test a
// new root folder, so a test starts with no hive at all. Values are mostly written through one key
// and read through another opened later, so they have to pass through the store and not just the
// writing object. Some tests swap the hive file first and then check what SettingsKey makes of it.
constexpr std::string_view kUserKey =
    "Software\\VB and VBA Program Settings\\Lumarind\\Lumarind.exe";

// Writer 1 and index 7 give "w1-7". The dash keeps the two numbers apart: without it, writer 1
// with index 11 and writer 11 with index 1 would both be "w111".
std::string value_name(int writer, int index) {
    std::string name = "w";
    name += std::to_string(writer);
    name += '-';
    name += std::to_string(index);
    return name;
}

class SettingsTest : public TempRootTest {
  protected:
    std::filesystem::path hive_file(const char* name) const { return root_ / "settings" / name; }

    // Binary mode keeps line ends as they are. A missing file gives the same empty string as an
    // empty one, so tests ask exists() where that matters.
    std::string file_text(const std::filesystem::path& path) const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Replaces the whole file. The parent folder may not exist yet, since some tests write before
    // any key is made. The stream is a temporary, so the text is flushed and closed before the
    // next statement.
    void write_file(const std::filesystem::path& path, std::string_view text) const {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(SettingsTest, ValuesRoundTripByteExact) {
    struct TextCase {
        const char* name;
        std::string bytes;
    };
    // The "Escapes" text needs its length, 18, spelled out: built from the bare literal, the
    // string would stop at the zero byte after 14 bytes and lose "end".
    const TextCase texts[] = {
        {"Path", "C:\\Lumarind;D:\\Program Files\\Lumarind\\"},
        {"CP932", "\x83\x8B\x83\x7D\x83\x8A\x83\x93\x83\x68 \x95\x5C\x8E\xA6"},  // trail 0x5C too
        {"Escapes", std::string("100% [a]=b\r\n\t\x7F\0end", 18)},
        {"UTF-8", "\xE3\x83\xAB\xE3\x83\x9E"},
        {"Empty", ""},
        {"", "the unnamed value"},
        {"#Odd name [x]=%", "v"},
    };
    const struct {
        const char* name;
        uint32_t value;
    } numbers[] = {{"Version", 1700}, {"Zero", 0}, {"All bits", 0xFFFFFFFFu}};

    const auto created = SettingsKey::create(SettingsHive::CurrentUser, kUserKey);
    ASSERT_TRUE(created);
    for (const auto& t : texts) ASSERT_TRUE(created->write_text(t.name, t.bytes)) << t.name;
    for (const auto& n : numbers) ASSERT_TRUE(created->write_number(n.name, n.value)) << n.name;

    const auto key = SettingsKey::open(SettingsHive::CurrentUser, kUserKey);
    ASSERT_TRUE(key);
    for (const auto& t : texts) {
        EXPECT_EQ(key->read_text(t.name), t.bytes) << t.name;
        // The type belongs to the value: asking for the other type gives nothing and does not
        // convert.
        EXPECT_FALSE(key->read_number(t.name)) << t.name;
    }
    for (const auto& n : numbers) {
        EXPECT_EQ(key->read_number(n.name), n.value) << n.name;
        EXPECT_FALSE(key->read_text(n.name)) << n.name;
    }
    // A value may change type; names keep their first spelling and match in any case.
    EXPECT_TRUE(key->write_text("VERSION", "1.7"));
    EXPECT_EQ(key->read_text("version"), "1.7");
    // The newlines on both sides pin a whole line, so a name that only ends in "Version" or a
    // value that only starts with "1.7" does not match.
    EXPECT_NE(file_text(hive_file("current_user.txt")).find("\nVersion=text:1.7\n"),
              std::string::npos);
}

TEST_F(SettingsTest, ReadsAndOpensNeverCreateKeys) {
    EXPECT_FALSE(SettingsKey::open(SettingsHive::CurrentUser, kUserKey));
    EXPECT_FALSE(std::filesystem::exists(root_ / "settings"));

    const auto child = SettingsKey::create(SettingsHive::CurrentUser, "Software\\A\\B");
    ASSERT_TRUE(child);
    EXPECT_FALSE(child->read_text("Path"));
    EXPECT_FALSE(child->delete_value("Path"));
    const auto before = file_text(hive_file("current_user.txt"));

    struct Case {
        const char* path;
        bool exists;
    };
    // Matching goes by whole names between backslashes: "Software\AB" begins with the letters of
    // the existing "Software\A" but is a different key.
    const Case cases[] = {
        {"Software\\A\\B", true},
        {"SOFTWARE\\a\\b", true},
        {"Software\\A", true},  // a parent exists through its child
        {"Software", true},
        {"Software\\A\\B\\C", false},
        {"Software\\AB", false},
        {"Software\\A\\", false},  // empty names are not valid
        {"\\Software", false},
        {"Software\\\\A", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsKey::open(SettingsHive::CurrentUser, c.path).has_value(), c.exists)
            << c.path;
    }
    // The other hive is separate.
    EXPECT_FALSE(SettingsKey::open(SettingsHive::LocalMachine, "Software\\A\\B"));
    // Compares bytes, so neither the successful nor the failed opens may have rewritten the file.
    EXPECT_EQ(file_text(hive_file("current_user.txt")), before);
    EXPECT_FALSE(std::filesystem::exists(hive_file("local_machine.txt")));

    // The longest key name accepted is 255 bytes: 256 is refused, and substr(1) drops one byte to
    // reach the limit.
    const std::string long_name(256, 'k');
    EXPECT_FALSE(SettingsKey::create(SettingsHive::CurrentUser, long_name));
    EXPECT_TRUE(SettingsKey::create(SettingsHive::CurrentUser, long_name.substr(1)));
}

TEST_F(SettingsTest, WritesToAKeyThatWentAwayFailAndCreateNothing) {
    const auto key = SettingsKey::create(SettingsHive::CurrentUser, kUserKey);
    ASSERT_TRUE(key);
    ASSERT_TRUE(key->write_number("Version", 1500));
    // An empty file holds no keys, so the key object now outlives its key. The write below must
    // notice this from the file and fail; bringing the key back would undo what another program
    // removed.
    write_file(hive_file("current_user.txt"), "");
    EXPECT_FALSE(key->write_number("Version", 1700));
    EXPECT_FALSE(SettingsKey::open(SettingsHive::CurrentUser, kUserKey));

    // A parent known only through its child takes values.
    ASSERT_TRUE(SettingsKey::create(SettingsHive::LocalMachine,
                                    "SOFTWARE\\Vantrel\\LUMARIND\\1.5\\UPDATER"));
    const auto parent = SettingsKey::open(SettingsHive::LocalMachine, "Software\\Vantrel");
    ASSERT_TRUE(parent);
    EXPECT_TRUE(parent->write_text("Note", "x"));
    EXPECT_EQ(parent->read_text("note"), "x");
    EXPECT_TRUE(parent->delete_value("NOTE"));
    EXPECT_FALSE(parent->read("Note"));
}

TEST_F(SettingsTest, HandWrittenFileInTheDocumentedFormat) {
    write_file(hive_file("local_machine.txt"),
               "# made by an installer\r\n"
               "[Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\lumarind.exe]\r\n"
               "Path=text:/opt/lumarind;/opt/lumarind/sound\r\n"
               "\n"
               "[SOFTWARE\\Vantrel\\LUMARIND\\1.5\\UPDATER]\n"
               "HDPathForRez=text:/srv/a;/srv/b\n"
               "PathForRez=text:Q:%5C\n"
               "Count=number:4294967295\n");
    const auto app =
        SettingsKey::open(SettingsHive::LocalMachine,
                          "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\lumarind.exe");
    ASSERT_TRUE(app);
    EXPECT_EQ(app->read_text("Path"), "/opt/lumarind;/opt/lumarind/sound");
    const auto updater =
        SettingsKey::open(SettingsHive::LocalMachine, "SOFTWARE\\Vantrel\\LUMARIND\\1.5\\UPDATER");
    ASSERT_TRUE(updater);
    EXPECT_EQ(updater->read_text("HDPathForRez"), "/srv/a;/srv/b");
    // %5C is decoded on reading, so the stored "Q:%5C" comes back as Q and a colon followed by one
    // backslash.
    EXPECT_EQ(updater->read_text("PathForRez"), "Q:\\");
    // This is the largest 32-bit number; one more, 4294967296, makes a file malformed, as the next
    // test shows.
    EXPECT_EQ(updater->read_number("Count"), 0xFFFFFFFFu);
}

TEST_F(SettingsTest, MalformedFileIsLeftAloneAndNothingReadsFromIt) {
    const char* bad_files[] = {
        "Path=text:before any key\n",
        "[Key]\nPath=string:x\n",
        "[Key]\nVersion=number:4294967296\n",
        "[Key]\nVersion=number:-1\n",
        "[Key]\nPath=text:%4\n",
        "[Key]\nno equals sign\n",
        "[Key\n",
        "[Key\\\\Sub]\n",
    };
    for (const char* bad : bad_files) {
        write_file(hive_file("current_user.txt"), bad);
        // One bad line rejects the whole file: "[Key]" itself is well formed in several of these,
        // yet it cannot be opened.
        EXPECT_FALSE(SettingsKey::open(SettingsHive::CurrentUser, "Key")) << bad;
        // Adding a key to a file that was not understood could lose its text, so create must
        // refuse as well.
        EXPECT_FALSE(SettingsKey::create(SettingsHive::CurrentUser, "Other")) << bad;
        EXPECT_EQ(file_text(hive_file("current_user.txt")), bad);
    }
}

TEST_F(SettingsTest, TwoProcessesWritingAtOnceLoseNothing) {
    constexpr int kWriters = 2;
    constexpr int kValuesEach = 200;
    // The key is made before the forks because the children only open it, and an open would fail
    // on a missing key.
    ASSERT_TRUE(SettingsKey::create(SettingsHive::CurrentUser, kUserKey));
    pid_t children[kWriters];
    for (int w = 0; w < kWriters; ++w) {
        children[w] = fork();
        if (children[w] == 0) {
            const auto key = SettingsKey::open(SettingsHive::CurrentUser, kUserKey);
            for (int i = 0; i < kValuesEach; ++i) {
                // Writer 0 stores 0 to 199 and writer 1 stores 1000 to 1199. The ranges do not
                // overlap, so a value saved under the other writer's name would show up in the
                // count.
                if (!key ||
                    !key->write_number(value_name(w, i), static_cast<uint32_t>(w * 1000 + i))) {
                    // _exit ends the child at once. Returning from the test body instead would run
                    // TearDown in the child and delete the folder the other processes still use.
                    _exit(1);
                }
            }
            _exit(0);
        }
        ASSERT_GT(children[w], 0);
    }
    for (pid_t child : children) {
        int status = 0;
        // Both children must have ended before the values are counted.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const auto key = SettingsKey::open(SettingsHive::CurrentUser, kUserKey);
    ASSERT_TRUE(key);
    int found = 0;
    for (int w = 0; w < kWriters; ++w) {
        for (int i = 0; i < kValuesEach; ++i) {
            found += key->read_number(value_name(w, i)) == static_cast<uint32_t>(w * 1000 + i);
        }
    }
    EXPECT_EQ(found, kWriters * kValuesEach);
    // Only the hive and its lock file remain: no temporary files.
    int files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(root_ / "settings")) {
        ++files;
    }
    EXPECT_EQ(files, 2);
}

}  // namespace
