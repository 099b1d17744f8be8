#pragma once

#include "connectivity/smtp_message.h"
#include "connectivity/smtp_settings.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QSslSocket;
class QTimer;

// Sends one mail message at a time to an SMTP server without blocking the caller: EHLO,
// STARTTLS or implicit TLS as chosen, AUTH PLAIN or LOGIN (only over an encrypted connection),
// MAIL FROM, RCPT TO, DATA and QUIT. The password is held only while sending.
class TSmtpClient : public QObject {
    Q_OBJECT
public:
    explicit TSmtpClient(QObject *aParent = nullptr);
    ~TSmtpClient() override;

    // Longest wait for the connection and for each reply of the server.
    void setTimeout(int aMs) { FTimeoutMs = aMs; }
    int timeout() const { return FTimeoutMs; }

    bool isBusy() const { return FBusy; }

    // Starts sending; finished() always follows, later, unless it is already busy (then false
    // and nothing happens). aPassword is used only when a user is set.
    bool send(const TSmtpSettings &aSettings, const QString &aPassword, const QString &aAssunto,
              const QString &aTexto);
    // Stops a sending in progress; finished() reports it as cancelled.
    void abort();

signals:
    // aOk: the server accepted the message. aErrorText: why not, in Portuguese.
    void finished(bool aOk, const QString &aErrorText);

private:
    enum TStep {
        stGreeting,
        stEhlo,
        stHelo,
        stStartTls,
        stHandshake,
        stAuthPlain,
        stAuthLogin,
        stAuthUser,
        stAuthPass,
        stMailFrom,
        stRcptTo,
        stData,
        stBody,
        stQuit
    };

    void readReplies();
    void onReply(int aCode, const QStringList &aLines);
    void command(const QByteArray &aLine, TStep aNext);
    void sendEhlo();
    void afterEhlo();
    void startAuth();
    bool hasCapability(const QString &aWord) const;
    void fail(const QString &aError);
    void finish(bool aOk, const QString &aError);
    void armTimer();

    QPointer<QSslSocket> FSocket;
    QTimer *FTimer = nullptr;
    int FTimeoutMs = 30000;
    bool FBusy = false;
    bool FDelivered = false;
    TStep FStep = stGreeting;
    TSmtpSettings FSettings;
    QString FPassword;
    QByteArray FPayload;
    QByteArray FBuffer;
    QStringList FReplyLines;
    QStringList FCapabilities;
    QString FSslErrors;
};
