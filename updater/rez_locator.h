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

// The CD drives the search looks at. The default is the machine's: on Linux the mount points of
// optical file systems (read from /proc/self/mounts); tests install their own.
class CdDrives {
  public:
    virtual ~CdDrives() = default;
    // The drives' root folders, in mount order.
    virtual std::vector<std::string> roots();
};
// Installs the drives (nullptr: the machine's); they outlive their installation.
void Set_Cd_Drives(CdDrives* drives);
CdDrives& cd_drives();

// The full path of an existing "Updater.rez", asking for the CD when it must; nothing when none
// is found, there is no CD drive, the user cancelled (no one answering counts as a cancel), or
// kMostCdPrompts prompts answered OK still found no disk with the file.
std::optional<std::string> Find_Updater_Rez();
// The root of the first CD drive.
std::optional<std::string> Find_CD_Drive();

}  // namespace updater
