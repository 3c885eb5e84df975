// Whole-file replacement and reads.
#include "platform/atomic_file.h"

#include <sys/stat.h>

#include "platform/file.h"
#include "temp_root.h"

namespace {

// Replaces files inside the fixture's root_ folder with plat::write_file_atomically, reads them
// back with plat::read_whole_file, and checks contents, mode, status and error text. The tests
// count the entries left in root_, so a temporary file left beside the target shows as one too
// many; this needs root_ to be empty when a test starts. The last test injects a write fault for
// each case and clears it again before reading, so that a fault reaches only the write it is meant
// for.
class AtomicFileTest : public TempRootTest {};

TEST_F(AtomicFileTest, ReplacesContentsKeepsModeLeavesNoTemporaryFile) {
    const auto path = root_ / "data.bin";
    EXPECT_EQ(plat::read_whole_file(path).status, plat::FileRead::Status::Missing);
    // The length is given because the bytes hold a NUL: built from the literal alone, the string
    // would end after "a".
    const std::string bytes("a\0b\xFF", 4);
    ASSERT_TRUE(plat::write_file_atomically(path, bytes));
    // The mode is changed between the two writes, so that the second has an existing mode to carry
    // over to its replacement.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    ASSERT_TRUE(plat::write_file_atomically(path, "second"));

    const auto read = plat::read_whole_file(path);
    EXPECT_EQ(read.status, plat::FileRead::Status::Ok);
    EXPECT_EQ(read.bytes, "second");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The mask drops the file-type bits that stat puts in the same field.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root_)) ++files;
    EXPECT_EQ(files, 1);
}

TEST_F(AtomicFileTest, FailuresReportAndLeaveNothing) {
    std::string error;
    EXPECT_FALSE(plat::write_file_atomically(root_ / "missing" / "f", "x", &error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;
    // A folder in the way of the rename: the temporary file is removed again.
    std::filesystem::create_directory(root_ / "folder");
    std::filesystem::create_directory(root_ / "folder" / "child");
    EXPECT_FALSE(plat::write_file_atomically(root_ / "folder", "x", &error));
    EXPECT_FALSE(error.empty());
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root_)) ++files;
    // The one entry is "folder" itself: the iterator does not descend to "child", and the failed
    // write above did not create "missing".
    EXPECT_EQ(files, 1);

    EXPECT_EQ(plat::read_whole_file(root_ / "missing" / "f").status,
              plat::FileRead::Status::Missing);
    // A folder exists but has no bytes to read, so it counts as Failed, with a reason, and not as
    // Missing.
    const auto dir = plat::read_whole_file(root_ / "folder");
    EXPECT_EQ(dir.status, plat::FileRead::Status::Failed);
    EXPECT_FALSE(dir.error.empty());
}

// A write that fails says why in words, for each kind of failure, and leaves only the file that
// was there.
TEST_F(AtomicFileTest, AFailedWriteSaysWhyInWords) {
    const auto path = root_ / "data.bin";
    ASSERT_TRUE(plat::write_file_atomically(path, "kept"));
    const struct {
        plat::FileError error;
        const char* told;
    } cases[] = {
        {plat::FileError::NotFound, "no such file or folder"},
        {plat::FileError::Exists, "the name is taken"},
        {plat::FileError::Access, "no permission to write"},
        {plat::FileError::FolderAccess, "no permission to write in the folder"},
        {plat::FileError::LinkLoop, "its symbolic links lead round in a loop"},
        {plat::FileError::Locked, "the file may not be changed (locked or immutable)"},
        {plat::FileError::ReadOnlyVolume, "the volume is read-only"},
        {plat::FileError::Linked,
         "the file has other names (hard links) that a replacement would leave behind"},
        {plat::FileError::NoSpace, "the disk is full"},
        {plat::FileError::Io, "input/output error"},
        {plat::FileError::Other, "the file cannot be written"},
    };
    for (const auto& c : cases) {
        plat::FileFaults faults;
        faults.fail_write_at = 0;
        faults.write_error = c.error;
        plat::set_file_faults(faults);
        std::string error;
        EXPECT_FALSE(plat::write_file_atomically(path, "new", &error));
        plat::clear_file_faults();
        // For NoSpace the whole text is the path of data.bin followed by ": write temporary file:
        // the disk is full".
        EXPECT_EQ(error, path.string() + ": write temporary file: " + c.told);
        EXPECT_EQ(plat::read_whole_file(path).bytes, "kept");
        int files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(root_))
            ++files;
        EXPECT_EQ(files, 1) << c.told;
    }
}

}  // namespace
