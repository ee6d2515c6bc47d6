// One copy per user session: the lock in a folder of this user's alone, held
// while a copy runs and given back by the kernel when it ends, however it
// ends. A folder or lock file that is not trustworthy is passed over with a
// one-line reason; only a lock we trust can say that another copy runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "single_instance_guard.h"
#include "test_support.h"

namespace kestrane {
namespace {

// A user id that is not ours (nobody's); only root can give files to it.
constexpr uid_t Stranger = 65534;

// An flock() held on a file for as long as the object lives, as another
// user's program would hold it.
class HeldLock {
public:
    explicit HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool held() const { return held_; }

private:
    int fd_;
    bool held_ = false;
};

class SingleInstance : public testing::Test {
protected:
    ScratchDirectory scratch;
    // Stands for /tmp: sticky and open to all.
    std::string tmp = Folder("tmp", 01777);
    std::string fallback = tmp + "/kestrane-" + std::to_string(::getuid());
    std::string runtime = Folder("runtime", 0700);

    std::string Folder(const std::string& name, mode_t mode) const {
        const std::string path = scratch.File(name);
        if (::mkdir(path.c_str(), 0700) != 0 || ::chmod(path.c_str(), mode) != 0) std::abort();
        return path;
    }
    std::string File(const std::string& path, mode_t mode, uid_t owner = ::getuid()) const {
        WriteFile(path, "");
        if (::chmod(path.c_str(), mode) != 0 || ::chown(path.c_str(), owner, -1) != 0) std::abort();
        return path;
    }
    SingleInstanceGuard::Places Places(const std::string& runtimeDirectory, const std::string& cacheHome = "") const {
        return {runtimeDirectory, tmp, cacheHome};
    }

    // Two copies over the same places: the first holds the lock in
    // `expected`, the second finds it there and stays out. Gives the first
    // copy's warning.
    static std::string ExpectOneCopyIn(const SingleInstanceGuard::Places& places, const std::string& expected) {
        SingleInstanceGuard first(places);
        EXPECT_TRUE(first.Acquire());
        EXPECT_TRUE(first.Holding()) << first.Warning();
        EXPECT_EQ(first.PrivateDirectory(), expected);
        EXPECT_EQ(first.Warning().find('\n'), std::string::npos) << "one line";
        SingleInstanceGuard second(places);
        EXPECT_FALSE(second.Acquire()) << "both copies run";
        EXPECT_TRUE(second.AnotherCopyRunning());
        EXPECT_EQ(second.PrivateDirectory(), expected);
        return first.Warning();
    }

