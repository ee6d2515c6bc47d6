// One copy per user session: the lock in the runtime directory, held while a
// copy runs and given back by the kernel when it ends, however it ends.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "single_instance.h"
#include "test_support.h"

namespace {

class SingleInstance : public testing::Test {
protected:
    ScratchDirectory Runtime;
    std::string SavedRuntime;

    void SetUp() override {
        if (const char* saved = std::getenv("XDG_RUNTIME_DIR")) SavedRuntime = saved;
        ::setenv("XDG_RUNTIME_DIR", Runtime.Path().c_str(), 1);
    }
    void TearDown() override {
        if (SavedRuntime.empty()) ::unsetenv("XDG_RUNTIME_DIR");
        else ::setenv("XDG_RUNTIME_DIR", SavedRuntime.c_str(), 1);
    }
};

TEST_F(SingleInstance, SecondCopyFindsTheFirstUntilItEnds) {
    EXPECT_EQ(SingleInstanceLock::LockFilePath(), Runtime.File("kestrane.lock"));
    SingleInstanceLock first;
    ASSERT_TRUE(first.Acquire());
    SingleInstanceLock second;
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.AnotherCopyRunning());
    first.Release();
    SingleInstanceLock third;
    EXPECT_TRUE(third.Acquire());
}

TEST_F(SingleInstance, CopyThatCrashedDoesNotBlockTheNextStart) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstanceLock held;
        ::_exit(held.Acquire() ? 0 : 1);  // ends without letting go
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    SingleInstanceLock next;
    EXPECT_TRUE(next.Acquire());
}

TEST_F(SingleInstance, WithoutARuntimeDirectoryTheLockLivesInAPrivateTmpFolder) {
    ::unsetenv("XDG_RUNTIME_DIR");
    const std::string expected = "/tmp/kestrane-" + std::to_string(::getuid()) + "/kestrane.lock";
    EXPECT_EQ(SingleInstanceLock::LockFilePath(), expected);
    ::setenv("XDG_RUNTIME_DIR", "relative/dir", 1);
    EXPECT_EQ(SingleInstanceLock::LockFilePath(), expected) << "a relative runtime directory is ignored";
}

}  // namespace
