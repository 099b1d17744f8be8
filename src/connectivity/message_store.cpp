/*
 * Keeps the feedback messages in a TIniManager document, one header per message holding the keys
 * DataHora, Assunto, Texto, Estado and Erro. messages reads the headers that are not deleted, in
 * document order. add names a new header "Mensagem NNNN" and setState rewrites Estado and Erro of
 * an existing one. Each of them saves the whole document at once.
 */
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
// Dates are stored as text in this format; text that does not parse reads back as an invalid
// QDateTime.
const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kHeaderPrefix = QStringLiteral("Mensagem ");
} // namespace

TMessageStore::TMessageStore(const QString &settingsFolder)
    : m_doc(std::make_unique<TIniManager>(settingsFolder, QStringLiteral("Sugestoes"),
                                          QStringLiteral(".Mess"))) {}

TMessageStore::~TMessageStore() = default;

QString TMessageStore::fileName() const {
    return m_doc->fullFileName();
}

QList<TSentMessage> TMessageStore::messages() const {
    QList<TSentMessage> out;
    if (!m_doc->getSection(kSection))
        return out;
    TIniSection *section = m_doc->section();
    for (int i = 0; i < section->headerCount(); ++i) {
        const TIniHeader *header = section->headerAt(i);
        if (header->deleted())
            continue;
        TSentMessage m;
        m.m_header = header->nome();
        auto text = [&](const QString &key, const QString &defaultValue) {
            return m_doc->readKey(kSection, key, m.m_header, defaultValue, ktString).asString();
        };
        m.m_dataHora = QDateTime::fromString(text(kDataHora, QString()), kDateFormat);
        m.m_assunto = text(kAssunto, QString());
        m.m_texto = text(kTexto, QString());
        // A message without Estado reads as not sent.
        m.m_estado = text(kEstado, kEstadoNaoEnviada);
        m.m_erro = text(kErro, QString());
        out << m;
    }
    return out;
}

QString TMessageStore::add(const TSentMessage &message) {
    setTrace(QStringLiteral("uSugestoes"), QStringLiteral("Add"), QStringLiteral("Mensagem"));
    // A number past every header present, so a name is never reused.
    int next = 1;
    if (m_doc->getSection(kSection)) {
        TIniSection *section = m_doc->section();
        for (int i = 0; i < section->headerCount(); ++i) {
            const QString name = section->headerAt(i)->nome();
            if (name.startsWith(kHeaderPrefix))
                next = std::max(next, name.mid(kHeaderPrefix.size()).toInt() + 1);
        }
    }
    // Padded to four digits; past 9999 the number simply gets longer.
    const QString header = kHeaderPrefix + QStringLiteral("%1").arg(next, 4, 10, QLatin1Char('0'));
    m_doc->writeKey(kSection, kDataHora, message.m_dataHora.toString(kDateFormat), ktString,
                    header);
    m_doc->writeKey(kSection, kAssunto, message.m_assunto, ktString, header);
    m_doc->writeKey(kSection, kTexto, message.m_texto, ktString, header);
    m_doc->writeKey(kSection, kEstado, message.m_estado, ktString, header);
    m_doc->writeKey(kSection, kErro, message.m_erro, ktString, header);
    // Returns an empty name when the save fails.
    return save() ? header : QString();
}

bool TMessageStore::setState(const QString &header, const QString &estado, const QString &erro) {
    setTrace(QStringLiteral("uSugestoes"), QStringLiteral("SetState"), header);
    // An unknown header writes nothing and returns false.
    if (!m_doc->getSection(kSection) || !m_doc->section()->getHeader(header))
        return false;
    m_doc->writeKey(kSection, kEstado, estado, ktString, header);
    m_doc->writeKey(kSection, kErro, erro, ktString, header);
    return save();
}

bool TMessageStore::save() {
    // The text passed to save along with the document.
    return m_doc->save(QStringLiteral("Mensagens de sugestões enviadas"));
}
