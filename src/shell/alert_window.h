#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

#include "core/alert.h"
#include "widgets/form_basic.h"

class QLineEdit;
class QPushButton;
class QSpinBox;
class TAlertNotification;
class TAlertStack;
class TIniFile;
class TTextEntryWatcher;

// The alert window: the settings of the alerts ("Alertas.ini") and the one place that shows them
// as desktop notifications. It is the sink of ShowAlert while it lives.
class TfrmAlert : public TformBasic {
    Q_OBJECT
public:
    static constexpr int kDefaultDuration = 9400;

    explicit TfrmAlert(QWidget *aParent = nullptr);
    ~TfrmAlert() override;

    static QString DefaultName();
    static QString TitleSuffix(TAlertTypes aTipo);

    // aPath is the settings folder; opens its "Alertas.ini" and reads it.
    void Inicializar(const QString &aPath);
    bool Initiated() const { return FInitiated; }
    QString IniFileName() const { return FInifileName; }

    // Both do nothing before Inicializar. writeIni is false when the file could not be written.
    void ReadIni();
    bool writeIni();

    // A new notification for the level, titled and timed from the controls, on the stack.
    TAlertNotification *CreateAlerta(TAlertTypes aTipo);
    // Shows aMess at level aTipo; does not wait for the user.
    void showAlert(const QString &aMess, TAlertTypes aTipo);

    TAlertStack *notificationStack() const { return FStack; }

    // While held, alerts wait and then show in order on release: the start-up holds them so
    // that they come after the main window rather than before it.
    void HoldAlerts(bool aHold);

    QLineEdit *edtHeaderText = nullptr;
    QSpinBox *spinDuration = nullptr;
    QPushButton *btnAceitar = nullptr;

signals:
    // A text entry of this window got / lost the focus: the main window turns its shortcuts
    // off meanwhile, so typing never fires them.
    void focusEntered();
    void focusLeft();

private:
    QString FPath;
    QString FInifileName;
    std::unique_ptr<TIniFile> FIni;
    bool FInitiated = false;
    TAlertStack *FStack = nullptr;
    TTextEntryWatcher *FWatcher = nullptr;
    bool FHold = false;
    QList<QPair<QString, TAlertTypes>> FHeld;
};
