// The rez tool: manifests, building, listing, dumping and extracting, and its error messages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

#include "platform/file.h"
#include "toolbox/bytes.h"
#include "tools/rez/rez_lib.h"

#include "tests/common/temp_folder.h"

namespace {

// Runs the rez commands in-process through rez::run and checks exit status, printed text and the
// files left in the folder. Each test gets its own temporary folder, writes manifests and data
// files there, builds a resource file and reads it back with list, dump or extract. The output
// streams belong to the fixture and hold the last command's text, so a check must come before the
// next run.
class Rez : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = test_support::make_temp_folder("lumarind-rez-");
        ASSERT_FALSE(dir_.empty());
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    // The full set of names is compared, so a stray output or temporary file fails a test as
    // surely as a lacking one. The set also makes the folder's iteration order irrelevant.
    std::set<std::string> folder_listing() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(dir_))
            names.insert(e.path().filename().string());
        return names;
    }
    // The file is made with create_new, so a test that reuses a name removes the old file first. A
    // failed assertion here ends this helper but not the calling test.
    void write(const std::string& name, std::string_view text) {
        auto f = plat::File::create_new(path(name));
        ASSERT_TRUE(f && f->write_at(0, {reinterpret_cast<const u8*>(text.data()), text.size()}));
    }
    // Returns the tool's exit status: the tests expect 0 for success, 1 for a command that failed
    // and 2 for an unknown command.
    int run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return rez::run(args, out_, err_);
    }

    std::string dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

// A 2 x 2 BMP of 4 bits per pixel.
std::string tiny_bmp() {
    // File header of 14 bytes, info header of 40, a palette of 16 colours at 4 bytes each, then
    // two pixel rows. A row of two 4-bit pixels needs one byte but is padded to 4, which gives 8
    // bytes of pixels and 126 in all.
    std::string b(14 + 40 + 64 + 8, '\0');
    auto* p = reinterpret_cast<u8*>(b.data());
    p[0] = 'B';
    p[1] = 'M';
    bytes::store_u32_le(p + 2, static_cast<u32>(b.size()));
    // The pixels start after both headers and the palette, at byte 118.
    bytes::store_u32_le(p + 10, 14 + 40 + 64);
    bytes::store_u32_le(p + 14, 40);
    bytes::store_u32_le(p + 18, 2);
    bytes::store_u32_le(p + 22, 2);
    bytes::store_u16_le(p + 26, 1);
    bytes::store_u16_le(p + 28, 4);
    // One byte holds both pixels of a row, here colours 1 and 2. The second row starts 4 bytes on
    // because of the padding.
    p[14 + 40 + 64] = 0x12;
    p[14 + 40 + 64 + 4] = 0x34;
    return b;
}

TEST_F(Rez, BuildListDumpExtract_RoundTrip) {
    write("pic.bmp", tiny_bmp());
    write("raw.bin", "abc");
    write("m.txt",
          "# fish\n"
          "FshI 1280 name \"グッピー\" hex 01 02 0A ff\n"
          "\"snd \" 200 file raw.bin\n"
          "PICT 128 bmp pic.bmp\n"
          "STR# 6000 strings\n"
          "水槽\n"
          "..\n"
          ".\n");
    ASSERT_EQ(run({"build", path("m.txt"), path("out.rez")}), 0) << err_.str();
    ASSERT_EQ(run({"list", path("out.rez")}), 0) << err_.str();
    EXPECT_EQ(err_.str(), "");  // a list of readable resources has nothing to complain of
    EXPECT_NE(out_.str().find("FshI      1280         4  グッピー"), std::string::npos)
        << out_.str();
    // At 8 bits the palette grows to 256 colours: 14 + 40 + 1024 + two rows of 4 bytes = 1086.
    EXPECT_NE(out_.str().find("PICT       128      1086"), std::string::npos)
        << out_.str();  // widened to 8 bits
    ASSERT_EQ(run({"dump", path("out.rez"), "STR#", "6000"}), 0);
    // A line with a single dot ends the list in the manifest, so a string that is itself a dot is
    // written as two and comes back as one.
    EXPECT_EQ(out_.str(), "1: 水槽\n2: .\n");
    ASSERT_EQ(run({"dump", path("out.rez"), "FshI", "1280"}), 0);
    EXPECT_EQ(out_.str(), "00000000  01 02 0a ff\n");
    // The type's trailing space counts as its fourth character, which is why the manifest puts the
    // type in quotes.
    ASSERT_EQ(run({"extract", path("out.rez"), "snd ", "200", path("x.bin")}), 0);
    EXPECT_EQ(plat::read_file_bytes(path("x.bin")).value(), (std::vector<u8>{'a', 'b', 'c'}));
    // The string list is stored as code page 932.
    std::string error;
    const auto entries = rez::parse_manifest("STR# 1 strings\n水\n.\n", "", error);
    ASSERT_TRUE(entries) << error;
    // The count 1 in two bytes, low byte first, then the string's length of 2 bytes and its two
    // code page 932 bytes.
    EXPECT_EQ(entries->front().data, (std::vector<u8>{1, 0, 2, 0x90, 0x85}));
}

