#include "single_instance_guard.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kestrane {
namespace {

// The fallback directory must be ours alone, or another user could hold the
// lock for us.
bool PrivateDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
}

}  // namespace

SingleInstanceGuard::~SingleInstanceGuard() { Release(); }

std::string SingleInstanceGuard::LockFilePath() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/') return std::string(runtime) + "/kestrane.lock";
    const std::string directory = "/tmp/kestrane-" + std::to_string(::getuid());
    if (!PrivateDirectory(directory)) return {};
    return directory + "/kestrane.lock";
}

bool SingleInstanceGuard::Acquire() {
    Release();
    const std::string path = LockFilePath();
    if (path.empty()) return true;
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return true;
    int result;
    do {
        result = ::flock(fd_, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return true;
    anotherCopy_ = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
    return !anotherCopy_;
}

void SingleInstanceGuard::Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    anotherCopy_ = false;
}

}  // namespace kestrane
