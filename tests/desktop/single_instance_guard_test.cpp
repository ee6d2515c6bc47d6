// One copy per user session: the lock in the runtime directory, held while a
// copy runs and given back by the kernel when it ends, however it ends.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "single_instance_guard.h"
#include "test_support.h"

namespace kestrane {
namespace {

class SingleInstance : public testing::Test {
protected:
    ScratchDirectory runtime;
    std::string savedRuntime;

    void SetUp() override {
        if (const char* saved = std::getenv("XDG_RUNTIME_DIR")) savedRuntime = saved;
        ::setenv("XDG_RUNTIME_DIR", runtime.Path().c_str(), 1);
    }
    void TearDown() override {
        if (savedRuntime.empty()) ::unsetenv("XDG_RUNTIME_DIR");
        else ::setenv("XDG_RUNTIME_DIR", savedRuntime.c_str(), 1);
    }
};

TEST_F(SingleInstance, SecondCopyFindsTheFirstUntilItEnds) {
    EXPECT_EQ(SingleInstanceGuard::LockFilePath(), runtime.File("kestrane.lock"));
    SingleInstanceGuard first;
    ASSERT_TRUE(first.Acquire());
    SingleInstanceGuard second;
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.AnotherCopyRunning());
    first.Release();
    SingleInstanceGuard third;
    EXPECT_TRUE(third.Acquire());
}

TEST_F(SingleInstance, CopyThatCrashedDoesNotBlockTheNextStart) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstanceGuard held;
        ::_exit(held.Acquire() ? 0 : 1);  // ends without letting go
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    SingleInstanceGuard next;
    EXPECT_TRUE(next.Acquire());
}

TEST_F(SingleInstance, WithoutARuntimeDirectoryTheLockLivesInAPrivateTmpFolder) {
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string expected = "/tmp/kestrane-" + std::to_string(::getuid()) + "/kestrane.lock";
    EXPECT_EQ(SingleInstanceGuard::LockFilePath(), expected);
    ::setenv("XDG_RUNTIME_DIR", "relative/dir", 1);
    EXPECT_EQ(SingleInstanceGuard::LockFilePath(), expected) << "a relative runtime directory is ignored";
}

}  // namespace
}  // namespace kestrane
