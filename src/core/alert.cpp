#include "core/alert.h"

#include "core/log.h"

namespace {
TAlertSink &Sink() {
    static TAlertSink sink;
    return sink;
}
} // namespace

void SetAlertSink(TAlertSink aSink) { Sink() = std::move(aSink); }

void ShowAlert(const QString &aMess, TAlertTypes aTipo) {
    if (Sink())
        Sink()(aMess, aTipo);
    else
        AddLog(QStringLiteral("Alerta: ") + aMess);
}
