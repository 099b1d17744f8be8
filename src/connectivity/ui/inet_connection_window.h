#pragma once

#include "connectivity/internet_state.h"
#include "widgets/form_basic.h"

#include <QPointer>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class TConnectionCheck;
class TTextEntryWatcher;

// A drawn activity mark: turning arcs while running, a still grey ring otherwise. It turns only
// while it is on screen.
class TActivityMark : public QWidget {
    Q_OBJECT
public:
    TActivityMark(const QColor &colour, QWidget *parent = nullptr);
    void setRunning(bool on);
    bool running() const { return m_running; }
    bool turning() const;
    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void follow();
    QColor m_colour;
    QTimer *m_timer = nullptr;
    bool m_running = false;
    int m_angle = 0;
};

// A drawn lamp: lit when a check has ended, dark while one runs.
class TLedLamp : public QWidget {
    Q_OBJECT
public:
    explicit TLedLamp(QWidget *parent = nullptr);
    void setOn(bool on);
    bool isOn() const { return m_on; }
    QSize sizeHint() const override { return {18, 18}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_on = true;
};

// The control panel's "Conexão" tab: the connection check's states, log and settings. The check
// runs without it; the window shows it and takes the user's changes.
class TfrmiNetConnection : public TformBasic {
    Q_OBJECT
public:
    explicit TfrmiNetConnection(TConnectionCheck &check, QWidget *parent = nullptr);
    ~TfrmiNetConnection() override;

    TActivityMark *m_gifNetwork = nullptr;
    TActivityMark *m_gifInternet = nullptr;
    TLedLamp *m_jvld1 = nullptr;
    QPlainTextEdit *m_memoConection = nullptr;
    QSpinBox *m_internetSpin = nullptr;
    QSpinBox *m_redeSpin = nullptr;
    QCheckBox *m_automaticaCheck = nullptr;
    QPushButton *m_checarAgoraButton = nullptr;
    QLineEdit *m_urlEdit = nullptr;
    QPushButton *m_aceitarButton = nullptr;
    QLabel *m_aceitarLabel = nullptr;
    QLabel *m_clockLabel = nullptr;

signals:
    void focusEntered();
    void focusLeft();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showSettings();
    void showStates();
    void tickClock();

    QPointer<TConnectionCheck> m_check;
    QTimer *m_clock = nullptr;
    TTextEntryWatcher *m_watcher = nullptr;
};
