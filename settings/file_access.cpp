#include "file_access.h"

#include "file_metadata.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <new>

namespace kestrane {

std::string SystemError(int error) {
    // strerrordesc_np is English and thread-safe; strerror follows the locale
    // the desktop sets.
    const char* text = ::strerrordesc_np(error);
    return text ? text : "Unknown error " + std::to_string(error);
}

std::string KindOfFile(mode_t mode) {
    if (S_ISDIR(mode)) return "Not a regular file (a folder)";
    if (S_ISFIFO(mode)) return "Not a regular file (a named pipe)";
    if (S_ISCHR(mode)) return "Not a regular file (a character device)";
    if (S_ISBLK(mode)) return "Not a regular file (a block device)";
    if (S_ISSOCK(mode)) return "Not a regular file (a socket)";
    return "Not a regular file";
}

namespace {

FileRead Refused(std::string reason) {
    FileRead read;
    read.kind = FileRead::Kind::Refused;
    read.reason = std::move(reason);
    return read;
}

std::string TooLarge(std::size_t limit, std::uintmax_t size) {
    return "Larger than the " + std::to_string(limit >> 20) + " MiB a settings file may have (" +
           (size ? std::to_string(size) + " bytes" : std::string("it kept growing")) + ")";
}

}  // namespace

FileRead OpenExistingIn(int folder, const std::string& name) {
    FileDescriptor fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) return Refused(SystemError(errno));
    struct stat info{};
    if (::fstat(fd.get(), &info) != 0) return Refused(SystemError(errno));
    if (!S_ISREG(info.st_mode)) return Refused(KindOfFile(info.st_mode));
    FileRead opened;
    opened.kind = FileRead::Kind::Read;
    opened.info = info;
    opened.descriptor = std::move(fd);
    return opened;
}

FileRead ReadWholeFileIn(int folder, const std::string& name, std::size_t limit) {
    FileDescriptor fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd.valid()) {
        const int error = errno;
        if (error == ELOOP || error == ENOENT) {  // became a link, or went away
            FileRead changed;
            changed.kind = FileRead::Kind::Changed;
            changed.reason = "The file kept changing while Kestrane read it";
            return changed;
        }
        return Refused(SystemError(error));
    }
    struct stat info{};
    if (::fstat(fd.get(), &info) != 0) return Refused(SystemError(errno));
    if (!S_ISREG(info.st_mode)) return Refused(KindOfFile(info.st_mode));
    if (static_cast<std::uintmax_t>(info.st_size) > limit)
        return Refused(TooLarge(limit, static_cast<std::uintmax_t>(info.st_size)));

    std::string bytes;
    try {
        bytes.resize(static_cast<std::size_t>(info.st_size) + 1);
    } catch (const std::bad_alloc&) {
        return Refused("Out of memory");
    }
    std::size_t total = 0;
    for (;;) {
        if (total == bytes.size()) {
            // Grown since fstat: read on, but never past the limit.
            if (total > limit) return Refused(TooLarge(limit, 0));
            try {
                bytes.resize(std::min(limit + 1, total * 2 + 4096));
            } catch (const std::bad_alloc&) {
                return Refused("Out of memory");
            }
        }
        const ssize_t n = ::read(fd.get(), bytes.data() + total, bytes.size() - total);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Refused(SystemError(errno));
        }
        if (n == 0) break;
        total += static_cast<std::size_t>(n);
    }
    if (total > limit) return Refused(TooLarge(limit, 0));
    bytes.resize(total);
    FileRead read;
    read.kind = FileRead::Kind::Read;
    read.bytes = std::move(bytes);
    read.info = info;
    read.descriptor = std::move(fd);
    return read;
}

FileRead ReadWholeFile(const std::string& path, std::size_t limit) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const PathCheck check = CheckPath(path);
        if (check.kind == PathCheck::Kind::Missing) return {};
        if (check.kind != PathCheck::Kind::Regular) return Refused(check.reason);
        FileRead read = ReadWholeFileIn(check.folder.get(), check.name, limit);
        if (read.kind != FileRead::Kind::Changed) return read;
    }
    return Refused("The file kept changing while Kestrane read it");
}

