#pragma once

#include <QString>

// The crash marker "Crash.ini" (section "Crash", keys "First" and "Crashed"): "Crashed" is 1 for
// the whole of a run and 0 only after an orderly shutdown, so finding 1 at start-up means the
// previous run did not end in order.
class TCrashMarker {
public:
    explicit TCrashMarker(const QString &settingsFolder);

    QString fileName() const { return m_fileName; }
    bool exists() const;

    // What start-up found. When the file is missing it is created with First=1; otherwise First
    // becomes 0 and the previous run crashed when it holds Crashed and that reads 1. In both cases
    // Crashed is then set to 1. False in p_Written when the file could not be written.
    struct TStartState {
        bool existed = false;
        bool crashed = false;
        bool written = false;
    };
    TStartState markStart();

    // Crashed=0, at the end of an orderly shutdown.
    bool markOrderlyEnd();

private:
    QString m_fileName;
};
