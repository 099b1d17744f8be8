#include "connectivity/ui/suggestions_window.h"

#include "connectivity/message_store.h"
#include "connectivity/smtp_client.h"
#include "connectivity/smtp_settings.h"
#include "widgets/text_entry_watcher.h"
#include "core/alert.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
const QString kDateShown = QStringLiteral("dd/MM/yyyy HH:mm:ss");
const QString kPending = QStringLiteral("Envio não concluído.");
} // namespace

TfrmSugestoes::TfrmSugestoes(QWidget *aParent)
    : TformBasic(QStringLiteral("Norva Labs - Criticas, sugestões, etc."), aParent),
      FClient(new TSmtpClient(this)), FWatcher(new TTextEntryWatcher(this)) {
    frameTopBasic->setFrameTopTitle(QStringLiteral("Norva Labs - Sugestões e afins..."));
    connect(FWatcher, &TTextEntryWatcher::focusEntered, this, &TfrmSugestoes::focusEntered);
    connect(FWatcher, &TTextEntryWatcher::focusLeft, this, &TfrmSugestoes::focusLeft);
    FAskPassword = [this](const QString &aUser) -> std::optional<QString> {
        bool ok = false;
        const QString password = QInputDialog::getText(this, QStringLiteral("Senha SMTP"),
                                                       QStringLiteral("Senha de %1:").arg(aUser),
                                                       QLineEdit::Password, QString(), &ok);
        if (!ok) return std::nullopt;
        return password;
    };

    auto *layout = new QVBoxLayout(clientArea());
    auto *splitter = new QSplitter(Qt::Vertical, clientArea());
    layout->addWidget(splitter);

    auto *novo = new QWidget(splitter);
    auto *novoLayout = new QVBoxLayout(novo);
    novoLayout->setContentsMargins(0, 0, 0, 0);
    auto *form = new QFormLayout;
    edtAssunto = new QLineEdit(novo);
    edtAssunto->setMaxLength(200);
    form->addRow(QStringLiteral("Assunto:"), edtAssunto);
    novoLayout->addLayout(form);
    novoLayout->addWidget(new QLabel(QStringLiteral("Mensagem:"), novo));
    memMensagem = new QPlainTextEdit(novo);
    novoLayout->addWidget(memMensagem, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnEnviar = new QPushButton(QStringLiteral("Enviar"), novo);
    buttons->addWidget(btnEnviar);
    novoLayout->addLayout(buttons);
    FWatcher->watch(edtAssunto);
    FWatcher->watch(memMensagem);

    auto *anteriores = new QWidget(splitter);
    auto *antLayout = new QVBoxLayout(anteriores);
    antLayout->setContentsMargins(0, 0, 0, 0);
    antLayout->addWidget(new QLabel(QStringLiteral("Mensagens anteriores:"), anteriores));
    lvMensagens = new QTreeWidget(anteriores);
    lvMensagens->setRootIsDecorated(false);
    lvMensagens->setHeaderLabels({QStringLiteral("Data"), QStringLiteral("Assunto"),
                                  QStringLiteral("Estado"), QStringLiteral("Erro")});
    lvMensagens->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    antLayout->addWidget(lvMensagens, 1);
    memAnterior = new QPlainTextEdit(anteriores);
    memAnterior->setReadOnly(true);
    memAnterior->setPlaceholderText(QStringLiteral("Selecione uma mensagem para ver o texto."));
    antLayout->addWidget(memAnterior, 1);

    connect(btnEnviar, &QPushButton::clicked, this, &TfrmSugestoes::Enviar);
    connect(FClient, &TSmtpClient::finished, this, &TfrmSugestoes::sendDone);
    connect(lvMensagens, &QTreeWidget::currentItemChanged, this, &TfrmSugestoes::showSelected);
}

TfrmSugestoes::~TfrmSugestoes() {
    // The children die after this object: their last signals (focus leaving, the list
    // emptying) must not reach it.
    disconnect(FWatcher, nullptr, this, nullptr);
    disconnect(lvMensagens, nullptr, this, nullptr);
}

void TfrmSugestoes::Inicializar(const QString &aSettingsFolder) {
    FSettingsFolder = aSettingsFolder;
    FStore = std::make_unique<TMessageStore>(aSettingsFolder);
    fillList();
}

bool TfrmSugestoes::isSending() const {
    return FClient->isBusy();
}

void TfrmSugestoes::Enviar() {
    if (!FStore || FClient->isBusy()) return;
    const QString assunto = edtAssunto->text().trimmed();
    const QString texto = memMensagem->toPlainText();
    if (assunto.isEmpty() || texto.trimmed().isEmpty()) {
        ShowAlert(QStringLiteral("Escreva o assunto e a mensagem antes de enviar."), talWarning);
        return;
    }
    const TSmtpSettings settings = TSmtpSettings::Load(FSettingsFolder);
    if (!settings.IsComplete()) {
        ShowAlert(QStringLiteral("Configure o servidor, o remetente e o destinatário na "
                                 "configuração SMTP antes de enviar."),
                  talWarning);
        return;
    }
    QString password;
    if (!settings.FUsuario.isEmpty()) {
        const std::optional<QString> asked = FAskPassword(settings.FUsuario);
        if (!asked) return;
        password = *asked;
    }

    // Kept before sending, so that a message is never lost whatever happens next.
    TSentMessage message;
    message.FDataHora = QDateTime::currentDateTime();
    message.FAssunto = assunto;
    message.FTexto = texto;
    message.FEstado = kEstadoNaoEnviada;
    message.FErro = kPending;
    FSendingHeader = FStore->Add(message);
    if (FSendingHeader.isEmpty())
        ShowAlert(QStringLiteral("Não foi possível gravar a mensagem em ") + FStore->FileName(),
                  talWarning);
    fillList();

    btnEnviar->setEnabled(false);
    btnEnviar->setText(QStringLiteral("Enviando..."));
    FClient->send(settings, password, assunto, texto);
}

void TfrmSugestoes::sendDone(bool aOk, const QString &aError) {
    btnEnviar->setEnabled(true);
    btnEnviar->setText(QStringLiteral("Enviar"));
    if (FStore && !FSendingHeader.isEmpty())
        FStore->SetState(FSendingHeader, aOk ? kEstadoEnviada : kEstadoNaoEnviada,
                         aOk ? QString() : aError);
    FSendingHeader.clear();
    fillList();
    if (aOk) {
        edtAssunto->clear();
        memMensagem->clear();
        ShowAlert(QStringLiteral("Mensagem enviada. Obrigado pela colaboração!"), talInformation);
    } else {
        ShowAlert(QStringLiteral("Mensagem não enviada: ") + aError, talWarning);
    }
    emit sendFinished(aOk);
}

void TfrmSugestoes::fillList() {
    lvMensagens->clear();
    memAnterior->clear();
    if (!FStore) return;
    const QList<TSentMessage> messages = FStore->Messages();
    // Newest on top.
    for (auto it = messages.crbegin(); it != messages.crend(); ++it) {
        auto *item = new QTreeWidgetItem(lvMensagens);
        item->setText(0, it->FDataHora.toString(kDateShown));
        item->setText(1, it->FAssunto);
        item->setText(2, it->FEstado);
        item->setText(3, it->FErro);
        item->setData(0, Qt::UserRole, it->FTexto);
    }
}

void TfrmSugestoes::showSelected() {
    const QTreeWidgetItem *item = lvMensagens->currentItem();
    memAnterior->setPlainText(item ? item->data(0, Qt::UserRole).toString() : QString());
}
