/*
 * Builds the feedback window: a form for a new message above a list of earlier ones and the
 * selected message's text. A sending goes from enviar through an optional password prompt to a
 * store record marked unsent, then to TSmtpClient::send, either directly or after a fresh internet
 * check. It ends in sendDone, which is called by the client's finished signal or directly on the
 * no-internet paths. m_sendingHeader links the stored record to the attempt in flight between
 * those two steps, and inicializar must run first, since without a store enviar does nothing and
 * the list stays empty.
 */
#include "connectivity/ui/suggestions_window.h"

#include "connectivity/internet_state.h"
#include "connectivity/message_store.h"
#include "connectivity/smtp_client.h"
#include "connectivity/smtp_settings.h"
#include "core/alert.h"
#include "widgets/text_entry_watcher.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kDateShown = QStringLiteral("dd/MM/yyyy HH:mm:ss");
// Error text of a record while its attempt is still running; it is what remains stored if sendDone
// never runs for that record.
const QString kPending = QStringLiteral("Envio não concluído.");
const QString kNoInternet = QStringLiteral("Sem conexão com a internet");
} // namespace

TfrmSugestoes::TfrmSugestoes(QWidget *parent)
    : TformBasic(QStringLiteral("Norva Labs - Criticas, sugestões, etc."), parent),
      m_client(new TSmtpClient(this)), m_watcher(new TTextEntryWatcher(this)) {
    m_topBasicFrame->setFrameTopTitle(QStringLiteral("Norva Labs - Sugestões e afins..."));
    connect(m_watcher, &TTextEntryWatcher::focusEntered, this, &TfrmSugestoes::focusEntered);
    connect(m_watcher, &TTextEntryWatcher::focusLeft, this, &TfrmSugestoes::focusLeft);
    // Default prompt: a cancelled dialog gives nullopt and stops the sending, while an accepted
    // empty box gives an empty password that is still used.
    m_askPassword = [this](const QString &user) -> std::optional<QString> {
        bool ok = false;
        const QString password = QInputDialog::getText(this, QStringLiteral("Senha SMTP"),
                                                       QStringLiteral("Senha de %1:").arg(user),
                                                       QLineEdit::Password, QString(), &ok);
        if (!ok)
            return std::nullopt;
        return password;
    };

    auto *layout = new QVBoxLayout(clientArea());
    auto *splitter = new QSplitter(Qt::Vertical, clientArea());
    layout->addWidget(splitter);

    auto *novo = new QWidget(splitter);
    auto *novoLayout = new QVBoxLayout(novo);
    novoLayout->setContentsMargins(0, 0, 0, 0);
    auto *form = new QFormLayout;
    m_assuntoEdit = new QLineEdit(novo);
    m_assuntoEdit->setMaxLength(200);
    form->addRow(QStringLiteral("Assunto:"), m_assuntoEdit);
    novoLayout->addLayout(form);
    novoLayout->addWidget(new QLabel(QStringLiteral("Mensagem:"), novo));
    m_mensagemMemo = new QPlainTextEdit(novo);
    novoLayout->addWidget(m_mensagemMemo, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_enviarButton = new QPushButton(QStringLiteral("Enviar"), novo);
    buttons->addWidget(m_enviarButton);
    novoLayout->addLayout(buttons);
    m_watcher->watch(m_assuntoEdit);
    m_watcher->watch(m_mensagemMemo);

    auto *anteriores = new QWidget(splitter);
    auto *antLayout = new QVBoxLayout(anteriores);
    antLayout->setContentsMargins(0, 0, 0, 0);
    antLayout->addWidget(new QLabel(QStringLiteral("Mensagens anteriores:"), anteriores));
    m_mensagensView = new QTreeWidget(anteriores);
    m_mensagensView->setRootIsDecorated(false);
    m_mensagensView->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Assunto"),
                                      QStringLiteral("Estado"), QStringLiteral("Erro")});
    m_mensagensView->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    antLayout->addWidget(m_mensagensView, 1);
    m_anteriorMemo = new QPlainTextEdit(anteriores);
    m_anteriorMemo->setReadOnly(true);
    m_anteriorMemo->setPlaceholderText(QStringLiteral("Selecione uma mensagem para ver o texto."));
    antLayout->addWidget(m_anteriorMemo, 1);

    connect(m_enviarButton, &QPushButton::clicked, this, &TfrmSugestoes::enviar);
    connect(m_client, &TSmtpClient::finished, this, &TfrmSugestoes::sendDone);
    // Also fires with a null item when fillList clears the list, which empties the text memo.
    connect(m_mensagensView, &QTreeWidget::currentItemChanged, this, &TfrmSugestoes::showSelected);
}

TfrmSugestoes::~TfrmSugestoes() {
    // The children die after this object: their last signals (focus leaving, the list
    // emptying) must not reach it.
    disconnect(m_watcher, nullptr, this, nullptr);
    disconnect(m_mensagensView, nullptr, this, nullptr);
}

