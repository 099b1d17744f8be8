#pragma once

#include "connectivity/smtp_settings.h"

#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <optional>

// The local SMTP server of the tests (python3's smtpd), started per test and stopped with it.
class TSmtpTestServer {
public:
    TSmtpTestServer();
    ~TSmtpTestServer();

    // Starts the server; false when it did not report its port in time.
    bool start();
    quint16 port() const { return FPort; }
    // Messages received so far.
    int count() const;
    // The n-th message received (1-based), as the server parsed it.
    std::optional<QJsonObject> message(int aIndex) const;

private:
    QProcess FProcess;
    QString FFolder;
    quint16 FPort = 0;
};

// Settings that reach the test server on aPort without encryption or a user.
inline TSmtpSettings LocalSettings(quint16 aPort) {
    TSmtpSettings s;
    s.FServidor = QStringLiteral("127.0.0.1");
    s.FPorta = aPort;
    s.FSeguranca = ssNenhuma;
    s.FRemetente = QStringLiteral("usuario@norva.test");
    s.FDestinatario = QStringLiteral("labs@norva.test");
    return s;
}
