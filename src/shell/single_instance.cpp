#include "shell/single_instance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QByteArray kActivate = QByteArrayLiteral("ativar\n");
constexpr int kAnswerMs = 2000;
constexpr int kLockAttempts = 50;

QString CannotStart(const QString &aReason) {
    return QStringLiteral("O Norva Tools não pode iniciar: %1.").arg(aReason);
}

// Why aFolder, our own fallback, must not be used; empty when it is a folder of this user alone.
QString UnsafeFolder(const QString &aFolder) {
    struct stat st {};
    if (::lstat(QFile::encodeName(aFolder).constData(), &st) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("é um link simbólico");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("não é uma pasta");
    if (st.st_uid != geteuid())
        return QStringLiteral("pertence a outro usuário");
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        return QStringLiteral("está aberta a outros usuários");
    return QString();
}
} // namespace

TSingleInstance::TSingleInstance(const QString &aKey, QObject *aParent)
    : QObject(aParent), FKey(aKey) {}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::RuntimeFolder(const QString &aKey, QString *aError) {
    const QByteArray session = qgetenv("XDG_RUNTIME_DIR");
    if (session.startsWith('/')) {
        // A folder of another user (a "su" inside a session) or one that others may write is not
        // ours to hold the socket; anything else is the session's, and a failure there is said.
        struct stat st {};
        const bool foreign = ::stat(session.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
                             (st.st_uid != geteuid() || (st.st_mode & (S_IWGRP | S_IWOTH)) != 0);
        if (!foreign)
            return QFile::decodeName(session);
    }
    // Not "<key>-<uid>": earlier versions left their socket under that name.
    const QString folder =
        QDir(QDir::tempPath()).filePath(QStringLiteral("%1-run-%2").arg(aKey).arg(geteuid()));
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        if (aError)
            *aError = CannotStart(
                QStringLiteral("não é possível criar a pasta %1 (%2)").arg(folder, why));
        return QString();
    }
    // Someone else may have made it first: only a folder of ours, closed to others, will do.
    if (const QString why = UnsafeFolder(folder); !why.isEmpty()) {
        if (aError)
            *aError = CannotStart(QStringLiteral("a pasta %1 não é segura (%2)").arg(folder, why));
        return QString();
    }
    return folder;
}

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

QString TSingleInstance::LockFailureText() const {
    const QFileInfo folder(FFolder);
    QString why;
    if (!folder.exists())
        why = QStringLiteral("a pasta não existe");
    else if (!folder.isDir())
        why = QStringLiteral("o caminho não é uma pasta");
    else if (FLock->error() == QLockFile::PermissionError)
        why = QStringLiteral("sem permissão de gravação");
    else
        why = QStringLiteral("o arquivo %1 não pôde ser criado").arg(FLock->fileName());
    return CannotStart(
        QStringLiteral("não é possível gravar na pasta de execução %1 (%2)").arg(FFolder, why));
}

TSingleInstance::TStart TSingleInstance::Start() {
    FError.clear();
    FWarning.clear();
    QString why;
    FFolder = RuntimeFolder(FKey, &why);
    if (FFolder.isEmpty()) {
        FError = why;
        return siFailed;
    }
    const QDir folder(FFolder);
    FServerName = folder.filePath(FKey + QStringLiteral(".socket"));

    // Two starts at the same moment: the lock decides which one becomes the instance.
    FLock = std::make_unique<QLockFile>(folder.filePath(FKey + QStringLiteral(".lock")));
    FLock->setStaleLockTime(0);
    // The holder may still be starting up; a holder that never answers counts as running. Only
    // a lock held by another process means that; any other failure is not ours to hide.
    for (int attempt = 0; !FLock->tryLock(100); ++attempt) {
        if (FLock->error() != QLockFile::LockFailedError) {
            FError = LockFailureText();
            return siFailed;
        }
        if (AskRunningInstance() || attempt >= kLockAttempts)
            return siOtherRunning;
    }

    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours, so a socket left by a crashed run is stale.
    QLocalServer::removeServer(FServerName);
    if (!FServer->listen(FServerName)) {
        // Still the only instance; a later start just won't bring it to the front.
        FWarning = QStringLiteral("O Norva Tools não poderá ser trazido para a frente por outra "
                                  "execução: %1 (%2).")
                       .arg(FServerName, FServer->errorString());
        return siFirst;
    }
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
    return siFirst;
}