    // No trustworthy lock anywhere: this copy and any other run, say why,
    // and neither is told that another copy runs.
    static void ExpectUnguarded(const SingleInstanceGuard::Places& places, const std::string& warned) {
        for (int copy = 0; copy < 2; ++copy) {
            SingleInstanceGuard guard(places);
            EXPECT_TRUE(guard.Acquire());
            EXPECT_FALSE(guard.Holding());
            EXPECT_FALSE(guard.AnotherCopyRunning());
            EXPECT_EQ(guard.PrivateDirectory(), std::nullopt);
            EXPECT_NE(guard.Warning().find(warned), std::string::npos) << guard.Warning();
            EXPECT_NE(guard.Warning().find("without the single-copy check"), std::string::npos) << guard.Warning();
        }
    }
};

TEST_F(SingleInstance, SecondCopyFindsTheFirstUntilItEnds) {
    SingleInstanceGuard first(Places(runtime));
    ASSERT_TRUE(first.Acquire());
    EXPECT_EQ(first.PrivateDirectory(), runtime);
    EXPECT_EQ(first.Warning(), "");
    struct stat lock {};
    ASSERT_EQ(::stat((runtime + "/kestrane.lock").c_str(), &lock), 0);
    EXPECT_TRUE(S_ISREG(lock.st_mode));
    EXPECT_EQ(lock.st_mode & 0777, 0600u);

    SingleInstanceGuard second(Places(runtime + "/"));
    EXPECT_FALSE(second.Acquire());
    EXPECT_TRUE(second.AnotherCopyRunning());
    EXPECT_EQ(second.PrivateDirectory(), runtime) << "the first copy's folder, for talking to it";
    first.Release();
    EXPECT_EQ(first.PrivateDirectory(), std::nullopt);
    SingleInstanceGuard third(Places(runtime));
    EXPECT_TRUE(third.Acquire());
}

TEST_F(SingleInstance, CopyThatCrashedDoesNotBlockTheNextStart) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstanceGuard held(Places(runtime));
        ::_exit(held.Acquire() && held.Holding() ? 0 : 1);  // ends without letting go
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    SingleInstanceGuard next(Places(runtime));
    EXPECT_TRUE(next.Acquire());
    EXPECT_TRUE(next.Holding());
}

TEST_F(SingleInstance, PlacesAreTheRuntimeDirectoryAndThenAPrivateTmpFolder) {
    const char* saved = std::getenv("XDG_RUNTIME_DIR");
    const std::string savedValue = saved ? saved : "";
    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(SingleInstanceGuard::Places::FromEnvironment().runtimeDirectory, runtime);
    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(SingleInstanceGuard::Places::FromEnvironment().runtimeDirectory, "");
    EXPECT_EQ(SingleInstanceGuard::Places::FromEnvironment().fallbackParent, "/tmp");
    if (saved) ::setenv("XDG_RUNTIME_DIR", savedValue.c_str(), 1);

    // The cache home, where the lock goes when another user has the /tmp name.
    const auto savedVariable = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    const auto savedCache = savedVariable("XDG_CACHE_HOME"), savedHome = savedVariable("HOME");
    const struct {
        const char* cache;  // null: unset
        const char* home;
        const char* expected;
    } cacheCases[] = {{"/elsewhere/cache", "/home/me", "/elsewhere/cache"},
                      {"relative/cache", "/home/me/", "/home/me/.cache"},
                      {nullptr, "/home/me", "/home/me/.cache"},
                      {nullptr, nullptr, ""}};
    for (const auto& c : cacheCases) {
        SCOPED_TRACE(c.expected);
        c.cache ? ::setenv("XDG_CACHE_HOME", c.cache, 1) : ::unsetenv("XDG_CACHE_HOME");
        c.home ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
        EXPECT_EQ(SingleInstanceGuard::Places::FromEnvironment().cacheHome, c.expected);
    }
    savedCache ? ::setenv("XDG_CACHE_HOME", savedCache->c_str(), 1) : ::unsetenv("XDG_CACHE_HOME");
    savedHome ? ::setenv("HOME", savedHome->c_str(), 1) : ::unsetenv("HOME");

    // Without a runtime directory the fallback is made, quietly, and is
    // private whatever the umask.
    const mode_t umask = ::umask(0277);
    EXPECT_EQ(ExpectOneCopyIn(Places(""), fallback), "");
    ::umask(umask);
    struct stat folder {};
    ASSERT_EQ(::lstat(fallback.c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 07777, 0700u);
}

TEST_F(SingleInstance, RuntimeDirectoryThatIsNotOursAloneSendsTheLockToTheFallback) {
    const std::string ours = Folder("ours", 0700);
    const struct {
        const char* name;
        std::function<std::string()> plant;  // gives XDG_RUNTIME_DIR
        const char* warned;
    } cases[] = {
        {"open to others", [&] { return Folder("open", 0755); }, "mode 0755"},
        {"shared, sticky and open to all", [&] { return Folder("shared", 01777); }, "mode 1777"},
        {"not writable", [&] { return Folder("readonly", 0500); }, "mode 0500"},
        {"a link to a folder of ours",
         [&] {
             const std::string link = scratch.File("link");
             if (::symlink(ours.c_str(), link.c_str()) != 0) std::abort();
             return link;
         },
         "is a link"},
        {"a file", [&] { return File(scratch.File("file"), 0700); }, "is not a folder"},
        {"missing", [&] { return scratch.File("missing"); }, "No such file"},
        {"a name with a line break", [&] { return scratch.File("two\nlines"); }, "two\\x0Alines"},
        {"relative", [] { return std::string("relative/dir"); }, "is not an absolute path"},
        {"longer than any path", [] { return "/" + std::string(PATH_MAX + 10, 'a'); }, "File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string warning = ExpectOneCopyIn(Places(c.plant()), fallback);
        EXPECT_EQ(warning.rfind("XDG_RUNTIME_DIR \"", 0), 0u) << warning;
        EXPECT_NE(warning.find(c.warned), std::string::npos) << warning;
        EXPECT_NE(warning.find("the single-copy lock is in \"" + fallback + "\""), std::string::npos) << warning;
    }
    struct stat nothing {};
    EXPECT_NE(::stat((ours + "/kestrane.lock").c_str(), &nothing), 0) << "the link was not followed";
}

TEST_F(SingleInstance, LockFileThatIsNotARegularFileOfOursSendsTheLockToTheFallback) {
    const std::string lock = runtime + "/kestrane.lock";
    const std::string elsewhere = scratch.File("elsewhere");
    const struct {
        const char* name;
        std::function<void()> plant;
        const char* warned;
    } cases[] = {
        {"a folder", [&] { ::mkdir(lock.c_str(), 0700); }, "is a folder"},
        {"a link to a file of ours",
         [&] {
             File(elsewhere, 0600);
             ::symlink(elsewhere.c_str(), lock.c_str());
         },
         "is a link"},
        {"a link to nothing", [&] { ::symlink(elsewhere.c_str(), lock.c_str()); }, "is a link"},
        {"a FIFO", [&] { ::mkfifo(lock.c_str(), 0600); }, "is not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        const bool target = std::filesystem::exists(elsewhere);
        const std::string warning = ExpectOneCopyIn(Places(runtime), fallback);
        EXPECT_NE(warning.find(lock + "\" " + c.warned), std::string::npos) << warning;
        EXPECT_EQ(std::filesystem::exists(elsewhere), target) << "nothing made through the link";
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(lock))) << "left as it was";
        ::remove(lock.c_str());
        ::remove(elsewhere.c_str());
    }
}

TEST_F(SingleInstance, LockFileBeyondTheLongestPathIsStillReachedFromItsFolder) {
    // A runtime directory just short of PATH_MAX: its lock file's full name
    // is too long to open, but not relative to the folder.
    std::string deep = runtime;
    while (deep.size() + 1 < PATH_MAX - 8) {
        deep += "/" + std::string(std::min<std::size_t>(200, PATH_MAX - 8 - deep.size() - 1), 'd');
        ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0) << deep.size();
    }
    ASSERT_GT(deep.size() + std::string("/kestrane.lock").size(), static_cast<std::size_t>(PATH_MAX));
    EXPECT_EQ(ExpectOneCopyIn(Places(deep), deep), "");
    const int folder = ::open(deep.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    EXPECT_EQ(::unlinkat(folder, "kestrane.lock", 0), 0);  // too deep for the scratch folder's own removal
    ::close(folder);
}

TEST_F(SingleInstance, FallbackThatIsNotOursAloneIsRefusedAndLeftAsItIs) {
    const std::string ours = Folder("ours", 0700);
    const struct {
        const char* name;
        std::function<void()> plant;
        const char* warned;
    } cases[] = {
        {"a link to a folder of ours", [&] { ::symlink(ours.c_str(), fallback.c_str()); }, "is a link"},
        {"a file", [&] { File(fallback, 0600); }, "is not a folder"},
        {"ours but open to all",
         [&] {
             ::mkdir(fallback.c_str(), 0700);
             ::chmod(fallback.c_str(), 0777);
         },
         "is not private to its owner (mode 0777)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.plant();
        struct stat before {};
        ASSERT_EQ(::lstat(fallback.c_str(), &before), 0);
        ExpectUnguarded(Places(""), "\"" + fallback + "\" " + c.warned);
        ExpectUnguarded(Places(scratch.File("missing")), c.warned);
        struct stat after {};
        ASSERT_EQ(::lstat(fallback.c_str(), &after), 0);
        EXPECT_EQ(after.st_mode, before.st_mode) << "not made private behind the user's back";
        std::filesystem::remove_all(fallback);
    }
    struct stat nothing {};
    EXPECT_NE(::stat((ours + "/kestrane.lock").c_str(), &nothing), 0) << "the link was not followed";
}

TEST_F(SingleInstance, FallbackThatIsNotOursAloneSendsTheLockToThePrivateCacheFolder) {
    ASSERT_EQ(::mkdir(fallback.c_str(), 0700), 0);
    ASSERT_EQ(::chmod(fallback.c_str(), 0777), 0);
    const std::string cache = scratch.File("cache");  // missing: made 0700, as is kestrane in it
    const std::string warning = ExpectOneCopyIn(Places("", cache), cache + "/kestrane");
    EXPECT_NE(warning.find("\"" + fallback + "\" is not private to its owner"), std::string::npos) << warning;
    EXPECT_NE(warning.find("the single-copy lock is in \"" + cache + "/kestrane\""), std::string::npos) << warning;
    for (const std::string& folder : {cache, cache + "/kestrane"}) {
        struct stat info {};
        ASSERT_EQ(::lstat(folder.c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0700u) << folder;
    }

    // A cache folder that is no better is refused the same way.
    ASSERT_EQ(::chmod((cache + "/kestrane").c_str(), 0755), 0);
    ExpectUnguarded(Places("", cache), "\"" + cache + "/kestrane\" is not private to its owner (mode 0755)");
}

// Another user's folders and files: only root can make them here.
class SingleInstanceBesideAnotherUser : public SingleInstance {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "needs root to give folders and files to another user";
    }
    std::string StrangersFolder(const std::string& path, mode_t mode) const {
        if (::mkdir(path.c_str(), 0700) != 0 || ::chown(path.c_str(), Stranger, Stranger) != 0 ||
            ::chmod(path.c_str(), mode) != 0)
            std::abort();
        return path;
    }
};

TEST_F(SingleInstanceBesideAnotherUser, TheirLockNeverSaysAnotherCopyRuns) {
    // A shared runtime folder with their 0666 lock file, which they hold.
    const std::string shared = Folder("shared", 01777);
    HeldLock sharedLock(File(shared + "/kestrane.lock", 0666, Stranger));
    ASSERT_TRUE(sharedLock.held());
    EXPECT_NE(ExpectOneCopyIn(Places(shared), fallback).find("mode 1777"), std::string::npos);

    // Their held lock file inside a folder of ours.
    HeldLock planted(File(runtime + "/kestrane.lock", 0666, Stranger));
    ASSERT_TRUE(planted.held());
    EXPECT_NE(ExpectOneCopyIn(Places(runtime), fallback).find("kestrane.lock\" belongs to user 65534"),
              std::string::npos);

    // A runtime folder of theirs, private to them.
    EXPECT_NE(ExpectOneCopyIn(Places(StrangersFolder(scratch.File("theirs"), 0700)), fallback)
                  .find("\"" + scratch.File("theirs") + "\" belongs to user 65534"),
              std::string::npos);
}

TEST_F(SingleInstanceBesideAnotherUser, TheirFallbackFolderIsRefusedAndNotTouched) {
    // They made kestrane-<our uid> first, open to all, with a held lock in it.
    StrangersFolder(fallback, 0777);
    HeldLock theirs(File(fallback + "/kestrane.lock", 0666, Stranger));
    ASSERT_TRUE(theirs.held());
    ExpectUnguarded(Places(""), "\"" + fallback + "\" belongs to user 65534");
    ExpectUnguarded(Places(Folder("open", 0755)), "belongs to user 65534");
    // With a cache folder of the user's own, both copies meet there instead.
    const std::string cache = Folder("cache", 0700);
    EXPECT_NE(ExpectOneCopyIn(Places("", cache), cache + "/kestrane").find("\"" + fallback + "\" belongs to user 65534"),
              std::string::npos);
    struct stat after {};
    ASSERT_EQ(::lstat(fallback.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & 07777, 0777u);
    EXPECT_EQ(after.st_uid, Stranger);
}

}  // namespace
}  // namespace kestrane
