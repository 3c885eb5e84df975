// The ';'-separated folder lists of the settings, as the program's search for its engine and the
// data updater's search for "Updater.rez" read them: shared by the libFuzzer target and the bounded
// mutation test.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace fuzz {

class FolderLists {
  public:
    // Lays out a tree of folders in the scratch folder `work` (which becomes the system root):
    // some hold the engine library or "Updater.rez" under names of any letter case, some hold
    // neither, one is a file and one lies too deep for the updater. Nothing, with the reason in
    // `error`, when the tree cannot be made.
    static std::unique_ptr<FolderLists> start(const std::string& work, std::string& error);
    ~FolderLists();

    // Writes `data` as the program's "Path" setting and the updater's "HDPathForRez" setting, and
    // searches both lists with the tree's folder as the current folder (where relative entries
    // lie). False when a search's answer is not what the list means read independently: the first
    // non-empty entry, as written, that is a folder holding the file (case aside), and for the
    // updater that file's path when it is at most 255 bytes long; or when a setting cannot be
    // written.
    bool check(std::span<const uint8_t> data) const;

  private:
    explicit FolderLists(std::string tree) : tree_(std::move(tree)) {}
    std::string tree_;
};

}  // namespace fuzz
