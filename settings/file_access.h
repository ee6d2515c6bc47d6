#pragma once
#include <sys/stat.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "file_descriptor.h"
#include "path_walk.h"

namespace kestrane {

// The settings file on disk, with the care a file in a shared folder needs.
// Paths are walked as path_walk.h says; what follows works in the folder the
// walk ended in, through its descriptor.

struct FileRead {
    // Changed: a link or nothing where the walk found a file; walk again.
    enum class Kind { Read, Missing, Refused, Changed } kind = Kind::Missing;
    std::string bytes;
    std::string reason;          // for Refused
    struct stat info {};         // of the file read, for Read
    FileDescriptor descriptor;   // the file read, still open, for Read
};

// The whole file name in folder, read through its descriptor: opened with
// O_NOFOLLOW and O_NONBLOCK (a pipe swapped in after the check never blocks),
// its type and size checked with fstat on that descriptor, then at most
// limit + 1 bytes read, so that a file over the limit is refused without
// being read in full.
FileRead ReadWholeFileIn(int folder, const std::string& name, std::size_t limit);
// The regular file name in folder opened as ReadWholeFileIn opens it, for
// its owner, mode, ACL and attributes, without reading its bytes.
FileRead OpenExistingIn(int folder, const std::string& name);
// The same after walking path; a file swapped meanwhile is walked to again, a few times.
FileRead ReadWholeFile(const std::string& path, std::size_t limit);

struct WriteCheck {
    enum class Kind { Writable, MarkedReadOnly, Unusable } kind = Kind::Writable;
    std::string reason;
};

// Read-only marks are honoured even for a user (root) whom the system would
// let write; a read-only file system counts as marked. The file name in
// folder, or with isFolder the folder itself.
WriteCheck CheckWritable(int folder, const std::string& name, bool isFolder);

// Replaces name in folder with bytes in one step: a temporary file
// ".kestrane-XXXXXX" in that folder, written, given the old file's owner and
// group (when the process may set them), mode, access control list and
// extended attributes, flushed with fsync, then renamed over name, and the
// folder flushed. A new file gets 0666 less the umask. existing is the old
// file as read (Kind::Read), or null for a new one. Returns the system's
// words for what failed, or an empty string.
std::string ReplaceFile(int folder, const std::string& name, const FileRead* existing, const std::string& bytes);

inline constexpr char TemporaryPrefix[] = ".kestrane-";

// Removes the temporary files a save killed at the wrong moment left in
// folder: named ".kestrane-" and six letters or digits, regular files (no
// link is followed), owned by the user, and older than olderThan. Returns how many.
int RemoveStaleTemporaryFiles(int folder, std::chrono::seconds olderThan);

// Why a file of this type is not a settings file, one sentence without a full stop.
std::string KindOfFile(mode_t mode);

// The system's description of an error, in English whatever the locale.
std::string SystemError(int error);

}  // namespace kestrane
