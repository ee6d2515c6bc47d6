#pragma once
#include <QObject>

#include <chrono>
#include <string>

class QSocketNotifier;

namespace kestrane {

// Where the running copy listens for later starts: kestrane.socket in the
// single-instance guard's private folder.
std::string SecondStartSocketPath(const std::string& privateDirectory);

// The running copy's end of a second start: a local socket that a start
// finding the program running knocks at, and the running copy comes forward.
// Only this user can knock: the socket lies in a folder of the user's alone,
// is itself 0600, and each caller's user id, as the kernel gives it
// (SO_PEERCRED), is checked before a word is read. It waits on its socket
// alone, with no timer while no one calls.
//
// A caller cannot wear it down: at most MostCallersAtOnce are heard at a
// time, each has CallerDeadline to say its line, and what a caller has
// already said is heard before anyone is let go, the one silent longest
// first. A full descriptor table (EMFILE, ENFILE) never makes it
// spin: a spare descriptor is given up to accept and hang up on the caller,
// or, failing that, listening pauses for a moment.
//
// Plain POSIX sockets under a QSocketNotifier rather than QLocalServer:
// QtNetwork brings Kerberos and libproxy along on Debian, 1.4 MiB resident
// and 1.5 ms in the dynamic loader at every start, for one line of text.
class SecondStartListener final : public QObject {
    Q_OBJECT

public:
    static constexpr int MostCallersAtOnce = 4;
    static constexpr std::chrono::milliseconds CallerDeadline{2000};

    explicit SecondStartListener(QObject* parent = nullptr);
    ~SecondStartListener() override;
    SecondStartListener(const SecondStartListener&) = delete;
    SecondStartListener& operator=(const SecondStartListener&) = delete;

    // False, with nothing listening, when the socket cannot be made there;
    // the program then runs on, and a second start only shows its box.
    bool listenIn(const std::string& privateDirectory);
    bool isListening() const { return fd_ >= 0; }
    // Callers still holding a descriptor, including those just let go.
    int openCallers() const;
    // Callers waiting for their line to be complete.
    int callersBeingHeard() const;

signals:
    void secondStart();

private:
    void acceptCallers();
    bool hangUpOnOneWithTheSpare();
    void pauseListening();
    void close();

    int fd_ = -1;
    int spare_ = -1;  // given up, when the table is full, to accept and hang up on a caller
    std::string path_;
    QSocketNotifier* notifier_ = nullptr;
};

// A later start's end: asks the running copy to come forward, waiting at
// most `timeoutMs` for its answer, and asking again within that time if it
// was hung up on unanswered or the queue was full. False when no copy answered.
bool AskRunningCopyToComeForward(const std::string& privateDirectory, int timeoutMs = 2000);

}  // namespace kestrane