TEST_F(Rez, Errors_NameTheFileAndTheProblem) {
    write("pic.bmp", tiny_bmp());
    struct Case {
        const char* manifest;
        const char* message;
    } cases[] = {
        {"FshI 12 hex 0\n", "m.txt:1: hex data must be pairs"},
        {"Fsh 12 hex 00\n", "m.txt:1: type \"Fsh\" is not four characters"},
        {"FshI 70000 hex 00\n", "m.txt:1: id \"70000\" is not a number"},
        {"\nFshI 1 file missing.bin\n", "m.txt:2: cannot read"},
        {"FshI 1 hex 00\nFshI 1 hex 01\n", "m.txt:2: FshI 1 is already given on line 1"},
        {"STR# 1 strings\nabc\n", "m.txt:1: string list is not ended"},
        {"FshI 1 copy x\n", "m.txt:1: unknown kind \"copy\""},
        {"PICT 1 bmp m.txt\n", "is not an uncompressed BMP"},
        {"PICT 1 hex 00 01\n", "PICT is a picture type and its data is not a usable BMP image"},
        {"FshI 1 name \"a hex 00\n", "m.txt:1: name needs a quoted text"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(path("m.txt"));
        write("m.txt", c.manifest);
        EXPECT_EQ(run({"build", path("m.txt"), path("out.rez")}), 1) << c.manifest;
        EXPECT_NE(err_.str().find(c.message), std::string::npos) << err_.str();
        // A refused manifest must leave neither out.rez nor a temporary file behind.
        EXPECT_EQ(folder_listing(), (std::set<std::string>{"m.txt", "pic.bmp"}));
    }
    EXPECT_EQ(run({"list", path("none.rez")}), 1);
    EXPECT_NE(err_.str().find("none.rez: not a resource file"), std::string::npos);
    EXPECT_EQ(run({"new", path("n.rez")}), 0);
    // The same command succeeded just before; now the file exists, and new refuses to replace it.
    EXPECT_EQ(run({"new", path("n.rez")}), 1);
    EXPECT_NE(err_.str().find("n.rez: cannot be created"), std::string::npos);
    EXPECT_EQ(run({"dump", path("n.rez"), "FshI", "5"}), 1);
    EXPECT_NE(err_.str().find("no readable resource FshI 5"), std::string::npos);
    EXPECT_EQ(run({"dump", path("n.rez"), "FshI", "x"}), 1);
    EXPECT_EQ(run({"frobnicate"}), 2);
    // The tool calls itself by the command a user types.
    EXPECT_EQ(err_.str().find("usage: lumarind-rez new FILE"), 0u) << err_.str();
    EXPECT_EQ(run({"list", path("none.rez")}), 1);
    EXPECT_EQ(err_.str().find("lumarind-rez: "), 0u) << err_.str();
    // Help that was asked for goes to the normal output with status 0, whereas the unknown command
    // above got the same usage text on the error stream with status 2.
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_EQ(out_.str().find("usage: lumarind-rez new FILE"), 0u) << out_.str();
    EXPECT_EQ(out_.str().find(" rez "), std::string::npos) << out_.str();
}

TEST_F(Rez, FailedBuild_LeavesAnExistingOutputAlone) {
    write("good.txt", "FshI 1 hex 01\n");
    ASSERT_EQ(run({"build", path("good.txt"), path("out.rez")}), 0);
    const auto before = plat::read_file_bytes(path("out.rez"));
    // A single hex digit is not a pair, so this build fails after a good out.rez is already in
    // place.
    write("bad.txt", "FshI 1 hex 0\n");
    EXPECT_EQ(run({"build", path("bad.txt"), path("out.rez")}), 1);
    EXPECT_EQ(plat::read_file_bytes(path("out.rez")), before);
}

// The resource manager writes back through a temporary of a fixed name in the file's folder; a
// build beside another program writing into the same folder neither takes nor removes that
// program's temporary, and leaves nothing of its own behind.
TEST_F(Rez, Build_LeavesAnotherWritersTemporaryAlone) {
    write("~LM12345.tmp", "another program's");
    write("m.txt", "FshI 1 hex 01\nFshI 2 hex 02\n");
    ASSERT_EQ(run({"build", path("m.txt"), path("out.rez")}), 0) << err_.str();
    const auto other = plat::read_file_bytes(path("~LM12345.tmp"));
    ASSERT_TRUE(other);
    EXPECT_EQ(std::string(other->begin(), other->end()), "another program's");
    EXPECT_EQ(folder_listing(), (std::set<std::string>{"m.txt", "out.rez", "~LM12345.tmp"}));
    // The second resource is read back to show that the build finished properly beside the foreign
    // temporary.
    ASSERT_EQ(run({"dump", path("out.rez"), "FshI", "2"}), 0);
    EXPECT_EQ(out_.str(), "00000000  02\n");
}

}  // namespace