void TfrmSugestoes::inicializar(const QString &settingsFolder) {
    m_settingsFolder = settingsFolder;
    // A second call replaces the store and lists the messages of the new folder.
    m_store = std::make_unique<TMessageStore>(settingsFolder);
    fillList();
}

bool TfrmSugestoes::isSending() const {
    return m_client->isBusy();
}

void TfrmSugestoes::enviar() {
    // Without a store inicializar has not run; while the client is busy a second click is ignored.
    if (!m_store || m_client->isBusy())
        return;
    const QString assunto = m_assuntoEdit->text().trimmed();
    const QString texto = m_mensagemMemo->toPlainText();
    // The subject is trimmed for good, the text only for this check, so the text is stored and
    // sent as typed.
    if (assunto.isEmpty() || texto.trimmed().isEmpty()) {
        showAlert(QStringLiteral("Escreva o assunto e a mensagem antes de enviar."), talWarning);
        return;
    }
    // Read from the file at each sending, so settings saved in the SMTP window apply to the next
    // message.
    const TSmtpSettings settings = TSmtpSettings::load(m_settingsFolder);
    if (!settings.isComplete()) {
        showAlert(QStringLiteral("Configure o servidor, o remetente e o destinatário na "
                                 "configuração SMTP antes de enviar."),
                  talWarning);
        return;
    }
    QString password;
    if (!settings.m_usuario.isEmpty()) {
        const std::optional<QString> asked = m_askPassword(settings.m_usuario);
        // Cancelling the password ends here, before anything is stored or the button changes.
        if (!asked)
            return;
        password = *asked;
    }

    // Kept before sending, so that a message is never lost whatever happens next.
    TSentMessage message;
    message.m_dataHora = QDateTime::currentDateTime();
    message.m_assunto = assunto;
    message.m_texto = texto;
    message.m_estado = kEstadoNaoEnviada;
    message.m_erro = kPending;
    // The returned header identifies the record for sendDone; an empty one means the store could
    // not save it, and the sending still goes on with no record to update.
    m_sendingHeader = m_store->add(message);
    if (m_sendingHeader.isEmpty())
        showAlert(QStringLiteral("Não foi possível gravar a mensagem em ") + m_store->fileName(),
                  talWarning);
    fillList();

    // Re-enabled and relabelled in sendDone.
    m_enviarButton->setEnabled(false);
    m_enviarButton->setText(QStringLiteral("Enviando..."));
    // Only a check that found no internet holds the mail back, and then a fresh one decides: the
    // last answer may be old, and with no answer at all the sending itself will tell.
    if (internetState() != TInternetState::SemConexao) {
        m_client->send(settings, password, assunto, texto);
        return;
    }
    if (!m_freshCheck) {
        sendDone(false, kNoInternet);
        return;
    }
    m_freshCheck(
        [self = QPointer<TfrmSugestoes>(this), settings, password, assunto, texto](bool reachable) {
            if (!self)
                return;
            if (reachable)
                self->m_client->send(settings, password, assunto, texto);
            else
                self->sendDone(false, kNoInternet);
        });
}

void TfrmSugestoes::sendDone(bool ok, const QString &error) {
    m_enviarButton->setEnabled(true);
    m_enviarButton->setText(QStringLiteral("Enviar"));
    // With no header there is no record to update; a failure leaves the record unsent with the
    // error in place of kPending, and a success clears the error.
    if (m_store && !m_sendingHeader.isEmpty())
        m_store->setState(m_sendingHeader, ok ? kEstadoEnviada : kEstadoNaoEnviada,
                          ok ? QString() : error);
    m_sendingHeader.clear();
    fillList();
    // The fields are cleared only on success, so a failed message can be sent again as it is.
    if (ok) {
        m_assuntoEdit->clear();
        m_mensagemMemo->clear();
        showAlert(QStringLiteral("Mensagem enviada. Obrigado pela colaboração!"), talInformation);
    } else {
        showAlert(QStringLiteral("Mensagem não enviada: ") + error, talWarning);
    }
    emit sendFinished(ok);
}

void TfrmSugestoes::fillList() {
    // Clearing drops the selection, and the memo is emptied too before the list is refilled.
    m_mensagensView->clear();
    m_anteriorMemo->clear();
    if (!m_store)
        return;
    const QList<TSentMessage> messages = m_store->messages();
    // Newest on top.
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        auto *item = new QTreeWidgetItem(m_mensagensView);
        item->setText(0, it->m_dataHora.toString(kDateShown));
        item->setText(1, it->m_assunto);
        item->setText(2, it->m_estado);
        item->setText(3, it->m_erro);
        // The full text rides in column 0's UserRole, so showSelected needs no store lookup.
        item->setData(0, Qt::UserRole, it->m_texto);
    }
}

void TfrmSugestoes::showSelected() {
    const QTreeWidgetItem *item = m_mensagensView->currentItem();
    // A null current item, as after the list is cleared, shows an empty text.
    m_anteriorMemo->setPlainText(item ? item->data(0, Qt::UserRole).toString() : QString());
}
