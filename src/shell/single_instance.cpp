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

QString cannotStart(const QString &reason) {
    return QStringLiteral("O Norva Tools não pode iniciar: %1.").arg(reason);
}

// Why folder, our own fallback, must not be used; empty when it is a folder of this user alone.
QString unsafeFolder(const QString &folder) {
    struct stat st {};
    if (::lstat(QFile::encodeName(folder).constData(), &st) != 0)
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

TSingleInstance::TSingleInstance(const QString &key, QObject *parent)
    : QObject(parent), m_key(key) {}

TSingleInstance::~TSingleInstance() = default;

QString TSingleInstance::runtimeFolder(const QString &key, QString *error) {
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
        QDir(QDir::tempPath()).filePath(QStringLiteral("%1-run-%2").arg(key).arg(geteuid()));
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        if (error)
            *error = cannotStart(
                QStringLiteral("não é possível criar a pasta %1 (%2)").arg(folder, why));
        return QString();
    }
    // Someone else may have made it first: only a folder of ours, closed to others, will do.
    if (const QString why = unsafeFolder(folder); !why.isEmpty()) {
        if (error)
            *error = cannotStart(QStringLiteral("a pasta %1 não é segura (%2)").arg(folder, why));
        return QString();
    }
    return folder;
}

bool TSingleInstance::askRunningInstance() {
    QLocalSocket socket;
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(kAnswerMs))
        return false;
    socket.write(kActivate);
    if (!socket.waitForBytesWritten(kAnswerMs))
        return false;
    // The instance closes the connection once it has read the request.
    socket.waitForDisconnected(kAnswerMs);
    return true;
}

QString TSingleInstance::lockFailureText() const {
    const QFileInfo folder(m_folder);
    QString why;
    if (!folder.exists())
        why = QStringLiteral("a pasta não existe");
    else if (!folder.isDir())
        why = QStringLiteral("o caminho não é uma pasta");
    else if (m_lock->error() == QLockFile::PermissionError)
        why = QStringLiteral("sem permissão de gravação");
    else
        why = QStringLiteral("o arquivo %1 não pôde ser criado").arg(m_lock->fileName());
    return cannotStart(
        QStringLiteral("não é possível gravar na pasta de execução %1 (%2)").arg(m_folder, why));
}

TSingleInstance::TStart TSingleInstance::start() {
    m_error.clear();
    m_warning.clear();
    QString why;
    m_folder = runtimeFolder(m_key, &why);
    if (m_folder.isEmpty()) {
        m_error = why;
        return siFailed;
    }
    const QDir folder(m_folder);
    m_serverName = folder.filePath(m_key + QStringLiteral(".socket"));

    // Two starts at the same moment: the lock decides which one becomes the instance.
    m_lock = std::make_unique<QLockFile>(folder.filePath(m_key + QStringLiteral(".lock")));
    m_lock->setStaleLockTime(0);
    // The holder may still be starting up; a holder that never answers counts as running. Only
    // a lock held by another process means that; any other failure is not ours to hide.
    for (int attempt = 0; !m_lock->tryLock(100); ++attempt) {
        if (m_lock->error() != QLockFile::LockFailedError) {
            m_error = lockFailureText();
            return siFailed;
        }
        if (askRunningInstance() || attempt >= kLockAttempts)
            return siOtherRunning;
    }

    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // The lock is ours, so a socket left by a crashed run is stale.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName)) {
        // Still the only instance; a later start just won't bring it to the front.
        m_warning = QStringLiteral("O Norva Tools não poderá ser trazido para a frente por outra "
                                   "execução: %1 (%2).")
                        .arg(m_serverName, m_server->errorString());
        return siFirst;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *peer = m_server->nextPendingConnection()) {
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
