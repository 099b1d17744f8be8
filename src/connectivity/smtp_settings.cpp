/*
 * Reads and writes the mail settings in the SMTP section of SMTP.ini, storing the security as its
 * text. The port is checked when read. securityText() and securityOfText() map the three values to
 * and from the same texts, so a saved file reads back as the same settings.
 */
#include "connectivity/smtp_settings.h"

#include "core/ini_file.h"
#include "core/trace_context.h"

#include <QDir>

namespace {
const QString kSection = QStringLiteral("SMTP");
const QString kServidor = QStringLiteral("Servidor");
const QString kPorta = QStringLiteral("Porta");
const QString kSeguranca = QStringLiteral("Seguranca");
const QString kUsuario = QStringLiteral("Usuario");
const QString kRemetente = QStringLiteral("Remetente");
const QString kDestinatario = QStringLiteral("Destinatario");
} // namespace

QString securityText(TSmtpSecurity security) {
    switch (security) {
    case ssNenhuma:
        return QStringLiteral("Nenhuma");
    case ssStartTls:
        return QStringLiteral("STARTTLS");
    case ssSslTls:
        return QStringLiteral("SSL/TLS");
    }
    // Reached only for a value outside the enum.
    return QStringLiteral("STARTTLS");
}

TSmtpSecurity securityOfText(const QString &text, TSmtpSecurity defaultValue) {
    // Compared after trimming, case ignored: " starttls " gives ssStartTls.
    for (TSmtpSecurity s : {ssNenhuma, ssStartTls, ssSslTls})
        if (text.trimmed().compare(securityText(s), Qt::CaseInsensitive) == 0)
            return s;
    return defaultValue;
}

int defaultSmtpPort(TSmtpSecurity security) {
    switch (security) {
    case ssNenhuma:
        return 25;
    case ssStartTls:
        return 587;
    case ssSslTls:
        return 465;
    }
    return 587;
}

QString smtpSettingsFile(const QString &settingsFolder) {
    return QDir(settingsFolder).filePath(QStringLiteral("SMTP.ini"));
}

TSmtpSettings TSmtpSettings::load(const QString &settingsFolder) {
    TSmtpSettings s;
    const TIniFile ini(smtpSettingsFile(settingsFolder));
    s.m_servidor = ini.readString(kSection, kServidor, QString()).trimmed();
    // Security is read before the port, since the port's default depends on it: "SSL/TLS" with no
    // port gives 465.
    s.m_seguranca = securityOfText(
        ini.readString(kSection, kSeguranca, securityText(s.m_seguranca)), s.m_seguranca);
    const int porta = ini.readInteger(kSection, kPorta, defaultSmtpPort(s.m_seguranca));
    // A stored 0, a negative port or one above 65535 falls back to the security's usual port.
    s.m_porta = (porta >= 1 && porta <= 65535) ? porta : defaultSmtpPort(s.m_seguranca);
    s.m_usuario = ini.readString(kSection, kUsuario, QString()).trimmed();
    s.m_remetente = ini.readString(kSection, kRemetente, QString()).trimmed();
    s.m_destinatario = ini.readString(kSection, kDestinatario, QString()).trimmed();
    return s;
}

bool TSmtpSettings::save(const QString &settingsFolder) const {
    setTrace(QStringLiteral("uSMTPConfig"), QStringLiteral("Save"), QStringLiteral("SMTP.ini"));
    TIniFile ini(smtpSettingsFile(settingsFolder));
    ini.writeString(kSection, kServidor, m_servidor);
    ini.writeInteger(kSection, kPorta, m_porta);
    ini.writeString(kSection, kSeguranca, securityText(m_seguranca));
    ini.writeString(kSection, kUsuario, m_usuario);
    ini.writeString(kSection, kRemetente, m_remetente);
    ini.writeString(kSection, kDestinatario, m_destinatario);
    if (ini.updateFile())
        return true;
    // The error is reported here, so the caller only needs the false.
    reportError(QStringLiteral("Não foi possível gravar ") + ini.fileName());
    return false;
}

bool TSmtpSettings::isComplete() const {
    // The user is not required: a server may take mail without authentication.
    return !m_servidor.isEmpty() && !m_remetente.isEmpty() && !m_destinatario.isEmpty();
}
