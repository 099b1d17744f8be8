#pragma once

#include <QElapsedTimer>
#include <QString>

#include <vector>

// Where the start-up spends its time. With NORVA_STARTUP_PROFILE=1 in the environment each step
// of the start-up, from main to the first paint of the main window, is timed and the list goes to
// stderr; without it a mark is one test of a flag.
class TStartupProfile {
public:
    struct TStep {
        QString name;
        double ms = 0;
    };

    // The program's recorder, on when NORVA_STARTUP_PROFILE is set to anything but "" or "0".
    static TStartupProfile &instance();
    static bool wantedByEnvironment();

    explicit TStartupProfile(bool on);

    bool isOn() const { return m_on; }
    // Ends the step called name: the time since the previous mark (or the start) is its own, so
    // the steps add up to the total.
    void mark(const char *name) {
        if (m_on)
            record(name);
    }
    // The last mark; then the list is written to stderr, once.
    void finish(const char *name);

    const std::vector<TStep> &steps() const { return m_steps; }
    double totalMs() const { return m_totalMs; }
    // One line per step, "startup-profile: <name> <ms> ms", then "startup-profile: total <ms> ms";
    // empty when off.
    QString report() const;

private:
    void record(const char *name);

    bool m_on = false;
    bool m_reported = false;
    QElapsedTimer m_clock;
    qint64 m_lastNs = 0;
    double m_totalMs = 0;
    std::vector<TStep> m_steps;
};
