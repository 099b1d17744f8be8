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

TMessageStore::TMessageStore(const QString &settingsFolder)
    : m_doc(std::make_unique<TIniManager>(settingsFolder, QStringLiteral("Sugestoes"),
                                         QStringLiteral(".Mess"))) {}

TMessageStore::~TMessageStore() = default;

QString TMessageStore::FileName() const {
    return m_doc->FullFileName();
}

QList<TSentMessage> TMessageStore::Messages() const {
    QList<TSentMessage> out;
    if (!m_doc->GetSection(kSection)) return out;
    TIniSection *section = m_doc->section();
    for (int i = 0; i < section->headerCount(); ++i) {
        const TIniHeader *header = section->headerAt(i);
        if (header->deleted()) continue;
        TSentMessage m;
        m.m_header = header->nome();
        auto text = [&](const QString &key, const QString &defaultValue) {
            return m_doc->ReadKey(kSection, key, m.m_header, defaultValue, ktString).AsString();
        };
        m.m_dataHora = QDateTime::fromString(text(kDataHora, QString()), kDateFormat);
        m.m_assunto = text(kAssunto, QString());
        m.m_texto = text(kTexto, QString());
        m.m_estado = text(kEstado, kEstadoNaoEnviada);
        m.m_erro = text(kErro, QString());
        out << m;
    }
    return out;
}

QString TMessageStore::Add(const TSentMessage &message) {
    SetTrace(QStringLiteral("uSugestoes"), QStringLiteral("Add"), QStringLiteral("Mensagem"));
    // A number past every header present, so a name is never reused.
    int next = 1;
    if (m_doc->GetSection(kSection)) {
        TIniSection *section = m_doc->section();
        for (int i = 0; i < section->headerCount(); ++i) {
            const QString name = section->headerAt(i)->nome();
            if (name.startsWith(kHeaderPrefix))
                next = std::max(next, name.mid(kHeaderPrefix.size()).toInt() + 1);
        }
    }
    const QString header = kHeaderPrefix + QStringLiteral("%1").arg(next, 4, 10, QLatin1Char('0'));
    m_doc->WriteKey(kSection, kDataHora, message.m_dataHora.toString(kDateFormat), ktString, header);
    m_doc->WriteKey(kSection, kAssunto, message.m_assunto, ktString, header);
    m_doc->WriteKey(kSection, kTexto, message.m_texto, ktString, header);
    m_doc->WriteKey(kSection, kEstado, message.m_estado, ktString, header);
    m_doc->WriteKey(kSection, kErro, message.m_erro, ktString, header);
    return Save() ? header : QString();
}

bool TMessageStore::SetState(const QString &header, const QString &estado, const QString &erro) {
    SetTrace(QStringLiteral("uSugestoes"), QStringLiteral("SetState"), header);
    if (!m_doc->GetSection(kSection) || !m_doc->section()->GetHeader(header)) return false;
    m_doc->WriteKey(kSection, kEstado, estado, ktString, header);
    m_doc->WriteKey(kSection, kErro, erro, ktString, header);
    return Save();
}

bool TMessageStore::Save() {
    return m_doc->Save(QStringLiteral("Mensagens de sugestões enviadas"));
}
