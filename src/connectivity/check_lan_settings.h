#pragma once

#include <QString>

// "CheckLan.ini", section "CheckCom": how often the network and the internet are checked (in
// minutes, 1 to 15), whether the internet is checked on its own, and the address checked. No
// address is chosen for the user: without one the system's own state answers.
struct TCheckLanSettings {
    static constexpr int kMinMinutes = 1;
    static constexpr int kMaxMinutes = 15;

    int internetMinutes = 1;
    int lanMinutes = 1;
    bool autoCheck = true;
    QString url;

    static QString fileName(const QString &settingsFolder);
    // A missing file, or a key missing or out of kind, gives its default; minutes are clamped.
    static TCheckLanSettings load(const QString &settingsFolder);
    // Written atomically; false when the file could not be written (it is then left as it was).
    bool save(const QString &settingsFolder) const;
};
