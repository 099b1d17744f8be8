/*
 * Keeps one atomic idle flag shared by every detector. Each TIdleObj reads whole idle seconds from
 * its injected source and formats them. On every isIdle tick it compares them with the caller's
 * elapsed counter and turns the shared flag on or off. It fires the idle hook on the way in and
 * the back hook once on the way out.
 */
#include "core/idle_detector.h"

#include "core/util_format.h"

#include <atomic>

namespace {
std::atomic<bool> gIdleState{false};
} // namespace

bool globalIdleState() {
    return gIdleState.load();
}

void setGlobalIdleState(bool idle) {
    gIdleState.store(idle);
}

TIdleObj::TIdleObj(TIdleTimeSource source, const QLocale &locale)
    : m_source(std::move(source)), m_locale(locale), m_idleStart(QDateTime::currentDateTime()),
      m_idleReturn(m_idleStart) {}

qint64 TIdleObj::idleSeconds() const {
    // A missing source or a negative answer both count as 0 idle seconds.
    const qint64 seconds = m_source ? m_source() : -1;
    return seconds < 0 ? 0 : seconds;
}

QString TIdleObj::getIdleTime() {
    const qint64 seconds = idleSeconds();
    // Hours are not wrapped at 24; for example, 90061 seconds gives "25:01:01".
    m_timeIdle = QStringLiteral("%1:%2:%3")
                     .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                     .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
                     .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return m_timeIdle;
}

qint64 TIdleObj::isIdle(qint64 tempo, const QString &timeTODO, qint64 timeLimit, qint64 elapsed) {
    if (isStartingHook && isStartingHook())
        return -1;

    const QString counterText = secondsToHms(tempo, m_locale);
    if (globalIdleState() && timeTODO == counterText && doOnTimeToDoHook)
        doOnTimeToDoHook(counterText);
    if (globalIdleState() && tempo >= timeLimit && doOnTimeLimitHook)
        doOnTimeLimitHook();

    getIdleTime();
    const qint64 idle = idleSeconds();
    // A drop means input came since the last check, even if 0 was never read in between.
    const bool dropped = m_lastIdle >= 0 && idle < m_lastIdle;
    m_lastIdle = idle;

    // The detector goes idle only when the input idle time passes elapsed while nobody is idle
    // yet. For example, elapsed 300 with idle 301 goes idle; a next reading of 5 is a drop and
    // clears the flag.
    if (elapsed >= idle || globalIdleState()) {
        if (idle == 0 || dropped)
            setGlobalIdleState(false);
    } else {
        if (doOnIdleHook)
            doOnIdleHook();
        m_idleDone = true;
        setGlobalIdleState(true);
        m_estado = true;
        m_backDone = false;
    }

    // m_backDone starts true, so no back event comes before a first idle. Afterwards the hook runs
    // once per return, even when another detector cleared the shared flag.
    if (!globalIdleState() && !m_backDone) {
        if (doOnBackHook)
            doOnBackHook();
        m_backDone = true;
        m_idleDone = false;
        m_estado = false;
    }
    return tempo;
}
