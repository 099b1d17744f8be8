/*
 * Keeps one program-wide step timer, switched on from the environment the first time instance() is
 * called. Each mark adds the time since the previous mark as a new step. finish adds the last step
 * and writes the report to stderr once.
 */
#include "core/startup_profile.h"

#include <cstdio>

TStartupProfile &TStartupProfile::instance() {
    static TStartupProfile profile(wantedByEnvironment());
    return profile;
}

bool TStartupProfile::wantedByEnvironment() {
    const QByteArray value = qgetenv("NORVA_STARTUP_PROFILE");
    return !value.isEmpty() && value != "0";
}

TStartupProfile::TStartupProfile(bool on) : m_on(on) {
    if (m_on)
        m_clock.start();
}

void TStartupProfile::record(const char *name) {
    const qint64 now = m_clock.nsecsElapsed();
    // Example: marks at 2.5 ms and 7 ms give steps of 2.5 ms and 4.5 ms and a total of 7 ms.
    m_steps.push_back({QString::fromUtf8(name), double(now - m_lastNs) / 1e6});
    m_lastNs = now;
    m_totalMs = double(now) / 1e6;
}

void TStartupProfile::finish(const char *name) {
    // Returns at once when the profile is off or already reported, so later calls add no step and
    // print nothing.
    if (!m_on || m_reported)
        return;
    record(name);
    m_reported = true;
    std::fputs(report().toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

QString TStartupProfile::report() const {
    if (!m_on)
        return {};
    QString text;
    for (const TStep &step : m_steps)
        text +=
            QStringLiteral("startup-profile: %1 %2 ms\n").arg(step.name).arg(step.ms, 0, 'f', 2);
    text += QStringLiteral("startup-profile: total %1 ms\n").arg(m_totalMs, 0, 'f', 2);
    return text;
}
