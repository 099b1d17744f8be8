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
    quint16 port() const { return m_port; }
    // Messages received so far.
    int count() const;
    // The n-th message received (1-based), as the server parsed it.
    std::optional<QJsonObject> message(int index) const;

private:
    QProcess m_process;
    QString m_folder;
    quint16 m_port = 0;
};

// Settings that reach the test server on port without encryption or a user.
inline TSmtpSettings localSettings(quint16 port) {
    TSmtpSettings s;
    s.m_servidor = QStringLiteral("127.0.0.1");
    s.m_porta = port;
    s.m_seguranca = ssNenhuma;
    s.m_remetente = QStringLiteral("usuario@norva.test");
    s.m_destinatario = QStringLiteral("labs@norva.test");
    return s;
}
