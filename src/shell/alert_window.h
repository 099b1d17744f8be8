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
// as desktop notifications. It is the sink of showAlert while it lives.
class TfrmAlert : public TformBasic {
    Q_OBJECT
public:
    static constexpr int kDefaultDuration = 9400;

    explicit TfrmAlert(QWidget *parent = nullptr);
    ~TfrmAlert() override;

    static QString defaultName();
    static QString titleSuffix(TAlertTypes tipo);

    // path is the settings folder; opens its "Alertas.ini" and reads it.
    void inicializar(const QString &path);
    bool initiated() const { return m_initiated; }
    QString iniFileName() const { return m_inifileName; }

    // Both do nothing before inicializar(). writeIni is false when the file could not be written.
    void readIni();
    bool writeIni();

    // A new notification for the level, titled and timed from the controls, on the stack.
    TAlertNotification *createAlerta(TAlertTypes tipo);
    // Shows mess at level tipo; does not wait for the user.
    void showAlert(const QString &mess, TAlertTypes tipo);

    TAlertStack *notificationStack() const { return m_stack; }

    // While held, alerts wait and then show in order on release: the start-up holds them so
    // that they come after the main window rather than before it.
    void holdAlerts(bool hold);

    QLineEdit *m_headerTextEdit = nullptr;
    QSpinBox *m_durationSpin = nullptr;
    QPushButton *m_aceitarButton = nullptr;

signals:
    // A text entry of this window got / lost the focus: the main window turns its shortcuts
    // off meanwhile, so typing never fires them.
    void focusEntered();
    void focusLeft();

private:
    QString m_path;
    QString m_inifileName;
    std::unique_ptr<TIniFile> m_ini;
    bool m_initiated = false;
    TAlertStack *m_stack = nullptr;
    TTextEntryWatcher *m_watcher = nullptr;
    bool m_hold = false;
    QList<QPair<QString, TAlertTypes>> m_held;
};
