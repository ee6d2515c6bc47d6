#pragma once
#include <string>

#include "file_descriptor.h"

namespace kestrane {

// Where a path leads, walked one part at a time from a folder descriptor
// (openat with O_NOFOLLOW), so that the folders on the way are checked as
// well as the file: a symbolic link at any part is followed only when it
// belongs to the user who runs the program, or to root, as the kernel's
// protected-symlinks rule has it for sticky folders. A link that another user
// planted, in a shared folder or anywhere on the way, is never followed, for
// reading or for writing. A link whose target does not exist is refused,
// never replaced by a file.
//
// The walk's result holds the folder it ended in, open: reads and writes go
// through it, so a folder swapped for a link after the walk changes nothing.
struct PathCheck {
    enum class Kind {
        Missing,       // nothing at the path itself, or a folder on the way is missing
        Regular,       // a regular file at target
        NotRegular,    // a folder, pipe, device or socket at target
        ForeignLink,   // a link (on the way) that another user owns
        DanglingLink,  // the links lead nowhere
        Unusable,      // the system's error, in reason
    };
    Kind kind = Kind::Missing;
    std::string target;  // where the links lead; the path itself when it is no link
    std::string reason;  // why it cannot be used, one sentence without a full stop
    // The folder the last part lies in (an O_PATH descriptor) and that part's
    // name, for Missing, Regular and NotRegular; no folder when one on the way is missing.
    FileDescriptor folder;
    std::string name;
};

PathCheck CheckPath(const std::string& path);

// Whether anything is at path, a link included (or something the system will
// not say, such as a folder without search permission).
bool SomethingAt(const std::string& path);

}  // namespace kestrane
