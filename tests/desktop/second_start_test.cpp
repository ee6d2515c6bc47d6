// A second start: the running copy listens on a socket in a folder of the
// user's alone, comes forward when a later start asks, and turns away any
// other caller unheard.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <thread>

#include "qt_test_support.h"
#include "second_start.h"

namespace kestrane {
namespace {

// What a caller hears back for what it says, over a plain socket: empty when
// the listener hung up without a word, "refused" when nobody listens.
std::string Call(const std::string& path, const std::string& said) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return "refused";
    }
    [[maybe_unused]] const ssize_t written = ::write(fd, said.data(), said.size());
    ::shutdown(fd, SHUT_WR);  // said all it has to say
    std::string heard;
    char buffer[64];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) heard.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return heard;
}

class SecondStart : public testing::Test {
protected:
    // Runs `call` on a thread of its own while this one serves the listener.
    template <typename Result>
    Result WhileServing(std::function<Result()> call) {
        std::atomic<bool> done = false;
        Result result{};
        std::thread caller([&] {
            result = call();
            done = true;
        });
        EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, 10000));
        caller.join();
        return result;
    }

    QApplication& application = TestApplication();
    ScratchDirectory scratch;  // mkdtemp: 0700, this user's
    std::string folder = scratch.Path().string();
    std::string socket = SecondStartSocketPath(folder);
    SecondStartListener listener;
};

TEST_F(SecondStart, TheRunningCopyComesForwardEachTimeALaterStartAsks) {
    ASSERT_TRUE(listener.listenIn(folder));
    EXPECT_EQ(socket, folder + "/kestrane.socket");
    struct stat info {};
    ASSERT_EQ(::lstat(socket.c_str(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_EQ(info.st_uid, ::geteuid());

    QSignalSpy forward(&listener, &SecondStartListener::secondStart);
    for (int start = 1; start <= 2; ++start) {
        EXPECT_TRUE(WhileServing<bool>([&] { return AskRunningCopyToComeForward(folder); }));
        EXPECT_EQ(forward.count(), start);
    }
}

TEST_F(SecondStart, WithNoCopyListeningTheAnswerIsNoAndASocketLeftBehindIsTakenOver) {
    EXPECT_FALSE(AskRunningCopyToComeForward(folder, 500)) << "no socket at all";
    // A copy that crashed leaves its socket behind, with nobody listening.
    const int crashed = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(crashed, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(crashed);
    EXPECT_FALSE(AskRunningCopyToComeForward(folder, 500));
    ASSERT_TRUE(listener.listenIn(folder)) << "the next copy takes its place";
    EXPECT_TRUE(WhileServing<bool>([&] { return AskRunningCopyToComeForward(folder); }));
}

TEST_F(SecondStart, ACallerThatAsksForSomethingElseIsNotAnswered) {
    ASSERT_TRUE(listener.listenIn(folder));
    QSignalSpy forward(&listener, &SecondStartListener::secondStart);
    const std::string others[] = {"hello\n", "come forward", std::string(200, 'x') + "\n", ""};
    for (const std::string& said : others) {
        SCOPED_TRACE(said.size());
        EXPECT_EQ(WhileServing<std::string>([&] { return Call(socket, said); }), "");
    }
    EXPECT_EQ(forward.count(), 0);
    EXPECT_EQ(WhileServing<std::string>([&] { return Call(socket, "come forward\n"); }), "coming\n");
}

TEST_F(SecondStart, AnotherUserIsTurnedAwayUnheardEvenWhereTheSocketIsOpenToAll) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can call as another user";
    ASSERT_TRUE(listener.listenIn(folder));
    // Only the check of the caller's user id is left standing.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(socket.c_str(), 0666), 0);
    QSignalSpy forward(&listener, &SecondStartListener::secondStart);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr uid_t Nobody = 65534;
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) ::_exit(3);
        const std::string heard = Call(socket, "come forward\n");
        ::_exit(heard == "refused" ? 2 : heard.empty() ? 0 : 1);
    }
    int status = -1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return ::waitpid(child, &status, WNOHANG) == child; }, 10000));
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: answered, 2: could not even connect, 3: could not become another user";
    EXPECT_EQ(forward.count(), 0);
}

TEST_F(SecondStart, APlaceWhereNoSocketFitsListensNowhere) {
    EXPECT_FALSE(listener.listenIn(""));
    const std::string deep = folder + "/" + std::string(100, 'd');
    ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
    EXPECT_FALSE(listener.listenIn(deep)) << "longer than a socket's path can be";
    EXPECT_FALSE(listener.isListening());
    EXPECT_FALSE(AskRunningCopyToComeForward(deep, 500));
}

}  // namespace
}  // namespace kestrane
