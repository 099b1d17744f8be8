#pragma once

#include "core/alert.h"

#include <QStringList>

namespace norva::test {

// The alerts shown while it lives, in order.
class AlertCatcher {
public:
    AlertCatcher() {
        setAlertSink([this](const QString &mess, TAlertTypes) { m_alerts << mess; });
    }
    ~AlertCatcher() { setAlertSink({}); }
    AlertCatcher(const AlertCatcher &) = delete;
    AlertCatcher &operator=(const AlertCatcher &) = delete;
    const QStringList &alerts() const { return m_alerts; }

private:
    QStringList m_alerts;
};

} // namespace norva::test
