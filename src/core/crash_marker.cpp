#include "core/crash_marker.h"

#include "core/ini_file.h"

#include <QDir>
#include <QFile>

namespace {
const QString kSection = QStringLiteral("Crash");
const QString kFirst = QStringLiteral("First");
const QString kCrashed = QStringLiteral("Crashed");
} // namespace

TCrashMarker::TCrashMarker(const QString &aSettingsFolder)
    : FFileName(QDir(aSettingsFolder).filePath(QStringLiteral("Crash.ini"))) {}

bool TCrashMarker::Exists() const { return QFile::exists(FFileName); }

TCrashMarker::TStartState TCrashMarker::MarkStart() {
    TStartState state;
    state.existed = Exists();
    TIniFile ini(FFileName);
    if (!state.existed) {
        ini.WriteBool(kSection, kFirst, true);
    } else {
        ini.WriteBool(kSection, kFirst, false);
        state.crashed = ini.ReadBool(kSection, kCrashed, true) &&
                        !ini.ReadBool(kSection, kFirst, false);
    }
    ini.WriteBool(kSection, kCrashed, true);
    state.written = ini.UpdateFile();
    return state;
}

bool TCrashMarker::MarkOrderlyEnd() {
    TIniFile ini(FFileName);
    ini.WriteBool(kSection, kCrashed, false);
    return ini.UpdateFile();
}
