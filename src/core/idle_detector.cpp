#include "core/idle_detector.h"

#include "core/util_format.h"

#include <atomic>

namespace {
std::atomic<bool> gIdleState{false};
} // namespace

bool GlobalIdleState() {
    return gIdleState.load();
}

void SetGlobalIdleState(bool idle) {
    gIdleState.store(idle);
}

TIdleObj::TIdleObj(TIdleTimeSource source, const QLocale &locale)
    : m_source(std::move(source)), m_locale(locale), m_idleStart(QDateTime::currentDateTime()),
      m_idleReturn(m_idleStart) {}

qint64 TIdleObj::IdleSeconds() const {
    const qint64 seconds = m_source ? m_source() : -1;
    return seconds < 0 ? 0 : seconds;
}

QString TIdleObj::GetIdleTime() {
    const qint64 seconds = IdleSeconds();
    m_timeIdle = QStringLiteral("%1:%2:%3")
                    .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                    .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
                    .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return m_timeIdle;
}

qint64 TIdleObj::isIdle(qint64 tempo, const QString &timeTODO, qint64 timeLimit,
                        qint64 elapsed) {
    if (isStartingHook && isStartingHook())
        return -1;

    const QString counterText = SecondsToHMS(tempo, m_locale);
    if (GlobalIdleState() && timeTODO == counterText && doOnTimeToDoHook)
        doOnTimeToDoHook(counterText);
    if (GlobalIdleState() && tempo >= timeLimit && doOnTimeLimitHook)
        doOnTimeLimitHook();

    GetIdleTime();
    const qint64 idle = IdleSeconds();
    // A drop means input came since the last check, even if 0 was never read in between.
    const bool dropped = m_lastIdle >= 0 && idle < m_lastIdle;
    m_lastIdle = idle;

    if (elapsed >= idle || GlobalIdleState()) {
        if (idle == 0 || dropped)
            SetGlobalIdleState(false);
    } else {
        if (doOnIdleHook)
            doOnIdleHook();
        m_idleDone = true;
        SetGlobalIdleState(true);
        m_estado = true;
        m_backDone = false;
    }

    if (!GlobalIdleState() && !m_backDone) {
        if (doOnBackHook)
            doOnBackHook();
        m_backDone = true;
        m_idleDone = false;
        m_estado = false;
    }
    return tempo;
}
