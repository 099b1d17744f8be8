#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <functional>

// Whole seconds since the last keyboard or mouse input of the session; negative when the system
// cannot say.
using TIdleTimeSource = std::function<qint64()>;

using TDoOnIdleEvent = std::function<void()>;
using TDoOnIdleReturn = std::function<void()>;
using TDoOnTimeLimit = std::function<void()>;
using TDoOnTimeToDo = std::function<void(const QString &)>;

// The idle state shared by every detector: set when one notices the user idle, cleared when one
// sees the user back.
bool GlobalIdleState();
void SetGlobalIdleState(bool aIdle);

// The user-idle detector. The caller keeps an idle counter in whole seconds and asks isIdle once
// per tick; the detector raises its events as the user goes idle and comes back.
class TIdleObj {
public:
    explicit TIdleObj(TIdleTimeSource aSource = {}, const QLocale &aLocale = QLocale());

    // Idle time as "hh:mm:ss" (hours not limited to 23); "00:00:00" when the system cannot say.
    QString GetIdleTime();
    // The same in whole seconds; 0 when the system cannot say.
    qint64 IdleSeconds() const;

    // One check. aTempo is the caller's idle counter, aTimeTODO the counter text at which
    // p_DoOnTimeToDo fires, aTimeLimit the counter value from which p_DoOnTimeLimit fires and
    // aElapsed the counter's time in seconds. Returns aTempo, or -1 while the program starts up.
    qint64 isIdle(qint64 aTempo, const QString &aTimeTODO, qint64 aTimeLimit, qint64 aElapsed);

    bool p_Idle() const { return FEstado; }
    bool p_IdleDone() const { return FIdleDone; }
    bool p_BackDone() const { return FBackDone; }
    const QDateTime &p_IdleStart() const { return FIdleStart; }
    const QDateTime &p_IdleReturn() const { return FIdleReturn; }
    bool p_IdleShowBack() const { return FIdleShowBack; }
    void setIdleShowBack(bool aShow) { FIdleShowBack = aShow; }
    const QString &p_TimeIdle() const { return FTimeIdle; }

    TDoOnIdleEvent p_DoOnIdle;
    TDoOnIdleReturn p_DoOnBack;
    TDoOnTimeLimit p_DoOnTimeLimit;
    TDoOnTimeToDo p_DoOnTimeToDo;
    // True while the program starts up (or closes): checks then do nothing and answer -1.
    std::function<bool()> p_IsStarting;

private:
    TIdleTimeSource FSource;
    QLocale FLocale;
    QDateTime FIdleStart;
    QDateTime FIdleReturn;
    QString FTimeIdle;
    bool FIdleDone = false;
    bool FBackDone = true;
    bool FIdleShowBack = true;
    bool FEstado = false;
    qint64 FLastIdle = -1; // the idle seconds read by the previous check
};
