// The information page's reads on Linux: /proc, cpufreq in /sys, os-release, the password
// database and the XDG folders.

#include "core/system_info.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace {

// Small text files of the kernel report a size of 0, so they are read to their end.
QString readText(const QString &path) {
    // Any open failure yields empty text, which the interface reads as "not available".
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The first folder of type that is not the user's own (the machine-wide one).
QString systemLocation(QStandardPaths::StandardLocation type) {
    // Example: with the user's path first and two system paths after it, the first system path is
    // returned. If every listed path equals the user's own, the result is empty.
    const QString own = QStandardPaths::writableLocation(type);
    const QStringList all = QStandardPaths::standardLocations(type);
    for (const QString &path : all)
        if (path != own)
            return path;
    return {};
}

// An empty base stays empty, so a missing folder never turns into a bare relative "autostart".
QString sub(const QString &folder, const QString &name) {
    return folder.isEmpty() ? QString() : QDir(folder).filePath(name);
}

class TLinuxSystemInfoSource : public ISystemInfoSource {
public:
    TLinuxSystemInfoSource(std::function<QString()> openGLVersion, const QString &root)
        : m_openGLVersion(std::move(openGLVersion)), m_root(root) {}

    QString cpuInfo() const override { return readText(path(QStringLiteral("proc/cpuinfo"))); }

    // A missing file, text that is not a number, or a value of 0 or below all give no value.
    std::optional<qint64> cpuFreqKHz(const QString &name) const override {
        bool ok = false;
        const qint64 value =
            readText(path(QStringLiteral("sys/devices/system/cpu/cpu0/cpufreq/") + name))
                .trimmed()
                .toLongLong(&ok);
        return ok && value > 0 ? std::optional<qint64>(value) : std::nullopt;
    }

    QString machineType() const override { return QSysInfo::currentCpuArchitecture(); }

    QString userName() const override {
        // The account of the process, whatever $USER says.
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        // sysconf returns -1 when the limit is unknown, so a fixed buffer is used instead.
        std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
        passwd entry{};
        passwd *found = nullptr;
        // getpwuid_r can succeed yet leave found null when the account has no entry; only then is
        // $USER used.
        if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
            return QString::fromLocal8Bit(found->pw_name);
        return qEnvironmentVariable("USER");
    }

    QString hostName() const override { return QSysInfo::machineHostName(); }

    std::optional<qint64> uptimeSeconds() const override {
        // "22847.77 11087.62": seconds up, then idle seconds.
        const QString text = readText(path(QStringLiteral("proc/uptime")));
        bool ok = false;
        // Only the first field is read, and the cast drops the fraction: 22847.77 becomes 22847.
        const double seconds = text.section(QLatin1Char(' '), 0, 0).toDouble(&ok);
        return ok ? std::optional<qint64>(static_cast<qint64>(seconds)) : std::nullopt;
    }

    QString osRelease() const override {
        const QString text = readText(path(QStringLiteral("etc/os-release")));
        // /etc/os-release wins, and the /usr/lib copy is read only when the first is missing or
        // empty.
        return text.isEmpty() ? readText(path(QStringLiteral("usr/lib/os-release"))) : text;
    }

    QString openGlVersion() const override {
        // With no callback given the answer is empty, which readers treat as unknown.
        return m_openGLVersion ? m_openGLVersion() : QString();
    }

    QString folder(TSysFolder folder) const override {
        using SP = QStandardPaths;
        // Each enumerator has its own case and there is no default, so a folder added to
        // TSysFolder needs a decision here.
        switch (folder) {
        case sfCurrent:
            // These two come from QDir rather than QStandardPaths: the process's working folder
            // and the temporary folder.
            return QDir::currentPath();
        case sfFonts:
            return SP::writableLocation(SP::FontsLocation);
        case sfDesktop:
        // Both desktop entries answer with the same user folder.
        case sfDesktopDirectory:
            return SP::writableLocation(SP::DesktopLocation);
        case sfTemp:
            return QDir::tempPath();
        case sfPersonal:
            return SP::writableLocation(SP::DocumentsLocation);
        case sfProfile:
            return SP::writableLocation(SP::HomeLocation);
        case sfCommonAppData:
            return systemLocation(SP::GenericDataLocation);
        case sfAppData:
            return SP::writableLocation(SP::GenericDataLocation);
        case sfTemplates:
            return SP::writableLocation(SP::TemplatesLocation);
        case sfPrograms:
        case sfStartMenu:
            return SP::writableLocation(SP::ApplicationsLocation);
        case sfStartup:
            // XDG autostart: the session starts what is listed here.
            return sub(SP::writableLocation(SP::GenericConfigLocation),
                       QStringLiteral("autostart"));
        case sfCommonStartMenu:
        case sfCommonPrograms:
            return systemLocation(SP::ApplicationsLocation);
        case sfCommonStartup:
            return sub(systemLocation(SP::GenericConfigLocation), QStringLiteral("autostart"));
        case sfInternetCache:
            return SP::writableLocation(SP::GenericCacheLocation);
        // Windows' own folders, program files, shell links and browser stores have no
        // counterpart here.
        case sfWindows:
        case sfProgramFiles:
        case sfCommonFiles:
        case sfSystem:
        case sfFavorites:
        case sfCommonDesktopDirectory:
        case sfCommonFavorites:
        case sfPrintHood:
        case sfRecent:
        case sfSendTo:
        case sfNetHood:
        case sfCookies:
        case sfHistory:
        case kSysFolderCount:
            break;
        }
        return {};
    }

private:
    // Example: root "/" and "proc/cpuinfo" give "/proc/cpuinfo", and a test root "/tmp/x" gives
    // "/tmp/x/proc/cpuinfo".
    QString path(const QString &relative) const { return QDir(m_root).filePath(relative); }

    std::function<QString()> m_openGLVersion;
    QString m_root;
};

} // namespace

std::unique_ptr<ISystemInfoSource> makeSystemInfoSource(std::function<QString()> openGLVersion,
                                                        const QString &root) {
    // The only way callers get a source, so the concrete class stays inside this file.
    return std::make_unique<TLinuxSystemInfoSource>(std::move(openGLVersion), root);
}
