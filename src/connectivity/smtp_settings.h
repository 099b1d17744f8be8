#pragma once

#include <QString>

// How the connection to the mail server is protected.
enum TSmtpSecurity { ssNenhuma, ssStartTls, ssSslTls };

// The security's text as stored and shown ("Nenhuma", "STARTTLS", "SSL/TLS").
QString SecurityText(TSmtpSecurity aSecurity);
// The security named by aText (ASCII case ignored); aDefault for anything else.
TSmtpSecurity SecurityOfText(const QString &aText, TSmtpSecurity aDefault);
// The usual port of each security: 25, 587 and 465.
int DefaultSmtpPort(TSmtpSecurity aSecurity);

// The mail settings for sending feedback, kept in the standard INI file "SMTP.ini" of the
// settings folder. The password is never part of them: it is asked at each sending.
struct TSmtpSettings {
    QString FServidor;
    int FPorta = 587;
    TSmtpSecurity FSeguranca = ssStartTls;
    QString FUsuario;
    QString FRemetente;
    QString FDestinatario;

    // Reads aSettingsFolder/"SMTP.ini"; missing or unreadable values keep their defaults.
    static TSmtpSettings Load(const QString &aSettingsFolder);
    // Writes aSettingsFolder/"SMTP.ini" atomically; false (logged) on failure.
    bool Save(const QString &aSettingsFolder) const;

    // Server, sender and recipient are all set.
    bool IsComplete() const;

    bool operator==(const TSmtpSettings &) const = default;
};

QString SmtpSettingsFile(const QString &aSettingsFolder);
