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
bool globalIdleState();
void setGlobalIdleState(bool idle);

// The user-idle detector. The caller keeps an idle counter in whole seconds and asks isIdle once
// per tick; the detector raises its events as the user goes idle and comes back.
class TIdleObj {
public:
    explicit TIdleObj(TIdleTimeSource source = {}, const QLocale &locale = QLocale());

    // Idle time as "hh:mm:ss" (hours not limited to 23); "00:00:00" when the system cannot say.
    QString getIdleTime();
    // The same in whole seconds; 0 when the system cannot say.
    qint64 idleSeconds() const;

    // One check. tempo is the caller's idle counter, timeTODO the counter text at which
    // doOnTimeToDoHook fires, timeLimit the counter value from which doOnTimeLimitHook fires and
    // elapsed the counter's time in seconds. Returns tempo, or -1 while the program starts up.
    qint64 isIdle(qint64 tempo, const QString &timeTODO, qint64 timeLimit, qint64 elapsed);

    bool idle() const { return m_estado; }
    bool idleDone() const { return m_idleDone; }
    bool backDone() const { return m_backDone; }
    const QDateTime &idleStart() const { return m_idleStart; }
    const QDateTime &idleReturn() const { return m_idleReturn; }
    bool idleShowBack() const { return m_idleShowBack; }
    void setIdleShowBack(bool show) { m_idleShowBack = show; }
    const QString &timeIdle() const { return m_timeIdle; }

    TDoOnIdleEvent doOnIdleHook;
    TDoOnIdleReturn doOnBackHook;
    TDoOnTimeLimit doOnTimeLimitHook;
    TDoOnTimeToDo doOnTimeToDoHook;
    // True while the program starts up (or closes): checks then do nothing and answer -1.
    std::function<bool()> isStartingHook;

private:
    TIdleTimeSource m_source;
    QLocale m_locale;
    QDateTime m_idleStart;
    QDateTime m_idleReturn;
    QString m_timeIdle;
    bool m_idleDone = false;
    bool m_backDone = true;
    bool m_idleShowBack = true;
    bool m_estado = false;
    qint64 m_lastIdle = -1; // the idle seconds read by the previous check
};
