#pragma once

#include "core/system_info.h"

#include <map>
#include <optional>

namespace norva::test {

// A machine's facts as the test sets them: an x86_64 machine that knows nothing else until then.
class FakeSystemInfoSource : public ISystemInfoSource {
public:
    QString cpuInfo, machine = QStringLiteral("x86_64"), user, host, osRelease, openGL;
    std::map<QString, qint64> cpuFreq;
    std::optional<qint64> uptime;
    QStringList folders = QStringList(kSysFolderCount, QString());

    QString CpuInfo() const override { return cpuInfo; }
    std::optional<qint64> CpuFreqKHz(const QString &name) const override {
        const auto found = cpuFreq.find(name);
        return found == cpuFreq.end() ? std::nullopt : std::optional<qint64>(found->second);
    }
    QString MachineType() const override { return machine; }
    QString UserName() const override { return user; }
    QString HostName() const override { return host; }
    std::optional<qint64> UptimeSeconds() const override { return uptime; }
    QString OsRelease() const override { return osRelease; }
    QString OpenGLVersion() const override { return openGL; }
    QString Folder(TSysFolder folder) const override { return folders.value(folder); }
};

} // namespace norva::test
