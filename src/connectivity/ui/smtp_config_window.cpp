/*
 * Builds the SMTP settings form and moves settings between its fields and the settings file.
 * Fields are filled from m_settings through showSettings and read back through fieldsSettings;
 * aceitar validates them, saves to the folder given by inicializar and only then makes them the
 * kept settings. The port spin follows the security combo through securityChanged, which compares
 * against m_shownSecurity, so showSettings must keep that field in step with the combo. Focus
 * changes in the watched entries are passed on as this window's focusEntered and focusLeft
 * signals.
 */
#include "connectivity/ui/smtp_config_window.h"

#include "connectivity/smtp_message.h"
#include "core/alert.h"
#include "widgets/text_entry_watcher.h"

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
    disconnect(m_watcher, nullptr, this, nullptr);
    disconnect(m_segurancaCombo, nullptr, this, nullptr);
}

TfrmSMTPConfig::TfrmSMTPConfig(QWidget *parent)
    : TformBasic(QStringLiteral("Configuração SMTP do projeto"), parent),
      m_watcher(new TTextEntryWatcher(this)) {
    m_topBasicFrame->setFrameTopTitle(QStringLiteral("Norva Labs - Configuração de feedback"));
    connect(m_watcher, &TTextEntryWatcher::focusEntered, this, &TfrmSMTPConfig::focusEntered);
    connect(m_watcher, &TTextEntryWatcher::focusLeft, this, &TfrmSMTPConfig::focusLeft);

    auto *layout = new QVBoxLayout(clientArea());
    auto *form = new QFormLayout;
    m_servidorEdit = new QLineEdit(clientArea());
    m_servidorEdit->setPlaceholderText(QStringLiteral("smtp.exemplo.com.br"));
    m_portaSpin = new QSpinBox(clientArea());
    m_portaSpin->setRange(1, 65535);
    m_segurancaCombo = new QComboBox(clientArea());
    // Each item carries its TSmtpSecurity as int data; findData in showSettings and currentData in
    // fieldsSettings rely on that to map between combo index and value.
    for (TSmtpSecurity s : {ssNenhuma, ssStartTls, ssSslTls})
        m_segurancaCombo->addItem(securityText(s), static_cast<int>(s));
    m_usuarioEdit = new QLineEdit(clientArea());
    m_remetenteEdit = new QLineEdit(clientArea());
    m_destinatarioEdit = new QLineEdit(clientArea());
    form->addRow(QStringLiteral("Servidor:"), m_servidorEdit);
    form->addRow(QStringLiteral("Porta:"), m_portaSpin);
    form->addRow(QStringLiteral("Segurança:"), m_segurancaCombo);
    form->addRow(QStringLiteral("Usuário:"), m_usuarioEdit);
    form->addRow(QStringLiteral("Remetente:"), m_remetenteEdit);
    form->addRow(QStringLiteral("Destinatário:"), m_destinatarioEdit);
    layout->addLayout(form);
    // The security combo is not in this list, so only these five entries report focus.
    for (QWidget *entry :
         {static_cast<QWidget *>(m_servidorEdit), static_cast<QWidget *>(m_portaSpin),
          static_cast<QWidget *>(m_usuarioEdit), static_cast<QWidget *>(m_remetenteEdit),
          static_cast<QWidget *>(m_destinatarioEdit)})
        m_watcher->watch(entry);

    auto *note = new QLabel(
        QStringLiteral("A senha não é gravada: ela é pedida a cada envio. Com usuário informado, "
                       "a conexão precisa ser STARTTLS ou SSL/TLS."),
        clientArea());
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_aceitarButton = new QPushButton(QStringLiteral("Aceitar"), clientArea());
    buttons->addWidget(m_aceitarButton);
    layout->addLayout(buttons);

    // Until inicializar loads the file, the fields show a default-constructed TSmtpSettings; the
    // index signal is connected only after this first fill.
    showSettings(m_settings);
    connect(m_segurancaCombo, &QComboBox::currentIndexChanged, this,
            &TfrmSMTPConfig::securityChanged);
    connect(m_aceitarButton, &QPushButton::clicked, this, [this] {
        if (aceitar())
            showAlert(QStringLiteral("Configuração SMTP gravada."), talBasic);
    });
}

// Emits accepted even though nothing was saved, so listeners receive the loaded settings as the
// accepted ones.
void TfrmSMTPConfig::inicializar(const QString &settingsFolder) {
    m_settingsFolder = settingsFolder;
    m_settings = TSmtpSettings::load(settingsFolder);
    showSettings(m_settings);
    emit accepted();
}

bool TfrmSMTPConfig::aceitar() {
    const TSmtpSettings settings = fieldsSettings();
    // An empty address passes here; only a non-empty one that fails isValidMailAddress stops the
    // save.
    for (const QString &address : {settings.m_remetente, settings.m_destinatario}) {
        if (!address.isEmpty() && !isValidMailAddress(address)) {
            showAlert(QStringLiteral("Endereço de e-mail inválido: \"%1\".").arg(address),
                      talWarning);
            return false;
        }
    }
    // An empty folder means inicializar was never called and counts as a failed save; on any
    // failure m_settings keeps its previous value.
    if (m_settingsFolder.isEmpty() || !settings.save(m_settingsFolder)) {
        showAlert(QStringLiteral("Não foi possível gravar a configuração SMTP."), talWarning);
        return false;
    }
    m_settings = settings;
    emit accepted();
    return true;
}

void TfrmSMTPConfig::showSettings(const TSmtpSettings &settings) {
    m_servidorEdit->setText(settings.m_servidor);
    // Set before the combo moves, and with its signals blocked securityChanged does not run, so
    // the port read from settings below is not overwritten.
    m_shownSecurity = settings.m_seguranca;
    m_segurancaCombo->blockSignals(true);
    m_segurancaCombo->setCurrentIndex(
        m_segurancaCombo->findData(static_cast<int>(settings.m_seguranca)));
    m_segurancaCombo->blockSignals(false);
    m_portaSpin->setValue(settings.m_porta);
    m_usuarioEdit->setText(settings.m_usuario);
    m_remetenteEdit->setText(settings.m_remetente);
    m_destinatarioEdit->setText(settings.m_destinatario);
}

TSmtpSettings TfrmSMTPConfig::fieldsSettings() const {
    TSmtpSettings s;
    // Text fields are trimmed, so a server typed with surrounding spaces is stored without them.
    s.m_servidor = m_servidorEdit->text().trimmed();
    s.m_porta = m_portaSpin->value();
    s.m_seguranca = static_cast<TSmtpSecurity>(m_segurancaCombo->currentData().toInt());
    s.m_usuario = m_usuarioEdit->text().trimmed();
    s.m_remetente = m_remetenteEdit->text().trimmed();
    s.m_destinatario = m_destinatarioEdit->text().trimmed();
    return s;
}

void TfrmSMTPConfig::securityChanged(int index) {
    const auto security = static_cast<TSmtpSecurity>(m_segurancaCombo->itemData(index).toInt());
    // A port left at the usual value follows the security; a port of the user's own stays.
    if (m_portaSpin->value() == defaultSmtpPort(m_shownSecurity))
        m_portaSpin->setValue(defaultSmtpPort(security));
    // Recorded so that the next change compares against the default port of this choice.
    m_shownSecurity = security;
}
