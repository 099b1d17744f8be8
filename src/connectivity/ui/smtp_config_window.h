#pragma once

#include "connectivity/smtp_settings.h"
#include "widgets/form_basic.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TTextEntryWatcher;

// The mail settings used to send feedback. The password is not among them: the feedback window
// asks it at each sending.
class TfrmSMTPConfig : public TformBasic {
    Q_OBJECT
public:
    explicit TfrmSMTPConfig(QWidget *parent = nullptr);
    ~TfrmSMTPConfig() override;

    // Loads "SMTP.ini" from settingsFolder into the fields; they are the accepted settings.
    void inicializar(const QString &settingsFolder);
    // Takes the fields as the settings and saves them; false (with an alert) when an address is
    // invalid or the file could not be written.
    bool aceitar();

    const TSmtpSettings &settings() const { return m_settings; }

    QLineEdit *m_servidorEdit = nullptr;
    QSpinBox *m_portaSpin = nullptr;
    QComboBox *m_segurancaCombo = nullptr;
    QLineEdit *m_usuarioEdit = nullptr;
    QLineEdit *m_remetenteEdit = nullptr;
    QLineEdit *m_destinatarioEdit = nullptr;
    QPushButton *m_aceitarButton = nullptr;

signals:
    void accepted();
    void focusEntered();
    void focusLeft();

private:
    void showSettings(const TSmtpSettings &settings);
    TSmtpSettings fieldsSettings() const;
    void securityChanged(int index);

    QString m_settingsFolder;
    TSmtpSettings m_settings;
    TSmtpSecurity m_shownSecurity = ssStartTls;
    TTextEntryWatcher *m_watcher = nullptr;
};
