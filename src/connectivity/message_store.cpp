#include "connectivity/message_store.h"

#include "core/settings_document.h"
#include "core/trace_context.h"

namespace {
const QString kSection = QStringLiteral("Mensagens");
const QString kDataHora = QStringLiteral("DataHora");
const QString kAssunto = QStringLiteral("Assunto");
const QString kTexto = QStringLiteral("Texto");
const QString kEstado = QStringLiteral("Estado");
const QString kErro = QStringLiteral("Erro");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kHeaderPrefix = QStringLiteral("Mensagem ");
} // namespace

TMessageStore::TMessageStore(const QString &aSettingsFolder)
    : FDoc(std::make_unique<TIniManager>(aSettingsFolder, QStringLiteral("Sugestoes"),
                                         QStringLiteral(".Mess"))) {}

TMessageStore::~TMessageStore() = default;

QString TMessageStore::FileName() const {
    return FDoc->FullFileName();
}

QList<TSentMessage> TMessageStore::Messages() const {
    QList<TSentMessage> out;
    if (!FDoc->GetSection(kSection)) return out;
    TIniSection *section = FDoc->p_Section();
    for (int i = 0; i < section->p_HeaderCount(); ++i) {
        const TIniHeader *header = section->headerAt(i);
        if (header->p_deleted()) continue;
        TSentMessage m;
        m.FHeader = header->p_Nome();
        auto text = [&](const QString &aKey, const QString &aDefault) {
            return FDoc->ReadKey(kSection, aKey, m.FHeader, aDefault, ktString).AsString();
        };
        m.FDataHora = QDateTime::fromString(text(kDataHora, QString()), kDateFormat);
        m.FAssunto = text(kAssunto, QString());
        m.FTexto = text(kTexto, QString());
        m.FEstado = text(kEstado, kEstadoNaoEnviada);
        m.FErro = text(kErro, QString());
        out << m;
    }
    return out;
}

QString TMessageStore::Add(const TSentMessage &aMessage) {
    SetTrace(QStringLiteral("uSugestoes"), QStringLiteral("Add"), QStringLiteral("Mensagem"));
    // A number past every header present, so a name is never reused.
    int next = 1;
    if (FDoc->GetSection(kSection)) {
        TIniSection *section = FDoc->p_Section();
        for (int i = 0; i < section->p_HeaderCount(); ++i) {
            const QString name = section->headerAt(i)->p_Nome();
            if (name.startsWith(kHeaderPrefix))
                next = std::max(next, name.mid(kHeaderPrefix.size()).toInt() + 1);
        }
    }
    const QString header = kHeaderPrefix + QStringLiteral("%1").arg(next, 4, 10, QLatin1Char('0'));
    FDoc->WriteKey(kSection, kDataHora, aMessage.FDataHora.toString(kDateFormat), ktString, header);
    FDoc->WriteKey(kSection, kAssunto, aMessage.FAssunto, ktString, header);
    FDoc->WriteKey(kSection, kTexto, aMessage.FTexto, ktString, header);
    FDoc->WriteKey(kSection, kEstado, aMessage.FEstado, ktString, header);
    FDoc->WriteKey(kSection, kErro, aMessage.FErro, ktString, header);
    return Save() ? header : QString();
}

bool TMessageStore::SetState(const QString &aHeader, const QString &aEstado, const QString &aErro) {
    SetTrace(QStringLiteral("uSugestoes"), QStringLiteral("SetState"), aHeader);
    if (!FDoc->GetSection(kSection) || !FDoc->p_Section()->GetHeader(aHeader)) return false;
    FDoc->WriteKey(kSection, kEstado, aEstado, ktString, aHeader);
    FDoc->WriteKey(kSection, kErro, aErro, ktString, aHeader);
    return Save();
}

bool TMessageStore::Save() {
    return FDoc->Save(QStringLiteral("Mensagens de sugestões enviadas"));
}
