#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;

// At most one instance per user. The first start listens on a per-user local socket; a later
// start finds it, asks it to come to the front and ends.
class TSingleInstance : public QObject {
    Q_OBJECT
public:
    // aKey names the instance; the user id is added so users never see each other's instance.
    explicit TSingleInstance(const QString &aKey, QObject *aParent = nullptr);
    ~TSingleInstance() override;

    // True when this process is the running instance. False when another one answered (it was
    // told to come to the front) — this process should end.
    bool Start();

    QString ServerName() const { return FServerName; }

signals:
    // Another start asked the running instance to come to the front.
    void activationRequested();

private:
    bool AskRunningInstance();

    QString FServerName;
    std::unique_ptr<QLockFile> FLock;
    QLocalServer *FServer = nullptr;
};
