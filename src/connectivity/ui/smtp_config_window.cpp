#include "connectivity/ui/smtp_config_window.h"

#include "connectivity/smtp_message.h"
#include "widgets/text_entry_watcher.h"
#include "core/alert.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfrmSMTPConfig::~TfrmSMTPConfig() {
    // The children die after this object: their focus leaving must not reach it.
    disconnect(FWatcher, nullptr, this, nullptr);
    disconnect(cbxSeguranca, nullptr, this, nullptr);
}

TfrmSMTPConfig::TfrmSMTPConfig(QWidget *aParent)
    : TformBasic(QStringLiteral("Configuração SMTP do projeto"), aParent),
      FWatcher(new TTextEntryWatcher(this)) {
    frameTopBasic->setFrameTopTitle(QStringLiteral("Norva Labs - Configuração de feedback"));
    connect(FWatcher, &TTextEntryWatcher::focusEntered, this, &TfrmSMTPConfig::focusEntered);
    connect(FWatcher, &TTextEntryWatcher::focusLeft, this, &TfrmSMTPConfig::focusLeft);

    auto *layout = new QVBoxLayout(clientArea());
    auto *form = new QFormLayout;
    edtServidor = new QLineEdit(clientArea());
    edtServidor->setPlaceholderText(QStringLiteral("smtp.exemplo.com.br"));
    spnPorta = new QSpinBox(clientArea());
    spnPorta->setRange(1, 65535);
    cbxSeguranca = new QComboBox(clientArea());
    for (TSmtpSecurity s : {ssNenhuma, ssStartTls, ssSslTls})
        cbxSeguranca->addItem(SecurityText(s), static_cast<int>(s));
    edtUsuario = new QLineEdit(clientArea());
    edtRemetente = new QLineEdit(clientArea());
    edtDestinatario = new QLineEdit(clientArea());
    form->addRow(QStringLiteral("Servidor:"), edtServidor);
    form->addRow(QStringLiteral("Porta:"), spnPorta);
    form->addRow(QStringLiteral("Segurança:"), cbxSeguranca);
    form->addRow(QStringLiteral("Usuário:"), edtUsuario);
    form->addRow(QStringLiteral("Remetente:"), edtRemetente);
    form->addRow(QStringLiteral("Destinatário:"), edtDestinatario);
    layout->addLayout(form);
    for (QWidget *entry : {static_cast<QWidget *>(edtServidor), static_cast<QWidget *>(spnPorta),
                           static_cast<QWidget *>(edtUsuario), static_cast<QWidget *>(edtRemetente),
                           static_cast<QWidget *>(edtDestinatario)})
        FWatcher->watch(entry);

    auto *note = new QLabel(
        QStringLiteral("A senha não é gravada: ela é pedida a cada envio. Com usuário informado, "
                       "a conexão precisa ser STARTTLS ou SSL/TLS."),
        clientArea());
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnAceitar = new QPushButton(QStringLiteral("Aceitar"), clientArea());
    buttons->addWidget(btnAceitar);
    layout->addLayout(buttons);

    showSettings(FSettings);
    connect(cbxSeguranca, &QComboBox::currentIndexChanged, this, &TfrmSMTPConfig::securityChanged);
    connect(btnAceitar, &QPushButton::clicked, this, [this] {
        if (Aceitar()) ShowAlert(QStringLiteral("Configuração SMTP gravada."), talBasic);
    });
}

void TfrmSMTPConfig::Inicializar(const QString &aSettingsFolder) {
    FSettingsFolder = aSettingsFolder;
    FSettings = TSmtpSettings::Load(aSettingsFolder);
    showSettings(FSettings);
    emit accepted();
}

bool TfrmSMTPConfig::Aceitar() {
    const TSmtpSettings settings = fieldsSettings();
    for (const QString &address : {settings.FRemetente, settings.FDestinatario}) {
        if (!address.isEmpty() && !IsValidMailAddress(address)) {
            ShowAlert(QStringLiteral("Endereço de e-mail inválido: \"%1\".").arg(address),
                      talWarning);
            return false;
        }
    }
    if (FSettingsFolder.isEmpty() || !settings.Save(FSettingsFolder)) {
        ShowAlert(QStringLiteral("Não foi possível gravar a configuração SMTP."), talWarning);
        return false;
    }
    FSettings = settings;
    emit accepted();
    return true;
}

void TfrmSMTPConfig::showSettings(const TSmtpSettings &aSettings) {
    edtServidor->setText(aSettings.FServidor);
    FShownSecurity = aSettings.FSeguranca;
    cbxSeguranca->blockSignals(true);
    cbxSeguranca->setCurrentIndex(cbxSeguranca->findData(static_cast<int>(aSettings.FSeguranca)));
    cbxSeguranca->blockSignals(false);
    spnPorta->setValue(aSettings.FPorta);
    edtUsuario->setText(aSettings.FUsuario);
    edtRemetente->setText(aSettings.FRemetente);
    edtDestinatario->setText(aSettings.FDestinatario);
}

TSmtpSettings TfrmSMTPConfig::fieldsSettings() const {
    TSmtpSettings s;
    s.FServidor = edtServidor->text().trimmed();
    s.FPorta = spnPorta->value();
    s.FSeguranca = static_cast<TSmtpSecurity>(cbxSeguranca->currentData().toInt());
    s.FUsuario = edtUsuario->text().trimmed();
    s.FRemetente = edtRemetente->text().trimmed();
    s.FDestinatario = edtDestinatario->text().trimmed();
    return s;
}

void TfrmSMTPConfig::securityChanged(int aIndex) {
    const auto security = static_cast<TSmtpSecurity>(cbxSeguranca->itemData(aIndex).toInt());
    // A port left at the usual value follows the security; a port of the user's own stays.
    if (spnPorta->value() == DefaultSmtpPort(FShownSecurity))
        spnPorta->setValue(DefaultSmtpPort(security));
    FShownSecurity = security;
}
