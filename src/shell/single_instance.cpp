#include "shell/single_instance.h"

#include "platform/process_identity.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include <unistd.h>

namespace {
const QByteArray kActivate = QByteArrayLiteral("ativar\n");
constexpr int kAnswerMs = 2000;
constexpr int kLockAttempts = 50;
} // namespace

TSingleInstance::TSingleInstance(const QString &aKey, QObject *aParent)
    : QObject(aParent),
      FServerName(QStringLiteral("%1-%2").arg(aKey).arg(static_cast<qulonglong>(getuid()))) {}

TSingleInstance::~TSingleInstance() = default;

bool TSingleInstance::AskRunningInstance() {
    QLocalSocket socket;
    socket.connectToServer(FServerName);
    if (!socket.waitForConnected(kAnswerMs))
        return false;
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(kAnswerMs))
        return false;
    // The instance closes the connection once it has read the request.
    socket.waitForDisconnected(kAnswerMs);
    return true;
}

bool TSingleInstance::Start() {
    // Two starts at the same moment: the lock decides which one becomes the instance.
    QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        runtime = QDir::tempPath();
    FLock = std::make_unique<QLockFile>(QDir(runtime).filePath(FServerName + QStringLiteral(".lock")));
    FLock->setStaleLockTime(0);
    // The holder may still be starting up; a holder that never answers counts as running.
    for (int attempt = 0; !FLock->tryLock(100); ++attempt) {
        if (AskRunningInstance() || attempt >= kLockAttempts)
            return false;
    }

    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours, so a socket left by a crashed run is stale.
    QLocalServer::removeServer(FServerName);
    if (!FServer->listen(FServerName))
        return true; // still the only instance; a later start just won't find us
    connect(FServer, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = FServer->nextPendingConnection()) {
            connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
            connect(peer, &QLocalSocket::readyRead, this, [this, peer] {
                const QByteArray request = peer->readAll();
                peer->disconnectFromServer();
                if (request.startsWith(kActivate.trimmed()))
                    emit activationRequested();
            });
        }
    });
    return true;
}