WriteCheck CheckWritable(int folder, const std::string& name, bool isFolder) {
    const char* where = isFolder ? "." : name.c_str();
    struct stat info{};
    if (::fstatat(folder, where, &info, AT_SYMLINK_NOFOLLOW) != 0) return {WriteCheck::Kind::Unusable, SystemError(errno)};
    const char* marked = isFolder ? "Its folder is marked read-only" : "The file is marked read-only";
    if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return {WriteCheck::Kind::MarkedReadOnly, marked};
    if (::faccessat(folder, where, W_OK, AT_EACCESS) != 0) {
        const int error = errno;
        if (error == EROFS) return {WriteCheck::Kind::MarkedReadOnly, SystemError(error)};
        if (error == EACCES) return {WriteCheck::Kind::MarkedReadOnly, marked};
        return {WriteCheck::Kind::Unusable, SystemError(error)};
    }
    return {};
}
namespace {

bool WriteAll(int fd, const std::string& data) {
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

constexpr char NameLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

bool IsTemporaryName(const char* name) {
    const std::size_t prefix = sizeof TemporaryPrefix - 1;
    if (std::strncmp(name, TemporaryPrefix, prefix) != 0 || std::strlen(name) != prefix + 6) return false;
    for (const char* p = name + prefix; *p; ++p)
        if (!std::strchr(NameLetters, *p)) return false;
    return true;
}

std::string TemporaryName(int attempt) {
    unsigned char random[6];
    if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        const auto seed = static_cast<unsigned long>(::getpid()) * 7919u + static_cast<unsigned long>(attempt) +
                          static_cast<unsigned long>(std::clock());
        for (unsigned char& r : random) r = static_cast<unsigned char>(seed >> (&r - random) * 5);
    }
    std::string name = TemporaryPrefix;
    for (const unsigned char r : random) name += NameLetters[r % (sizeof NameLetters - 1)];
    return name;
}

// O_EXCL and O_NOFOLLOW: never someone else's file or link of that name.
int CreateTemporary(int folder, mode_t mode, std::string& name) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(attempt);
        const int fd = ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

// A file in the folder with no name (O_TMPFILE) until it is whole: a program
// killed while writing it leaves nothing behind. -1 where the file system
// has no such files, or there is no /proc to give it its name through.
int CreateUnnamed(int folder, mode_t mode) {
    if (::access("/proc/self/fd", X_OK) != 0) return -1;
    return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
}

// The unnamed file's temporary name, given only once it is whole, for the
// rename that puts it in place. (linkat with AT_EMPTY_PATH would need a capability.)
bool NameUnnamed(int fd, int folder, std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = TemporaryName(attempt);
        if (::linkat(AT_FDCWD, self.c_str(), folder, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return true;
        if (errno != EEXIST) break;
    }
    const int why = errno;
    name.clear();  // not ours to remove
    errno = why;
    return false;
}

}  // namespace

std::string ReplaceFile(int folder, const std::string& name, const FileRead* existing, const std::string& bytes) {
    std::string temporary;
    // A new file: the system gives it 0666 less the umask. An old one's copy
    // stays private until it has the old file's mode.
    const mode_t mode = existing ? 0600 : 0666;
    int fd = CreateUnnamed(folder, mode);
    const bool unnamed = fd >= 0;
    if (!unnamed) fd = CreateTemporary(folder, mode, temporary);
    if (fd < 0) return SystemError(errno);

    int error = 0;
    const auto failed = [&](bool ok) {
        if (!ok && error == 0) error = errno ? errno : EIO;
        return !ok;
    };
    const auto removeTemporary = [&] {
        if (!temporary.empty()) ::unlinkat(folder, temporary.c_str(), 0);
    };
    if (existing) {
        const struct stat& old = existing->info;
        struct stat created{};
        if (::fstat(fd, &created) == 0 && (created.st_uid != old.st_uid || created.st_gid != old.st_gid)) {
            // Root keeps a user's file the user's; anyone keeps the group if a member of it.
            if (::fchown(fd, old.st_uid, old.st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
        }
        failed(::fchmod(fd, old.st_mode & 07777) == 0);
        // Before the rename: an ACL that keeps someone out must never be missing from the file.
        if (!error) {
            const std::string copied = CopyAccessControlAndAttributes(existing->descriptor.get(), fd);
            if (!copied.empty()) {
                ::close(fd);
                removeTemporary();
                return copied;
            }
        }
    }
    if (!error) failed(WriteAll(fd, bytes));
    if (!error) failed(::fsync(fd) == 0);
    if (!error && unnamed) failed(NameUnnamed(fd, folder, temporary));
    if (::close(fd) != 0 && !error) error = errno;
    if (!error) failed(::renameat(folder, temporary.c_str(), folder, name.c_str()) == 0);
    if (error) {
        removeTemporary();
        return SystemError(error);
    }
    const FileDescriptor flush(::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (flush.valid()) ::fsync(flush.get());
    return {};
}

int RemoveStaleTemporaryFiles(int folder, std::chrono::seconds olderThan) {
    const int folderFd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);    if (folderFd < 0) return 0;
    DIR* listing = ::fdopendir(folderFd);
    if (!listing) {
        ::close(folderFd);
        return 0;
    }
    const std::time_t limit = std::time(nullptr) - static_cast<std::time_t>(olderThan.count());
    int removed = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (!IsTemporaryName(entry->d_name)) continue;
        struct stat info{};
        if (::fstatat(folderFd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid() || info.st_mtime > limit) continue;
        if (::unlinkat(folderFd, entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(listing);
    return removed;
}

}  // namespace kestrane
