#pragma once

#include "process/kill_group_countdown.h"

#include <QDialog>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;
class TKillGroupMan;

// The groups a Ctrl+Shift drop found: with one, a countdown ends it after "TimeToKillG" seconds;
// with more, the user checks which to end. Shown modally; concluido() says whether groups ended.
class TfrmGroupFinded : public QDialog {
    Q_OBJECT
public:
    TfrmGroupFinded(TKillGroupMan &man, int timeToKillG, QWidget *parent = nullptr);

    // p_Groups: one unchecked entry per name; the countdown runs with exactly one.
    void setGroups(const QStringList &names);
    const QStringList &groups() const { return m_countdown.groups(); }
    bool concluido() const { return m_countdown.concluido(); }
    bool cancelar() const { return m_countdown.cancelar(); }
    TGroupCountdown &countdown() { return m_countdown; }

    // One second of the countdown (the timer's tick).
    void tmrCountTimer();
    void fecharEMatarClick();
    void cancelarClick();

    QListWidget *m_groupList = nullptr;
    QLabel *m_timeLabel = nullptr;
    QPushButton *m_fecharEMatarButton = nullptr;
    QPushButton *m_cancelarButton = nullptr;
    QTimer *m_countTimer = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    TGroupCountdown m_countdown;
};
