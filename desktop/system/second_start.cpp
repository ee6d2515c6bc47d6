#include "second_start.h"

#include <QSocketNotifier>
#include <QTimer>

#include <fcntl.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kestrane {
namespace {

constexpr char SocketName[] = "kestrane.socket";
constexpr std::string_view Request = "come forward\n";
constexpr std::string_view Answer = "coming\n";
constexpr std::size_t LongestLine = 64;
// Callers taken per wake-up: a flood of them still leaves the event loop its turn.
constexpr int CallersPerWakeUp = 32;
// How long listening rests when the descriptor table is full and no spare is left.
constexpr std::chrono::milliseconds FullTablePause{250};

bool Fits(const std::string& path) { return !path.empty() && path.size() < sizeof(sockaddr_un::sun_path); }

sockaddr_un AddressOf(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return address;
}

// The kernel's word on who is calling, not the caller's.
bool CalledByThisUser(int descriptor) {
    ucred caller{};
    socklen_t length = sizeof caller;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &caller, &length) == 0 && length == sizeof caller &&
           caller.uid == ::geteuid();
}

int SpareDescriptor() { return ::open("/dev/null", O_RDONLY | O_CLOEXEC); }

// One caller, heard until its line is complete (or too long, or it hangs
// up, or its time is up), answered if it asked to come forward, then let go.
class Caller final : public QObject {
public:
    Caller(int descriptor, SecondStartListener& listener)
        : QObject(&listener), fd_(descriptor), listener_(listener), notifier_(descriptor, QSocketNotifier::Read, this) {
        connect(&notifier_, &QSocketNotifier::activated, this, &Caller::hear);
        deadline_.setSingleShot(true);
        connect(&deadline_, &QTimer::timeout, this, &Caller::letGo);
        deadline_.start(SecondStartListener::CallerDeadline);
    }
    ~Caller() override { ::close(fd_); }

    bool isBeingHeard() const { return notifier_.isEnabled(); }

    // Takes what the caller has sent so far, without waiting for more.
    void hear() {
        if (!isBeingHeard()) return;
        char buffer[LongestLine];
        const ssize_t got = ::recv(fd_, buffer, LongestLine - heard_.size(), MSG_DONTWAIT);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (got > 0) heard_.append(buffer, static_cast<std::size_t>(got));
        const bool complete = got <= 0 || heard_.find('\n') != std::string::npos || heard_.size() >= LongestLine;
        if (!complete) return;
        letGo();
        if (heard_ == Request) {
            [[maybe_unused]] const ssize_t sent = ::send(fd_, Answer.data(), Answer.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
            emit listener_.secondStart();
        }
    }

    void letGo() {
        notifier_.setEnabled(false);
        deadline_.stop();
        deleteLater();
    }

private:
    int fd_;
    SecondStartListener& listener_;
    QSocketNotifier notifier_;
    QTimer deadline_;
    std::string heard_;
};

std::vector<Caller*> CallersBeingHeard(const QObject& listener) {
    std::vector<Caller*> heard;
    for (QObject* child : listener.children())
        if (auto* caller = dynamic_cast<Caller*>(child); caller && caller->isBeingHeard()) heard.push_back(caller);
    return heard;  // oldest first: children keep the order they were made in
}

}  // namespace

std::string SecondStartSocketPath(const std::string& privateDirectory) {
    return privateDirectory + "/" + SocketName;
}

SecondStartListener::SecondStartListener(QObject* parent) : QObject(parent) {}

SecondStartListener::~SecondStartListener() { close(); }

// Counted as children: a caller let go keeps its descriptor until deleteLater.
int SecondStartListener::openCallers() const {
    const QObjectList& all = children();
    return static_cast<int>(std::count_if(all.begin(), all.end(), [](QObject* c) { return dynamic_cast<Caller*>(c); }));
}

int SecondStartListener::callersBeingHeard() const { return static_cast<int>(CallersBeingHeard(*this).size()); }

