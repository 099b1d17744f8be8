#pragma once

#include "widgets/form_basic.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TMessageStore;
class TSmtpClient;
class TTextEntryWatcher;

// Criticism and suggestions sent by mail with the settings of the SMTP window. Every message is
// kept in the store with what became of it, and the earlier ones are listed below.
class TfrmSugestoes : public TformBasic {
    Q_OBJECT
public:
    // Asks the password of user; nothing when the user cancels.
    using TPasswordPrompt = std::function<std::optional<QString>(const QString &user)>;

    explicit TfrmSugestoes(QWidget *parent = nullptr);
    ~TfrmSugestoes() override;

    // Opens the message store of settingsFolder and lists its messages; the mail settings are
    // read from the same folder at each sending.
    void inicializar(const QString &settingsFolder);

    // Replaces the password dialog (the default is a modal password box).
    void setPasswordPrompt(TPasswordPrompt prompt) { m_askPassword = std::move(prompt); }
    // A fresh internet check, answering once; the connection check gives it. Without it a mail
    // found "Sem conexão" is kept unsent.
    using TFreshCheck = std::function<void(std::function<void(bool reachable)> answered)>;
    void setFreshCheck(TFreshCheck check) { m_freshCheck = std::move(check); }
    TSmtpClient *client() const { return m_client; }
    bool isSending() const;

    QLineEdit *m_assuntoEdit = nullptr;
    QPlainTextEdit *m_mensagemMemo = nullptr;
    QPushButton *m_enviarButton = nullptr;
    QTreeWidget *m_mensagensView = nullptr;
    QPlainTextEdit *m_anteriorMemo = nullptr;

signals:
    void focusEntered();
    void focusLeft();
    // After each sending attempt, with its outcome.
    void sendFinished(bool ok);

private:
    void enviar();
    void sendDone(bool ok, const QString &error);
    void fillList();
    void showSelected();

    QString m_settingsFolder;
    std::unique_ptr<TMessageStore> m_store;
    TSmtpClient *m_client = nullptr;
    TTextEntryWatcher *m_watcher = nullptr;
    TPasswordPrompt m_askPassword;
    TFreshCheck m_freshCheck;
    QString m_sendingHeader;
};
