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
    explicit TSmtpClient(QObject *parent = nullptr);
    ~TSmtpClient() override;

    // Longest wait for the connection and for each reply of the server.
    void setTimeout(int ms) { m_timeoutMs = ms; }
    int timeout() const { return m_timeoutMs; }

    bool isBusy() const { return m_busy; }

    // Starts sending; finished() always follows, later, unless it is already busy (then false
    // and nothing happens). password is used only when a user is set.
    bool send(const TSmtpSettings &settings, const QString &password, const QString &assunto,
              const QString &texto);
    // Stops a sending in progress; finished() reports it as cancelled.
    void abort();

signals:
    // ok: the server accepted the message. errorText: why not, in Portuguese.
    void finished(bool ok, const QString &errorText);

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
    void onReply(int code, const QStringList &lines);
    void command(const QByteArray &line, TStep next);
    void sendEhlo();
    void afterEhlo();
    void startAuth();
    bool hasCapability(const QString &word) const;
    void fail(const QString &error);
    void finish(bool ok, const QString &error);
    void armTimer();

    QPointer<QSslSocket> m_socket;
    QTimer *m_timer = nullptr;
    int m_timeoutMs = 30000;
    bool m_busy = false;
    bool m_delivered = false;
    TStep m_step = stGreeting;
    TSmtpSettings m_settings;
    QString m_password;
    QByteArray m_payload;
    QByteArray m_buffer;
    QStringList m_replyLines;
    QStringList m_capabilities;
    QString m_sslErrors;
};
