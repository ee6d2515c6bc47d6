#pragma once
#include <QLocalServer>

#include <string>

namespace kestrane {

// Where the running copy listens for later starts: kestrane.socket in the
// single-instance guard's private folder.
std::string SecondStartSocketPath(const std::string& privateDirectory);

// The running copy's end of a second start. A start that finds the program
// running knocks here, and the running copy comes forward. Only this user
// can knock: the socket lies in a folder of the user's alone, is itself
// 0600, and each caller's user id, as the kernel gives it (SO_PEERCRED), is
// checked before a word is read. It waits on its socket alone, with no timer.
class SecondStartListener final : public QLocalServer {
    Q_OBJECT

public:
    explicit SecondStartListener(QObject* parent = nullptr);

    // False, with nothing listening, when the socket cannot be made there;
    // the program then runs on, and a second start only shows its box.
    bool listenIn(const std::string& privateDirectory);

signals:
    void secondStart();

protected:
    void incomingConnection(quintptr socketDescriptor) override;

private:
    void answerCallers();
};

// A later start's end: asks the running copy to come forward and waits at
// most `timeoutMs` for each step. False when no copy answered.
bool AskRunningCopyToComeForward(const std::string& privateDirectory, int timeoutMs = 2000);

}  // namespace kestrane
