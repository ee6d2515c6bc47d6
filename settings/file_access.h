#pragma once
#include <sys/stat.h>

#include <chrono>
#include <cstddef>
#include <string>

namespace kestrane {

// The settings file on disk, with the care a file in a shared folder needs.
//
// Symbolic links are followed only when they belong to the user who runs the
// program, or to root: a link that another user planted (in a shared sticky
// folder, say) is never followed, for reading or for writing. A link whose
// target does not exist is refused, never replaced by a file.

struct PathCheck {
    enum class Kind {
        Missing,       // nothing at the path itself
        Regular,       // a regular file at target
        NotRegular,    // a folder, pipe, device or socket at target
        ForeignLink,   // a link (on the way) that another user owns
        DanglingLink,  // the links lead nowhere
        Unusable,      // the system's error, in reason
    };
    Kind kind = Kind::Missing;
    std::string target;  // where the links lead; the path itself when it is no link
    std::string reason;  // why it cannot be used, one sentence without a full stop
};

PathCheck CheckPath(const std::string& path);

// Whether anything is at path, a link included (or something the system will
// not say, such as a folder without search permission).
bool SomethingAt(const std::string& path);

struct FileRead {
    enum class Kind { Read, Missing, Refused } kind = Kind::Missing;
    std::string bytes;
    std::string reason;   // for Refused
    struct stat info {};  // of the file read, for Read
};

// The whole file, read through its descriptor: opened with O_NOFOLLOW and
// O_NONBLOCK (a pipe swapped in after the check never blocks), its type and
// size checked with fstat on that descriptor, then at most limit + 1 bytes
// read, so that a file over the limit is refused without being read in full.
FileRead ReadWholeFile(const std::string& path, std::size_t limit);

struct WriteCheck {
    enum class Kind { Writable, MarkedReadOnly, Unusable } kind = Kind::Writable;
    std::string reason;
};

// Read-only marks are honoured even for a user (root) whom the system would
// let write; a read-only file system counts as marked.
WriteCheck CheckWritable(const std::string& path, bool folder);

// Replaces target with bytes in one step: a temporary file ".kestrane-XXXXXX"
// in target's folder, written, given the old file's owner and group (when
// the process may set them) and mode, flushed with fsync, then renamed over
// target, and the folder flushed. A new file gets 0666 less the umask.
// Returns the system's words for what failed, or an empty string.
std::string ReplaceFile(const std::string& target, const struct stat* existing, const std::string& bytes);

inline constexpr char TemporaryPrefix[] = ".kestrane-";

// Removes the temporary files a save killed at the wrong moment left in
// folder: named ".kestrane-" and six letters or digits, regular files (no
// link is followed), owned by the user, and older than olderThan. Returns how many.
int RemoveStaleTemporaryFiles(const std::string& folder, std::chrono::seconds olderThan);

std::string FolderOf(const std::string& path);

// The system's description of an error, in English whatever the locale.
std::string SystemError(int error);

}  // namespace kestrane
