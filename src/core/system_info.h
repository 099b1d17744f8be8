#pragma once

// Facts about the computer for the information page: the processor, who and where, versions, the
// operating system and the special folders. The operating system is read through
// ISystemInfoSource; the texts shown are made here.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// What a fact reads when the system cannot supply it (or it has no meaning here).
inline const QString kSysInfoUnknown = QStringLiteral("Desconhecido");

// The special folders, in the order the folder list shows them.
enum TSysFolder {
    sfCurrent, // the process's working folder
    sfWindows,
    sfFonts,
    sfProgramFiles,
    sfCommonFiles,
    sfSystem,
    sfDesktop,
    sfTemp,
    sfPersonal,
    sfFavorites,
    sfDesktopDirectory,
    sfProfile,
    sfCommonAppData,
    sfCommonDesktopDirectory,
    sfCommonFavorites,
    sfAppData,
    sfPrintHood,
    sfTemplates,
    sfPrograms,
    sfStartup,
    sfRecent,
    sfSendTo,
    sfStartMenu,
    sfNetHood,
    sfCommonStartMenu,
    sfCommonPrograms,
    sfCommonStartup,
    sfInternetCache,
    sfCookies,
    sfHistory,
    kSysFolderCount
};

// Raw reads of the operating system. Empty texts (and no value) mean "not available".
class ISystemInfoSource {
public:
    virtual ~ISystemInfoSource() = default;
    // The processor table in the form of /proc/cpuinfo ("key<tab>: value", blank line between
    // processors).
    virtual QString cpuInfo() const = 0;
    // A cpufreq value of the first processor in kHz ("base_frequency", "cpuinfo_max_freq").
    virtual std::optional<qint64> cpuFreqKHz(const QString &name) const = 0;
    // The machine type the kernel reports ("x86_64", "aarch64", "i686").
    virtual QString machineType() const = 0;
    virtual QString userName() const = 0;
    virtual QString hostName() const = 0;
    virtual std::optional<qint64> uptimeSeconds() const = 0;
    // The text of os-release ("KEY=value" lines).
    virtual QString osRelease() const = 0;
    virtual QString openGlVersion() const = 0;
    // The folder's path; empty when the system has no such folder.
    virtual QString folder(TSysFolder folder) const = 0;
};

// This machine's source. root prefixes /proc, /sys and /etc (tests give a folder of their own);
// openGLVersion answers the OpenGL question, which needs a GUI (none: unknown).
std::unique_ptr<ISystemInfoSource> makeSystemInfoSource(std::function<QString()> openGLVersion = {},
                                                        const QString &root = QStringLiteral("/"));

// The processor as /proc/cpuinfo describes its first entry.
struct TCpuInfo {
    QString vendorId;    // "GenuineIntel", "AuthenticAMD"; empty on most non-x86 processors
    QString modelName;   // "model name", or "Processor"/"cpu model"/"Hardware" elsewhere
    QString implementer; // ARM "CPU implementer" ("0x41")
    QStringList flags;
    std::optional<double> mhz; // "cpu MHz": the current clock, not the nominal one
};
TCpuInfo parseCpuInfo(const QString &text);

// "Intel", "AMD", "Cyrix", "Crusoe" or "Desconhecida".
QString cpuFamily(const TCpuInfo &cpu);
// The maker's name; "Desconhecido" when neither the vendor nor the implementer is known.
QString cpuManufacturer(const TCpuInfo &cpu);
bool cpu64Bit(const TCpuInfo &cpu, const QString &machineType);
// The nominal clock in MHz: cpufreq's base frequency, the rating in the model name
// ("@ 2.40GHz"), cpufreq's maximum, then the current clock.
std::optional<qint64> nominalMHz(const TCpuInfo &cpu, std::optional<qint64> baseKHz,
                                 std::optional<qint64> maxKHz);
// PRETTY_NAME of an os-release text; "Linux" when the file has none, as os-release says.
QString osPrettyName(const QString &osRelease);

// Every text of the page, one per label, and the folder paths (kSysFolderCount of them, empty
// for a folder the system does not have).
struct TSystemFacts {
    QString PCType, PCName, Manufacturer, Bits, Frequencia, VendorString;
    QString IDUser, IDWorkG, IDOwner, IDDomain, IDComment, IDCompany, TimeRun;
    QString BDE, ADO, DirectX, InternetExplorer, OpenGL;
    QString WinName, WinType;
    QStringList Folders;
};
TSystemFacts readSystemFacts(const ISystemInfoSource &source);
