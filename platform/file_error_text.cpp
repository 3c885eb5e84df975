/*
 * Turns a FileError into a short English phrase for a message. The phrases are string literals, so
 * the pointer stays valid for the whole run and must not be freed.
 */
#include "platform/file.h"

namespace plat {

const char* describe_file_error(FileError error) {
    switch (error) {
        case FileError::None:
            return "done";
        case FileError::NotFound:
            return "no such file or folder";
        case FileError::Exists:
            return "the name is taken";
        case FileError::Access:
            return "no permission to write";
        case FileError::FolderAccess:
            return "no permission to write in the folder";
        case FileError::Locked:
            return "the file may not be changed (locked or immutable)";
        case FileError::ReadOnlyVolume:
            return "the volume is read-only";
        case FileError::Linked:
            return "the file has other names (hard links) that a replacement would leave behind";
        case FileError::LinkLoop:
            return "its symbolic links lead round in a loop";
        case FileError::NoSpace:
            return "the disk is full";
        case FileError::Io:
            return "input/output error";
        // Leaves the switch for the general phrase at the end, which also serves a value outside
        // the enum. With no default label, a compiler can warn about an enumerator added without a
        // phrase.
        case FileError::Other:
            break;
    }
    return "the file cannot be written";
}

}  // namespace plat
