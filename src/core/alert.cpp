#include "core/alert.h"

#include "core/log.h"

#include <QList>
#include <QPair>

#include <utility>

namespace {
TAlertSink &Sink() {
    static TAlertSink sink;
    return sink;
}

struct TWaiting {
    bool collecting = false;
    QList<QPair<QString, TAlertTypes>> alerts;
};
TWaiting &Waiting() {
    static TWaiting waiting;
    return waiting;
}
// A few are enough to tell the user what went wrong.
constexpr qsizetype kMaxWaiting = 20;
} // namespace

void SetAlertSink(TAlertSink sink) { Sink() = std::move(sink); }

void ShowAlert(const QString &mess, TAlertTypes tipo) {
    if (Sink()) {
        Sink()(mess, tipo);
        return;
    }
    AddLog(QStringLiteral("Alerta: ") + mess);
    if (Waiting().collecting && Waiting().alerts.size() < kMaxWaiting)
        Waiting().alerts.append({mess, tipo});
}

void StartCollectingAlerts() {
    Waiting().collecting = true;
    Waiting().alerts.clear();
}

void StopCollectingAlerts() {
    Waiting().collecting = false;
    const auto alerts = std::exchange(Waiting().alerts, {});
    if (Sink())
        for (const auto &alert : alerts)
            Sink()(alert.first, alert.second);
}
