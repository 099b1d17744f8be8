/*
 * Drives the reminders from one single-shot timer. start() sets the running flag and calls
 * check(), which asks the store what is due at the clock's now, sends each item to the log and the
 * sink, and has the store mark them fired. arm() then sets the timer to the next due note, never
 * more than kMaxWaitMs away. The timer's timeout calls check() again, so the cycle repeats until
 * stop() clears the flag and stops the timer.
 */
#include "notes/reminders.h"

#include "core/log.h"
#include "notes/note_store.h"

#include <algorithm>

TLembreteMan::TLembreteMan(TNoteStore *store, TClock clock, TSink sink, QObject *parent)
    : QObject(parent), m_store(store), m_clock(std::move(clock)), m_sink(std::move(sink)) {
    // A null clock or sink is replaced by the wall clock and showAlert, so check() and arm() can
    // call both without testing them.
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
    if (!m_sink)
        m_sink = [](const QString &mess, TAlertTypes tipo) { showAlert(mess, tipo); };
    m_timer.setSingleShot(true);
    // Coarse timers may fire up to 5% late: a reminder a minute away would come 3 s late.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { check(); });
}

void TLembreteMan::start() {
    m_running = true;
    check();
}

void TLembreteMan::stop() {
    m_running = false;
    m_timer.stop();
}

int TLembreteMan::check() {
    if (!m_store)
        return 0;
    const QDateTime now = m_clock();
    const qint64 nowSecs = now.toSecsSinceEpoch();
    const QList<TNote> due = m_store->due(nowSecs);
    if (!due.isEmpty()) {
        int shown = 0;
        for (const TNote &note : due) {
            // Only the first kMaxAlerts notes get their own alert; the rest go into one summary
            // below. With 8 due and a limit of 5, there are five alerts, then "Mais 3 lembretes
            // atrasados".
            if (shown == kMaxAlerts)
                break;
            ++shown;
            // A due note with no next time is taken as due now, so it counts as on time.
            const qint64 when = note.proximo.value_or(nowSecs);
            QString text;
            TAlertTypes tipo;
            // Up to kOnTimeSeconds behind is on time. A note due at 10:00:00 and checked at
            // 10:00:45 is 45 s late, which is at most 60, so it is information. Checked at
            // 10:02:00 it is 120 s late, a warning that shows the due time in the store's zone.
            if (nowSecs - when <= kOnTimeSeconds) {
                text = QStringLiteral("Lembrete: ") + note.titulo;
                tipo = talInformation;
            } else {
                const QDateTime local = QDateTime::fromSecsSinceEpoch(when, m_store->zone());
                text = QStringLiteral("Lembrete atrasado: ") + note.titulo + QStringLiteral(" (") +
                       noteTimeText(local) + QStringLiteral(")");
                tipo = talWarning;
            }
            addLog(text);
            m_sink(text, tipo);
        }
        if (due.size() > kMaxAlerts) {
            const QString text = QStringLiteral("Mais %1 lembretes atrasados: veja a página Hoje")
                                     .arg(due.size() - kMaxAlerts);
            addLog(text);
            m_sink(text, talWarning);
        }
        // However many occurrences were missed, the note is due next after now.
        if (!m_store->markFired(due, now)) {
            // Still due: asked again in a minute, not in a loop.
            addLog(QStringLiteral("Lembretes - não gravados : ") + m_store->error());
            emit fired(int(due.size()));
            if (m_running)
                m_timer.start(kMaxWaitMs);
            return int(due.size());
        }
        emit fired(int(due.size()));
    }
    arm();
    return int(due.size());
}

void TLembreteMan::arm() {
    // When not running no timer is set, so a direct check() after stop() raises alerts but does
    // not restart the cycle.
    if (!m_running)
        return;
    qint64 waitMs = kMaxWaitMs;
    if (const std::optional<qint64> next = m_store->nextDue()) {
        const qint64 nowMs = m_clock().toMSecsSinceEpoch();
        // The wait is the gap to the next due second, clamped to 0..kMaxWaitMs. A note 90 s away
        // waits 60000 ms; one already past waits 0 ms and fires at once.
        waitMs = std::clamp<qint64>(*next * 1000 - nowMs, 0, kMaxWaitMs);
    }
    m_timer.start(int(waitMs));
}
