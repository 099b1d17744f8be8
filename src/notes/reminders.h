#pragma once

#include "core/alert.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <functional>

class TNoteStore;

// Raises the reminders of the notes: one timer to the next due note, at most a minute away, so
// that a suspend, a change of the clock or a note written by another program is seen within a
// minute. A reminder missed while the program was closed is raised once, late, at the next start.
class TLembreteMan : public QObject {
    Q_OBJECT
public:
    using TClock = std::function<QDateTime()>;
    using TSink = std::function<void(const QString &mess, TAlertTypes tipo)>;

    static constexpr qint64 kOnTimeSeconds = 60;
    static constexpr int kMaxWaitMs = 60000;
    static constexpr int kMaxAlerts = 5;

    TLembreteMan(TNoteStore *store, TClock clock, TSink sink, QObject *parent = nullptr);

    void start();
    void stop();
    bool isRunning() const { return m_running; }
    // Raises what is due now and sets the timer to the next one. The number raised.
    int check();
    // The timer's current wait, for tests.
    int pendingWaitMs() const { return m_timer.isActive() ? m_timer.interval() : -1; }

signals:
    void fired(int count);

private:
    void arm();

    TNoteStore *m_store;
    TClock m_clock;
    TSink m_sink;
    QTimer m_timer;
    bool m_running = false;
};
