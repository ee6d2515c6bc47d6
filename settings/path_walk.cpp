#include "path_walk.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <vector>

#include "file_access.h"

namespace kestrane {
namespace {

// As the kernel counts them (MAXSYMLINKS).
constexpr int MostLinks = 40;

bool Followable(const struct stat& link) { return link.st_uid == ::geteuid() || link.st_uid == 0; }

// The parts of a path; "." and empty parts say nothing.
void PrependParts(std::deque<std::string>& parts, const std::string& path) {
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        std::string part = path.substr(start, slash - start);
        if (!part.empty() && part != ".") found.push_back(std::move(part));
        start = slash + 1;
    }
    parts.insert(parts.begin(), found.begin(), found.end());
}

// The text of a path, for messages: folder "" is the working directory.
std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder == "/" ? "/" + name : folder + "/" + name;
}

std::string ReadLinkAt(int folder, const std::string& name, std::size_t sizeHint) {
    std::vector<char> buffer(sizeHint + 2 > 256 ? sizeHint + 2 : 256);
    for (;;) {
        const ssize_t n = ::readlinkat(folder, name.c_str(), buffer.data(), buffer.size());
        if (n < 0) return {};
        if (static_cast<std::size_t>(n) < buffer.size()) return std::string(buffer.data(), static_cast<std::size_t>(n));
        buffer.resize(buffer.size() * 2);
    }
}

FileDescriptor OpenFolder(int at, const char* name) {
    return FileDescriptor(::openat(at, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

}  // namespace

PathCheck CheckPath(const std::string& path) {
    PathCheck check;
    const auto fail = [&](PathCheck::Kind kind, std::string where, std::string reason) {
        check.kind = kind;
        check.target = std::move(where);
        check.reason = std::move(reason);
        check.folder.reset();
        check.name.clear();
        return std::move(check);
    };
    if (path.empty()) return fail(PathCheck::Kind::Unusable, path, SystemError(ENOENT));

    const bool absolute = path.front() == '/';
    std::string folderText = absolute ? "/" : "";
    FileDescriptor folder = OpenFolder(AT_FDCWD, absolute ? "/" : ".");
    if (!folder.valid()) return fail(PathCheck::Kind::Unusable, path, SystemError(errno));
    std::deque<std::string> parts;
    PrependParts(parts, path);
    if (parts.empty()) return fail(PathCheck::Kind::NotRegular, path, KindOfFile(S_IFDIR));

    int links = 0;
    while (!parts.empty()) {
        const std::string name = std::move(parts.front());
        parts.pop_front();
        const bool last = parts.empty();
        const std::string here = Join(folderText, name);
        struct stat info{};
        if (::fstatat(folder.get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            const int error = errno;
            if (error != ENOENT) return fail(PathCheck::Kind::Unusable, here, SystemError(error));
            if (links > 0)
                return fail(PathCheck::Kind::DanglingLink, here,
                            "A symbolic link to a file that does not exist (" + here + ")");
            // A first run, or a folder on the way that is not there yet.
            check.kind = PathCheck::Kind::Missing;
            check.target = here;
            if (last) {
                check.folder = std::move(folder);
                check.name = name;
            }
            return check;
        }
        if (S_ISLNK(info.st_mode)) {
            if (!Followable(info))
                return fail(PathCheck::Kind::ForeignLink, here,
                            "A symbolic link that another user owns (user id " + std::to_string(info.st_uid) +
                                "); Kestrane does not follow it");
            if (++links > MostLinks) return fail(PathCheck::Kind::Unusable, here, SystemError(ELOOP));
            const std::string next = ReadLinkAt(folder.get(), name, static_cast<std::size_t>(info.st_size));
            if (next.empty()) return fail(PathCheck::Kind::Unusable, here, SystemError(errno ? errno : EINVAL));
            if (next.front() == '/') {
                folder = OpenFolder(AT_FDCWD, "/");
                if (!folder.valid()) return fail(PathCheck::Kind::Unusable, here, SystemError(errno));
                folderText = "/";
            }
            PrependParts(parts, next);
            if (parts.empty()) return fail(PathCheck::Kind::NotRegular, here, KindOfFile(S_IFDIR));
            continue;
        }
        if (last) {
            check.kind = S_ISREG(info.st_mode) ? PathCheck::Kind::Regular : PathCheck::Kind::NotRegular;
            if (check.kind == PathCheck::Kind::NotRegular) check.reason = KindOfFile(info.st_mode);
            check.target = here;
            check.folder = std::move(folder);
            check.name = name;
            return check;
        }
        if (!S_ISDIR(info.st_mode)) return fail(PathCheck::Kind::Unusable, here, SystemError(ENOTDIR));
        // O_NOFOLLOW: a folder swapped for a link since fstatat is not entered.
        FileDescriptor next = OpenFolder(folder.get(), name.c_str());
        if (!next.valid()) return fail(PathCheck::Kind::Unusable, here, SystemError(errno));
        folder = std::move(next);
        folderText = here;
    }
    return fail(PathCheck::Kind::Unusable, path, SystemError(EINVAL));  // not reached: the last part returns
}

bool SomethingAt(const std::string& path) {
    struct stat info{};
    return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

}  // namespace kestrane
