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

void SetAlertSink(TAlertSink aSink) { Sink() = std::move(aSink); }

void ShowAlert(const QString &aMess, TAlertTypes aTipo) {
    if (Sink()) {
        Sink()(aMess, aTipo);
        return;
    }
    AddLog(QStringLiteral("Alerta: ") + aMess);
    if (Waiting().collecting && Waiting().alerts.size() < kMaxWaiting)
        Waiting().alerts.append({aMess, aTipo});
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
