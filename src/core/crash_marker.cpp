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

bool TCrashMarker::Exists() const { return QFile::exists(m_fileName); }

TCrashMarker::TStartState TCrashMarker::MarkStart() {
    TStartState state;
    state.existed = Exists();
    TIniFile ini(m_fileName);
    if (!state.existed) {
        ini.WriteBool(kSection, kFirst, true);
    } else {
        // Only a run that marked itself running and never cleared the mark crashed: a file that
        // holds no "Crashed" key (empty, damaged) tells nothing of the last run.
        state.crashed = ini.ValueExists(kSection, kCrashed) &&
                        ini.ReadBool(kSection, kCrashed, false);
        ini.WriteBool(kSection, kFirst, false);
    }
    ini.WriteBool(kSection, kCrashed, true);
    state.written = ini.UpdateFile();
    return state;
}

bool TCrashMarker::MarkOrderlyEnd() {
    TIniFile ini(m_fileName);
    ini.WriteBool(kSection, kCrashed, false);
    return ini.UpdateFile();
}
