#pragma once

// The small always-on-top window of a manual rest: one button that starts it.

#include "rest/config_form.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QPushButton;

class TfrmAtivarDescanso : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAtivarDescanso(QWidget *parent = nullptr);

    int monitor() const { return m_monitor; }
    int monitorReal() const { return m_monitorReal; }
    void setMonitor(int number) {
        m_monitor = number;
        m_monitorReal = number - 1;
    }
    const QString &descanso() const { return m_descanso; }
    void setDescanso(const QString &type);

    QPushButton *btnAtivarDescanso = nullptr;
    // Any key typed here brings the main window to the front (unless shortcuts are off).
    std::function<void()> keyHook;

signals:
    void activateRequested();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    int m_monitor = -1;
    int m_monitorReal = -2;
    QString m_descanso;
};

// An activation entry's window: placed at the top centre of its monitor's screen.
class TActivationWindow : public IActivationWindow {
public:
    TActivationWindow(TAtivarObj &entry, std::function<QScreen *(int monitorReal)> screenHook,
                      std::function<void()> keyHook);
    ~TActivationWindow() override;
    void showWindow() override;
    void hideWindow() override;
    void closeWindow() override;
    bool isShown() const override;
    TfrmAtivarDescanso *form() const { return m_form; }

private:
    QPointer<TfrmAtivarDescanso> m_form;
    std::function<QScreen *(int)> m_screenHook;
};
