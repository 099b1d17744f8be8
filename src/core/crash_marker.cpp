#include "core/crash_marker.h"

#include "core/ini_file.h"

#include <QDir>
#include <QFile>

namespace {
const QString kSection = QStringLiteral("Crash");
const QString kFirst = QStringLiteral("First");
const QString kCrashed = QStringLiteral("Crashed");
} // namespace

TCrashMarker::TCrashMarker(const QString &settingsFolder)
    : m_fileName(QDir(settingsFolder).filePath(QStringLiteral("Crash.ini"))) {}

bool TCrashMarker::exists() const {
    return QFile::exists(m_fileName);
}

TCrashMarker::TStartState TCrashMarker::markStart() {
    TStartState state;
    state.existed = exists();
    TIniFile ini(m_fileName);
    if (!state.existed) {
        ini.writeBool(kSection, kFirst, true);
    } else {
        // Only a run that marked itself running and never cleared the mark crashed: a file that
        // holds no "Crashed" key (empty, damaged) tells nothing of the last run.
        state.crashed =
            ini.valueExists(kSection, kCrashed) && ini.readBool(kSection, kCrashed, false);
        ini.writeBool(kSection, kFirst, false);
    }
    ini.writeBool(kSection, kCrashed, true);
    state.written = ini.updateFile();
    return state;
}

bool TCrashMarker::markOrderlyEnd() {
    TIniFile ini(m_fileName);
    ini.writeBool(kSection, kCrashed, false);
    return ini.updateFile();
}
