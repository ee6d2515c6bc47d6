// A second start: the running copy listens on a socket in a folder of the
// user's alone, comes forward when a later start asks, and turns away any
// other caller unheard.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "forked_child.h"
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

// A caller that says the start of its line and then nothing, connected; -1
// if it could not get through. serve: let the listener run while the queue is full.
int SilentCaller(const std::string& path, bool serve) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return -1;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    bool connected = false;
    for (int tries = 0; tries < 2000; ++tries) {
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        if (connected || errno != EAGAIN || !serve) break;
        QTest::qWait(5);
    }
    if (!connected) {
        ::close(fd);
        return -1;
    }
    [[maybe_unused]] const ssize_t sent = ::send(fd, "come", 4, MSG_NOSIGNAL);
    return fd;
}

bool HungUpOn(int caller) {
    char c;
    const ssize_t n = ::recv(caller, &c, 1, MSG_DONTWAIT | MSG_PEEK);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
}

bool AllHungUpOn(const std::vector<int>& callers) { return std::all_of(callers.begin(), callers.end(), HungUpOn); }

void CloseAll(std::vector<int>& descriptors) {
    for (const int fd : descriptors) ::close(fd);
    descriptors.clear();
}

int OpenDescriptors() {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
    return count;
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

TEST_F(SecondStart, AFloodOfSilentCallersIsHeardAFewAtATimeAndAllAreLetGo) {
    ASSERT_TRUE(listener.listenIn(folder));
    const int before = OpenDescriptors();
    QSignalSpy forward(&listener, &SecondStartListener::secondStart);
    std::vector<int> callers;
    int mostHeard = 0;
    for (int i = 0; i < 300; ++i) {
        const int caller = SilentCaller(socket, true);
        ASSERT_GE(caller, 0) << "caller " << i << " could not connect";
        callers.push_back(caller);
        mostHeard = std::max(mostHeard, listener.callersBeingHeard());
    }
    EXPECT_LE(mostHeard, SecondStartListener::MostCallersAtOnce);
    // Past the limit at once, within it at the deadline.
    EXPECT_TRUE(QTest::qWaitFor([&] { return AllHungUpOn(callers); }, 30000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.openCallers() == 0; }, 5000));
    CloseAll(callers);
    EXPECT_EQ(OpenDescriptors(), before) << "every caller's descriptor is released";
    EXPECT_EQ(forward.count(), 0);
    EXPECT_TRUE(WhileServing<bool>([&] { return AskRunningCopyToComeForward(folder); })) << "the next start is answered";
}

TEST_F(SecondStart, ASquatterReopeningSilentCallersCannotKeepLaterStartsOut) {
    ASSERT_TRUE(listener.listenIn(folder));
    QSignalSpy forward(&listener, &SecondStartListener::secondStart);
    // More silent callers than are heard at once, each reopened as soon as it is hung up on.
    std::atomic<bool> squatting = true;
    std::thread squatter([&] {
        std::vector<int> callers(SecondStartListener::MostCallersAtOnce + 2, -1);
        while (squatting) {
            std::vector<pollfd> watched;
            for (int& caller : callers) {
                if (caller >= 0 && !HungUpOn(caller)) continue;
                if (caller >= 0) ::close(caller);
                caller = SilentCaller(socket, false);
            }
            for (const int caller : callers) watched.push_back({caller, POLLIN, 0});
            ::poll(watched.data(), watched.size(), 10);
        }
        CloseAll(callers);
    });
    const int answered = WhileServing<int>([&] {
        int count = 0;
        for (int start = 0; start < 20; ++start) count += AskRunningCopyToComeForward(folder) ? 1 : 0;
        return count;
    });
    squatting = false;
    squatter.join();
    EXPECT_EQ(answered, 20);
    EXPECT_EQ(forward.count(), 20);
}

TEST_F(SecondStart, AFullDescriptorTableNeverKeepsCallersWaiting) {
    ASSERT_TRUE(listener.listenIn(folder));
    const int before = OpenDescriptors();
    // Callers in the queue, then the descriptor table filled up to a lowered
    // limit: the listener cannot take a caller to hear it. Without a way to
    // take it all the same, the socket would stay readable and the listener spin.
    std::vector<int> callers;
    for (int i = 0; i < 2 * SecondStartListener::MostCallersAtOnce; ++i) {
        const int caller = SilentCaller(socket, false);
        ASSERT_GE(caller, 0);
        callers.push_back(caller);
    }
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit lowered = saved;
    lowered.rlim_cur = std::min<rlim_t>(saved.rlim_cur, static_cast<rlim_t>(callers.back() + 64));
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    std::vector<int> fillers;
    for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) fillers.push_back(fd);
    EXPECT_EQ(errno, EMFILE);

    const bool allLetGo = QTest::qWaitFor([&] { return AllHungUpOn(callers); }, 10000);
    CloseAll(fillers);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);
    EXPECT_TRUE(allLetGo) << "callers were left waiting in the queue";
    CloseAll(callers);
    EXPECT_TRUE(QTest::qWaitFor([&] { return listener.openCallers() == 0; }, 5000));
    EXPECT_EQ(OpenDescriptors(), before);
    EXPECT_TRUE(WhileServing<bool>([&] { return AskRunningCopyToComeForward(folder); }));
}

TEST_F(SecondStart, AnotherUserIsTurnedAwayUnheardEvenWhereTheSocketIsOpenToAll) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can call as another user";
    ASSERT_TRUE(listener.listenIn(folder));
    // Only the check of the caller's user id is left standing.
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(socket.c_str(), 0666), 0);
    QSignalSpy forward(&listener, &SecondStartListener::secondStart);
    ForkedChild child;
    ASSERT_TRUE(child.Started() || child.IsChild());
    if (child.IsChild()) {
        ForkedChild::DieWithParent();
        constexpr uid_t Nobody = 65534;
        if (::setgid(Nobody) != 0 || ::setuid(Nobody) != 0) ::_exit(3);
        const std::string heard = Call(socket, "come forward\n");
        ::_exit(heard == "refused" ? 2 : heard.empty() ? 0 : 1);
    }
    int status = -1;
    ASSERT_TRUE(QTest::qWaitFor([&] { return child.Ended(status); }, 10000));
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
