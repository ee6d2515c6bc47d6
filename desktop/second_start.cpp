#include "second_start.h"

#include <QFile>
#include <QLocalSocket>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kestrane {
namespace {

constexpr char SocketName[] = "kestrane.socket";
constexpr QByteArrayView Request = "come forward\n";
constexpr QByteArrayView Answer = "coming\n";
constexpr qint64 LongestLine = 64;

// The kernel's word on who is calling, not the caller's.
bool CalledByThisUser(int descriptor) {
    ucred caller{};
    socklen_t length = sizeof caller;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &caller, &length) == 0 && length == sizeof caller &&
           caller.uid == ::geteuid();
}

}  // namespace

std::string SecondStartSocketPath(const std::string& privateDirectory) {
    return privateDirectory + "/" + SocketName;
}

SecondStartListener::SecondStartListener(QObject* parent) : QLocalServer(parent) {
    connect(this, &QLocalServer::newConnection, this, &SecondStartListener::answerCallers);
}

bool SecondStartListener::listenIn(const std::string& privateDirectory) {
    const std::string path = SecondStartSocketPath(privateDirectory);
    if (privateDirectory.empty() || path.size() >= sizeof(sockaddr_un::sun_path)) return false;
    const QString name = QFile::decodeName(QByteArray::fromStdString(path));
    // Qt makes the socket in a private temporary folder beside it, sets its
    // mode there and only then moves it into place.
    setSocketOptions(QLocalServer::UserAccessOption);
    // Only the copy that holds the lock gets here, so a socket left at this
    // path is one a crashed copy could not take away.
    QLocalServer::removeServer(name);
    if (!listen(name)) return false;
    // Qt gives the owner read, write and execute; a socket needs no more than
    // read and write.
    ::chmod(path.c_str(), S_IRUSR | S_IWUSR);
    return true;
}

void SecondStartListener::incomingConnection(quintptr socketDescriptor) {
    const int descriptor = static_cast<int>(socketDescriptor);
    if (!CalledByThisUser(descriptor)) {
        ::close(descriptor);
        return;
    }
    QLocalServer::incomingConnection(socketDescriptor);
}

void SecondStartListener::answerCallers() {
    while (QLocalSocket* caller = nextPendingConnection()) {
        connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
        connect(caller, &QLocalSocket::readyRead, this, [this, caller] {
            if (!caller->canReadLine() && caller->bytesAvailable() < LongestLine) return;  // the rest is on its way
            const QByteArray line = caller->readLine(LongestLine);
            if (line == Request) {
                caller->write(Answer.data(), Answer.size());
                caller->flush();
                emit secondStart();
            }
            caller->disconnectFromServer();
        });
    }
}

bool AskRunningCopyToComeForward(const std::string& privateDirectory, int timeoutMs) {
    QLocalSocket socket;
    socket.connectToServer(QFile::decodeName(QByteArray::fromStdString(SecondStartSocketPath(privateDirectory))));
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(Request.data(), Request.size());
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (!socket.canReadLine() && socket.bytesAvailable() < LongestLine)
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    return socket.readLine(LongestLine) == Answer;
}

}  // namespace kestrane
