#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// At most one instance per desktop session. The first start holds a lock file and listens on a
// local socket, both in the session's runtime folder (XDG_RUNTIME_DIR), so no other user can
// reach them and two sessions of one user never touch each other's. A later start finds the lock
// held, asks the running instance to come to the front and ends.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    enum TStart {
        siFirst,        // this process is the running instance
        siOtherRunning, // the lock is held: the running one was asked to come to the front
        siFailed        // the lock could not be taken for another reason; see errorText()
    };

    // key names the lock and the socket inside the runtime folder.
    explicit TSingleInstance(const QString &key, QObject *parent = nullptr);
    ~TSingleInstance() override;

    TStart start();

    // Why start() failed, in words for the user.
    QString errorText() const { return m_error; }
    // Set when the instance runs but a later start cannot reach it (the socket failed).
    QString warningText() const { return m_warning; }

    // The folder of the lock and the socket, and the socket's full path; known after start().
    QString folder() const { return m_folder; }
    QString serverName() const { return m_serverName; }

    // The session's runtime folder when XDG_RUNTIME_DIR names one that belongs to this user and
    // that no one else can write; otherwise a folder of this user only (mode 0700) in the
    // temporary folder, made when missing. Empty, with error set, when that folder exists but
    // is not safe (another owner, open to others, a link).
    static QString runtimeFolder(const QString &key, QString *error);

signals:
    // Another start asked the running instance to come to the front.
    void activationRequested();

private:
    bool askRunningInstance();
    QString lockFailureText() const;

    QString m_key;
    QString m_folder;
    QString m_serverName;
    QString m_error;
    QString m_warning;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer *m_server = nullptr;
};
