/*
 * Routes every alert to one replaceable sink; with none set, the alert is logged and, while
 * collecting, queued up to kMaxWaiting to be handed over in order by stopCollectingAlerts.
 */
#include "core/alert.h"

#include "core/log.h"

#include <QList>
#include <QPair>

#include <utility>

namespace {
TAlertSink &currentSink() {
    static TAlertSink sink;
    return sink;
}

struct TWaiting {
    bool collecting = false;
    QList<QPair<QString, TAlertTypes>> alerts;
};
TWaiting &waiting() {
    static TWaiting waiting;
    return waiting;
}
// A few are enough to tell the user what went wrong.
constexpr qsizetype kMaxWaiting = 20;
} // namespace

void setAlertSink(TAlertSink sink) {
    currentSink() = std::move(sink);
}

void showAlert(const QString &mess, TAlertTypes tipo) {
    if (currentSink()) {
        currentSink()(mess, tipo);
        return;
    }
    addLog(QStringLiteral("Alerta: ") + mess);
    // Past twenty queued alerts, the rest are only logged.
    if (waiting().collecting && waiting().alerts.size() < kMaxWaiting)
        waiting().alerts.append({mess, tipo});
}

void startCollectingAlerts() {
    waiting().collecting = true;
    waiting().alerts.clear();
}

void stopCollectingAlerts() {
    waiting().collecting = false;
    // The queue is emptied first; if there is still no sink, the queued alerts are dropped, having
    // already been logged.
    const auto alerts = std::exchange(waiting().alerts, {});
    if (currentSink())
        for (const auto &alert : alerts)
            currentSink()(alert.first, alert.second);
}
