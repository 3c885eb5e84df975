// Where "Updater.rez", the file of new data, is found: the folders the installation lists, then
// the updater folder of the release CD.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace updater {

constexpr const char* kUpdaterKey = "SOFTWARE\\Vantrel\\LUMARIND\\1.5\\UPDATER";
constexpr const char* kHardDiskFolders = "HDPathForRez";
constexpr const char* kCdPath = "PathForRez";
constexpr const char* kRezName = "Updater.rez";
constexpr const char* kCdRezPath = "Utility/Updater/Updater.rez";
// The longest path the updater keeps (it reaches the resource-file manager as a PString).
constexpr size_t kMaxRezPath = 255;
// How often the insert-the-CD prompt is put before the search gives up although each was
// answered OK.
constexpr int kMostCdPrompts = 5;

// The disc drives the search looks at; the machine's unless a test installs its own.
class CdDrives {
  public:
    virtual ~CdDrives() = default;
    // The root folders of the discs mounted now, in mount order.
    virtual std::vector<std::string> roots() = 0;
    // Whether the machine has a disc drive, with a disc in it or not.
    virtual bool has_drive() = 0;
};

// The machine's disc drives, read afresh at each call (a disc put in is mounted at a folder of its
// own, named after its label): the CD and DVD file systems of the mount table (/proc/self/mounts)
// and the drives the kernel lists ("drive name:" in /proc/sys/dev/cdrom/info), empty or not.
class MachineCdDrives : public CdDrives {
  public:
    explicit MachineCdDrives(std::string mount_table = "/proc/self/mounts",
                             std::string drive_list = "/proc/sys/dev/cdrom/info");
    std::vector<std::string> roots() override;
    // A drive the kernel lists, or a disc mounted (an image has no drive of its own).
    bool has_drive() override;

  private:
    std::string mount_table_;
    std::string drive_list_;
};

// Installs the drives (nullptr: the machine's); they outlive their installation.
void Set_Cd_Drives(CdDrives* drives);
CdDrives& cd_drives();

// The full path of an existing "Updater.rez", asking for the CD when it must (also when the drive
// is empty) and looking for it on every disc mounted after each answer; nothing when none is
// found, there is no disc drive, the user cancelled (no one answering counts as a cancel), or
// kMostCdPrompts prompts answered OK still found no disc with the file.
std::optional<std::string> Find_Updater_Rez();
// The root folder of the first disc mounted.
std::optional<std::string> Find_CD_Drive();

}  // namespace updater
