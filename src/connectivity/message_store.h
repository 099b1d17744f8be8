#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class TIniManager;

inline const QString kEstadoEnviada = QStringLiteral("Enviada");
inline const QString kEstadoNaoEnviada = QStringLiteral("Não enviada");

// One feedback message as it was written and what became of it.
struct TSentMessage {
    QString m_header; // its header in the store; set by the store
    QDateTime m_dataHora;
    QString m_assunto;
    QString m_texto;
    QString m_estado = kEstadoNaoEnviada;
    QString m_erro;
};

// The feedback messages, kept in the settings document "Sugestoes.Mess" of the settings folder:
// section "Mensagens", one header per message. Every change is saved at once.
class TMessageStore {
public:
    explicit TMessageStore(const QString &settingsFolder);
    ~TMessageStore();
    TMessageStore(const TMessageStore &) = delete;
    TMessageStore &operator=(const TMessageStore &) = delete;

    // Oldest first.
    QList<TSentMessage> messages() const;
    // Stores message under a new header and saves; the header name, or empty on failure.
    QString add(const TSentMessage &message);
    // Records what became of the message under header and saves; false when it is unknown or
    // the file could not be written.
    bool setState(const QString &header, const QString &estado, const QString &erro);

    QString fileName() const;

private:
    bool save();
    std::unique_ptr<TIniManager> m_doc;
};
