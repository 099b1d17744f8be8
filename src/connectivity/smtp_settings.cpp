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

QString SecurityText(TSmtpSecurity aSecurity) {
    switch (aSecurity) {
    case ssNenhuma:
        return QStringLiteral("Nenhuma");
    case ssStartTls:
        return QStringLiteral("STARTTLS");
    case ssSslTls:
        return QStringLiteral("SSL/TLS");
    }
    return QStringLiteral("STARTTLS");
}

TSmtpSecurity SecurityOfText(const QString &aText, TSmtpSecurity aDefault) {
    for (TSmtpSecurity s : {ssNenhuma, ssStartTls, ssSslTls})
        if (aText.trimmed().compare(SecurityText(s), Qt::CaseInsensitive) == 0) return s;
    return aDefault;
}

int DefaultSmtpPort(TSmtpSecurity aSecurity) {
    switch (aSecurity) {
    case ssNenhuma:
        return 25;
    case ssStartTls:
        return 587;
    case ssSslTls:
        return 465;
    }
    return 587;
}

QString SmtpSettingsFile(const QString &aSettingsFolder) {
    return QDir(aSettingsFolder).filePath(QStringLiteral("SMTP.ini"));
}

TSmtpSettings TSmtpSettings::Load(const QString &aSettingsFolder) {
    TSmtpSettings s;
    const TIniFile ini(SmtpSettingsFile(aSettingsFolder));
    s.FServidor = ini.ReadString(kSection, kServidor, QString()).trimmed();
    s.FSeguranca = SecurityOfText(ini.ReadString(kSection, kSeguranca, SecurityText(s.FSeguranca)),
                                  s.FSeguranca);
    const int porta = ini.ReadInteger(kSection, kPorta, DefaultSmtpPort(s.FSeguranca));
    s.FPorta = (porta >= 1 && porta <= 65535) ? porta : DefaultSmtpPort(s.FSeguranca);
    s.FUsuario = ini.ReadString(kSection, kUsuario, QString()).trimmed();
    s.FRemetente = ini.ReadString(kSection, kRemetente, QString()).trimmed();
    s.FDestinatario = ini.ReadString(kSection, kDestinatario, QString()).trimmed();
    return s;
}

bool TSmtpSettings::Save(const QString &aSettingsFolder) const {
    SetTrace(QStringLiteral("uSMTPConfig"), QStringLiteral("Save"), QStringLiteral("SMTP.ini"));
    TIniFile ini(SmtpSettingsFile(aSettingsFolder));
    ini.WriteString(kSection, kServidor, FServidor);
    ini.WriteInteger(kSection, kPorta, FPorta);
    ini.WriteString(kSection, kSeguranca, SecurityText(FSeguranca));
    ini.WriteString(kSection, kUsuario, FUsuario);
    ini.WriteString(kSection, kRemetente, FRemetente);
    ini.WriteString(kSection, kDestinatario, FDestinatario);
    if (ini.UpdateFile()) return true;
    ReportError(QStringLiteral("Não foi possível gravar ") + ini.FileName());
    return false;
}

bool TSmtpSettings::IsComplete() const {
    return !FServidor.isEmpty() && !FRemetente.isEmpty() && !FDestinatario.isEmpty();
}
