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
    explicit TfrmSMTPConfig(QWidget *aParent = nullptr);
    ~TfrmSMTPConfig() override;

    // Loads "SMTP.ini" from aSettingsFolder into the fields; they are the accepted settings.
    void Inicializar(const QString &aSettingsFolder);
    // Takes the fields as the settings and saves them; false (with an alert) when an address is
    // invalid or the file could not be written.
    bool Aceitar();

    const TSmtpSettings &p_Settings() const { return FSettings; }

    QLineEdit *edtServidor = nullptr;
    QSpinBox *spnPorta = nullptr;
    QComboBox *cbxSeguranca = nullptr;
    QLineEdit *edtUsuario = nullptr;
    QLineEdit *edtRemetente = nullptr;
    QLineEdit *edtDestinatario = nullptr;
    QPushButton *btnAceitar = nullptr;

signals:
    void accepted();
    void focusEntered();
    void focusLeft();

private:
    void showSettings(const TSmtpSettings &aSettings);
    TSmtpSettings fieldsSettings() const;
    void securityChanged(int aIndex);

    QString FSettingsFolder;
    TSmtpSettings FSettings;
    TSmtpSecurity FShownSecurity = ssStartTls;
    TTextEntryWatcher *FWatcher = nullptr;
};
