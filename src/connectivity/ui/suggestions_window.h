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
    // Asks the password of aUser; nothing when the user cancels.
    using TPasswordPrompt = std::function<std::optional<QString>(const QString &aUser)>;

    explicit TfrmSugestoes(QWidget *aParent = nullptr);
    ~TfrmSugestoes() override;

    // Opens the message store of aSettingsFolder and lists its messages; the mail settings are
    // read from the same folder at each sending.
    void Inicializar(const QString &aSettingsFolder);

    // Replaces the password dialog (the default is a modal password box).
    void setPasswordPrompt(TPasswordPrompt aPrompt) { FAskPassword = std::move(aPrompt); }
    TSmtpClient *client() const { return FClient; }
    bool isSending() const;

    QLineEdit *edtAssunto = nullptr;
    QPlainTextEdit *memMensagem = nullptr;
    QPushButton *btnEnviar = nullptr;
    QTreeWidget *lvMensagens = nullptr;
    QPlainTextEdit *memAnterior = nullptr;

signals:
    void focusEntered();
    void focusLeft();
    // After each sending attempt, with its outcome.
    void sendFinished(bool aOk);

private:
    void Enviar();
    void sendDone(bool aOk, const QString &aError);
    void fillList();
    void showSelected();

    QString FSettingsFolder;
    std::unique_ptr<TMessageStore> FStore;
    TSmtpClient *FClient = nullptr;
    TTextEntryWatcher *FWatcher = nullptr;
    TPasswordPrompt FAskPassword;
    QString FSendingHeader;
};
