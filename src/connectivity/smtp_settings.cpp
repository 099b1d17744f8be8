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

QString SecurityText(TSmtpSecurity security) {
    switch (security) {
    case ssNenhuma:
        return QStringLiteral("Nenhuma");
    case ssStartTls:
        return QStringLiteral("STARTTLS");
    case ssSslTls:
        return QStringLiteral("SSL/TLS");
    }
    return QStringLiteral("STARTTLS");
}

TSmtpSecurity SecurityOfText(const QString &text, TSmtpSecurity defaultValue) {
    for (TSmtpSecurity s : {ssNenhuma, ssStartTls, ssSslTls})
        if (text.trimmed().compare(SecurityText(s), Qt::CaseInsensitive) == 0) return s;
    return defaultValue;
}

int DefaultSmtpPort(TSmtpSecurity security) {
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

QString SmtpSettingsFile(const QString &settingsFolder) {
    return QDir(settingsFolder).filePath(QStringLiteral("SMTP.ini"));
}

TSmtpSettings TSmtpSettings::Load(const QString &settingsFolder) {
    TSmtpSettings s;
    const TIniFile ini(SmtpSettingsFile(settingsFolder));
    s.m_servidor = ini.ReadString(kSection, kServidor, QString()).trimmed();
    s.m_seguranca = SecurityOfText(ini.ReadString(kSection, kSeguranca, SecurityText(s.m_seguranca)),
                                  s.m_seguranca);
    const int porta = ini.ReadInteger(kSection, kPorta, DefaultSmtpPort(s.m_seguranca));
    s.m_porta = (porta >= 1 && porta <= 65535) ? porta : DefaultSmtpPort(s.m_seguranca);
    s.m_usuario = ini.ReadString(kSection, kUsuario, QString()).trimmed();
    s.m_remetente = ini.ReadString(kSection, kRemetente, QString()).trimmed();
    s.m_destinatario = ini.ReadString(kSection, kDestinatario, QString()).trimmed();
    return s;
}

bool TSmtpSettings::Save(const QString &settingsFolder) const {
    SetTrace(QStringLiteral("uSMTPConfig"), QStringLiteral("Save"), QStringLiteral("SMTP.ini"));
    TIniFile ini(SmtpSettingsFile(settingsFolder));
    ini.WriteString(kSection, kServidor, m_servidor);
    ini.WriteInteger(kSection, kPorta, m_porta);
    ini.WriteString(kSection, kSeguranca, SecurityText(m_seguranca));
    ini.WriteString(kSection, kUsuario, m_usuario);
    ini.WriteString(kSection, kRemetente, m_remetente);
    ini.WriteString(kSection, kDestinatario, m_destinatario);
    if (ini.UpdateFile()) return true;
    ReportError(QStringLiteral("Não foi possível gravar ") + ini.FileName());
    return false;
}

bool TSmtpSettings::IsComplete() const {
    return !m_servidor.isEmpty() && !m_remetente.isEmpty() && !m_destinatario.isEmpty();
}
