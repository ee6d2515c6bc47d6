#pragma once
#include <signal.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// A forked child that is reaped whatever the test's outcome: a failed
// assertion returns early, and the child would otherwise run on, orphaned.
// In the child, call DieWithParent() first: a killed test takes it along.
class ForkedChild {
public:
    ForkedChild() : pid_(::fork()) {}
    ~ForkedChild() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ForkedChild(const ForkedChild&) = delete;
    ForkedChild& operator=(const ForkedChild&) = delete;

    bool IsChild() const { return pid_ == 0; }
    pid_t Pid() const { return pid_; }
    bool Started() const { return pid_ > 0; }
    static void DieWithParent() { ::prctl(PR_SET_PDEATHSIG, SIGKILL); }

    // Waits for the child's end; its status, or -1 when it had none to give.
    int Wait() {
        int status = -1;
        if (pid_ > 0 && ::waitpid(pid_, &status, 0) == pid_) pid_ = -1;
        return status;
    }

    // True once the child has ended, with its status; never blocks.
    bool Ended(int& status) {
        if (pid_ > 0 && ::waitpid(pid_, &status, WNOHANG) == pid_) pid_ = -1;
        return pid_ < 0;
    }

private:
    pid_t pid_;
};
