#include "core/idle_detector.h"

#include "core/util_format.h"

#include <atomic>

namespace {
std::atomic<bool> gIdleState{false};
} // namespace

bool GlobalIdleState() {
    return gIdleState.load();
}

void SetGlobalIdleState(bool aIdle) {
    gIdleState.store(aIdle);
}

TIdleObj::TIdleObj(TIdleTimeSource aSource, const QLocale &aLocale)
    : FSource(std::move(aSource)), FLocale(aLocale), FIdleStart(QDateTime::currentDateTime()),
      FIdleReturn(FIdleStart) {}

qint64 TIdleObj::IdleSeconds() const {
    const qint64 seconds = FSource ? FSource() : -1;
    return seconds < 0 ? 0 : seconds;
}

QString TIdleObj::GetIdleTime() {
    const qint64 seconds = IdleSeconds();
    FTimeIdle = QStringLiteral("%1:%2:%3")
                    .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                    .arg(seconds % 3600 / 60, 2, 10, QLatin1Char('0'))
                    .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    return FTimeIdle;
}

qint64 TIdleObj::isIdle(qint64 aTempo, const QString &aTimeTODO, qint64 aTimeLimit,
                        qint64 aElapsed) {
    if (p_IsStarting && p_IsStarting())
        return -1;

    const QString counterText = SecondsToHMS(aTempo, FLocale);
    if (GlobalIdleState() && aTimeTODO == counterText && p_DoOnTimeToDo)
        p_DoOnTimeToDo(counterText);
    if (GlobalIdleState() && aTempo >= aTimeLimit && p_DoOnTimeLimit)
        p_DoOnTimeLimit();

    GetIdleTime();
    const qint64 idle = IdleSeconds();
    // A drop means input came since the last check, even if 0 was never read in between.
    const bool dropped = FLastIdle >= 0 && idle < FLastIdle;
    FLastIdle = idle;

    if (aElapsed >= idle || GlobalIdleState()) {
        if (idle == 0 || dropped)
            SetGlobalIdleState(false);
    } else {
        if (p_DoOnIdle)
            p_DoOnIdle();
        FIdleDone = true;
        SetGlobalIdleState(true);
        FEstado = true;
        FBackDone = false;
    }

    if (!GlobalIdleState() && !FBackDone) {
        if (p_DoOnBack)
            p_DoOnBack();
        FBackDone = true;
        FIdleDone = false;
        FEstado = false;
    }
    return aTempo;
}