bool SecondStartListener::listenIn(const std::string& privateDirectory) {
    close();
    if (privateDirectory.empty()) return false;
    const std::string path = SecondStartSocketPath(privateDirectory);
    // Made under a name of its own, set to 0600 and only then moved into
    // place: the socket never shows with other modes, and a socket that a
    // crashed copy left behind is replaced in one step. (Only the copy that
    // holds the lock gets here, so nothing else listens there.)
    const std::string made = privateDirectory + "/.kestrane.socket." + std::to_string(::getpid());
    if (!Fits(path) || !Fits(made)) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return false;
    ::unlink(made.c_str());
    const sockaddr_un address = AddressOf(made);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return false;
    }
    if (::chmod(made.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 64) != 0 ||
        ::rename(made.c_str(), path.c_str()) != 0) {
        ::unlink(made.c_str());
        ::close(fd);
        return false;
    }
    fd_ = fd;
    path_ = path;
    spare_ = SpareDescriptor();
    notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SecondStartListener::acceptCallers);
    return true;
}

void SecondStartListener::acceptCallers() {
    for (int taken = 0; taken < CallersPerWakeUp; ++taken) {
        const int caller = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (caller < 0) {
            if (errno == EINTR || errno == ECONNABORTED) continue;
            if (errno == EMFILE || errno == ENFILE) {
                // The caller stays in the queue and the socket stays readable:
                // without a descriptor to take it with, this would spin.
                if (hangUpOnOneWithTheSpare()) continue;
                pauseListening();
            }
            return;  // EAGAIN: no one else is waiting
        }
        if (!CalledByThisUser(caller)) {
            ::close(caller);
            continue;
        }
        // A later start says its line as soon as it is connected, so what
        // has arrived is heard first; only when the callers are still too
        // many is the one silent longest let go. Hanging up on the newcomer
        // instead would let a few silent callers, reopened as fast as they
        // are dropped, keep every real start out.
        new Caller(caller, *this);
        std::vector<Caller*> heard = CallersBeingHeard(*this);
        if (static_cast<int>(heard.size()) <= MostCallersAtOnce) continue;
        for (Caller* each : heard) each->hear();
        heard = CallersBeingHeard(*this);
        if (static_cast<int>(heard.size()) > MostCallersAtOnce) heard.front()->letGo();
    }
}

bool SecondStartListener::hangUpOnOneWithTheSpare() {
    if (spare_ < 0) return false;
    ::close(spare_);
    const int caller = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
    const bool queueMoved = caller >= 0 || errno == EAGAIN;  // EAGAIN: the queue is empty
    if (caller >= 0) ::close(caller);
    spare_ = SpareDescriptor();
    return queueMoved;
}

void SecondStartListener::pauseListening() {
    notifier_->setEnabled(false);
    QTimer::singleShot(FullTablePause, notifier_, [this] {
        if (spare_ < 0) spare_ = SpareDescriptor();
        notifier_->setEnabled(true);
    });
}

void SecondStartListener::close() {
    if (fd_ < 0) return;
    delete notifier_;
    notifier_ = nullptr;
    ::close(fd_);
    fd_ = -1;
    if (spare_ >= 0) ::close(spare_);
    spare_ = -1;
    ::unlink(path_.c_str());
}

namespace {

enum class Knock { Answered, TryAgain, NobodyThere };

Knock KnockOnce(const sockaddr_un& address, std::chrono::steady_clock::time_point deadline) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return Knock::NobodyThere;
    // Non-blocking: a connect to a full backlog fails at once (EAGAIN) instead of waiting.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        const bool queueFull = errno == EAGAIN;
        ::close(fd);
        return queueFull ? Knock::TryAgain : Knock::NobodyThere;
    }
    std::string heard;
    if (::send(fd, Request.data(), Request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(Request.size())) {
        pollfd waiting{fd, POLLIN, 0};
        while (heard.size() < LongestLine && heard.find('\n') == std::string::npos) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0 || ::poll(&waiting, 1, static_cast<int>(left.count())) <= 0) break;
            char buffer[LongestLine];
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            heard.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    return heard == Answer ? Knock::Answered : Knock::TryAgain;
}

}  // namespace

bool AskRunningCopyToComeForward(const std::string& privateDirectory, int timeoutMs) {
    const std::string path = SecondStartSocketPath(privateDirectory);
    if (privateDirectory.empty() || !Fits(path)) return false;
    const sockaddr_un address = AddressOf(path);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // Someone listens but was busy: a crowd of other callers can push this
    // one out, and it gets its turn by asking again.
    while (std::chrono::steady_clock::now() < deadline) {
        switch (KnockOnce(address, deadline)) {
        case Knock::Answered: return true;
        case Knock::NobodyThere: return false;
        case Knock::TryAgain: ::usleep(5000); break;
        }
    }
    return false;
}

}  // namespace kestrane
