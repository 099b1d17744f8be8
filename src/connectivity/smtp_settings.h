#pragma once

#include <QString>

// How the connection to the mail server is protected.
enum TSmtpSecurity { ssNenhuma, ssStartTls, ssSslTls };

// The security's text as stored and shown ("Nenhuma", "STARTTLS", "SSL/TLS").
QString securityText(TSmtpSecurity security);
// The security named by text (ASCII case ignored); defaultValue for anything else.
TSmtpSecurity securityOfText(const QString &text, TSmtpSecurity defaultValue);
// The usual port of each security: 25, 587 and 465.
int defaultSmtpPort(TSmtpSecurity security);

// The mail settings for sending feedback, kept in the standard INI file "SMTP.ini" of the
// settings folder. The password is never part of them: it is asked at each sending.
struct TSmtpSettings {
    QString m_servidor;
    int m_porta = 587;
    TSmtpSecurity m_seguranca = ssStartTls;
    QString m_usuario;
    QString m_remetente;
    QString m_destinatario;

    // Reads settingsFolder/"SMTP.ini"; missing or unreadable values keep their defaults.
    static TSmtpSettings load(const QString &settingsFolder);
    // Writes settingsFolder/"SMTP.ini" atomically; false (logged) on failure.
    bool save(const QString &settingsFolder) const;

    // Server, sender and recipient are all set.
    bool isComplete() const;

    bool operator==(const TSmtpSettings &) const = default;
};

QString smtpSettingsFile(const QString &settingsFolder);
