#pragma once

#include "core/alert.h"

#include <QStringList>

namespace norva::test {

// The alerts shown while it lives, in order.
class AlertCatcher {
public:
    AlertCatcher() {
        SetAlertSink([this](const QString &aMess, TAlertTypes) { FAlerts << aMess; });
    }
    ~AlertCatcher() { SetAlertSink({}); }
    AlertCatcher(const AlertCatcher &) = delete;
    AlertCatcher &operator=(const AlertCatcher &) = delete;
    const QStringList &alerts() const { return FAlerts; }

private:
    QStringList FAlerts;
};

} // namespace norva::test
