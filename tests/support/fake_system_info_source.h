/*
 * Supplies ISystemInfoSource answers straight from public fields that the test sets; each override
 * returns its field unchanged or looks it up.
 */
#pragma once

#include "core/system_info.h"

#include <map>
#include <optional>

namespace norva::test {

// A machine's facts as the test sets them: an x86_64 machine that knows nothing else until then.
class FakeSystemInfoSource : public ISystemInfoSource {
public:
    // Only machine has a default ("x86_64"); the other texts start empty.
    QString cpuInfoText, machine = QStringLiteral("x86_64"), user, host, osReleaseText, openGL;
    std::map<QString, qint64> cpuFreq;
    std::optional<qint64> uptime;
    // Starts with kSysFolderCount empty entries. folder() uses value(), so an index outside the
    // list gives an empty string.
    QStringList folders = QStringList(kSysFolderCount, QString());

    QString cpuInfo() const override { return cpuInfoText; }
    // An unknown name gives nullopt.
    std::optional<qint64> cpuFreqKHz(const QString &name) const override {
        const auto found = cpuFreq.find(name);
        return found == cpuFreq.end() ? std::nullopt : std::optional<qint64>(found->second);
    }
    QString machineType() const override { return machine; }
    QString userName() const override { return user; }
    QString hostName() const override { return host; }
    std::optional<qint64> uptimeSeconds() const override { return uptime; }
    QString osRelease() const override { return osReleaseText; }
    QString openGlVersion() const override { return openGL; }
    QString folder(TSysFolder folder) const override { return folders.value(folder); }
};

} // namespace norva::test
