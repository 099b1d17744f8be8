/*
 * Reads and writes TCheckLanSettings in "CheckLan.ini" through TIniFile, section "CheckCom", keys
 * "Internet", "Lan", "Auto" and "URL". Minutes are stored as real numbers and read back rounded
 * and clamped to kMinMinutes..kMaxMinutes.
 */
#include "connectivity/check_lan_settings.h"

#include "core/ini_file.h"

#include <QDir>

#include <algorithm>
#include <cmath>

namespace {
const QString kSection = QStringLiteral("CheckCom");

// A stored count of minutes: a real number as the file keeps it, anything else the default;
// 0 or too many would make a timer fire without pause or never.
int minutes(const TIniFile &ini, const QString &key) {
    // A non-finite value falls back to kMinMinutes; lround rounds half away from zero, so 2.5
    // gives 3, 0.4 gives 0 and is clamped to 1, and 40 is clamped to 15.
    const double value = ini.readFloat(kSection, key, TCheckLanSettings::kMinMinutes);
    if (!std::isfinite(value))
        return TCheckLanSettings::kMinMinutes;
    return std::clamp(static_cast<int>(std::lround(value)), TCheckLanSettings::kMinMinutes,
                      TCheckLanSettings::kMaxMinutes);
}
} // namespace

QString TCheckLanSettings::fileName(const QString &settingsFolder) {
    // Separators become '/', and one is added only when missing; an empty folder gives the bare
    // name "CheckLan.ini".
    QString folder = QDir::fromNativeSeparators(settingsFolder);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("CheckLan.ini");
}

TCheckLanSettings TCheckLanSettings::load(const QString &settingsFolder) {
    const TIniFile ini(fileName(settingsFolder));
    TCheckLanSettings s;
    s.internetMinutes = minutes(ini, QStringLiteral("Internet"));
    s.lanMinutes = minutes(ini, QStringLiteral("Lan"));
    s.autoCheck = ini.readBool(kSection, QStringLiteral("Auto"), true);
    // Trimmed so that blanks around an address do not count as a different address in aceitar.
    s.url = ini.readString(kSection, QStringLiteral("URL"), QString()).trimmed();
    return s;
}

bool TCheckLanSettings::save(const QString &settingsFolder) const {
    TIniFile ini(fileName(settingsFolder));
    ini.writeFloat(kSection, QStringLiteral("Internet"), internetMinutes);
    ini.writeFloat(kSection, QStringLiteral("Lan"), lanMinutes);
    ini.writeBool(kSection, QStringLiteral("Auto"), autoCheck);
    ini.writeString(kSection, QStringLiteral("URL"), url);
    // What save reports is updateFile's result.
    return ini.updateFile();
}
