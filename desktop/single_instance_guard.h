#pragma once
#include <string>

namespace kestrane {

// One copy of the program per user session: the first copy holds an flock()
// on a file in the user's runtime directory for as long as it runs. The
// kernel drops the lock when the process ends, however it ends, so a copy
// that crashed never blocks the next start.
class SingleInstanceGuard {
public:
    SingleInstanceGuard() = default;
    ~SingleInstanceGuard();
    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    // True when this process now holds the lock. False when another copy
    // holds it. When the lock file cannot be made at all, nobody can hold
    // it, and this process goes on as the only copy it can know of.
    bool Acquire();
    bool AnotherCopyRunning() const { return anotherCopy_; }
    void Release();

    // $XDG_RUNTIME_DIR/kestrane.lock, or /tmp/kestrane-<uid>/kestrane.lock
    // when the runtime directory is not set.
    static std::string LockFilePath();

private:
    int fd_ = -1;
    bool anotherCopy_ = false;
};

}  // namespace kestrane
