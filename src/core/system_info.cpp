/*
 * Turns the text and values an ISystemInfoSource gives into the display fields of TSystemFacts.
 * parseCpuInfo reads the processor listing into a TCpuInfo. cpuFamily, cpuManufacturer, cpu64Bit
 * and nominalMHz then derive names, width and speed from it, using the x86 vendor table and the
 * ARM implementer table. readSystemFacts fills every field and puts kSysInfoUnknown wherever a
 * value is empty or has no counterpart.
 */
#include "core/system_info.h"

#include "core/util_format.h"

#include <QRegularExpression>

#include <cmath>

namespace {

// id is matched exactly, blanks included. family is null where the vendor has no family name, and
// cpuFamily then answers "Desconhecida".
struct TVendor {
    const char *id;
    const char *family;
    const char *maker;
};
// x86 vendor identification strings (CPUID leaf 0) and what they stand for.
const TVendor kVendors[] = {
    {"GenuineIntel", "Intel", "Intel Corporation"},
    {"AuthenticAMD", "AMD", "Advanced Micro Devices"},
    {"AMDisbetter!", "AMD", "Advanced Micro Devices"},
    {"CyrixInstead", "Cyrix", "Cyrix Corporation"},
    {"GenuineTMx86", "Crusoe", "Transmeta Corporation"},
    {"TransmetaCPU", "Crusoe", "Transmeta Corporation"},
    {"CentaurHauls", nullptr, "Centaur Technology"},
    {"HygonGenuine", nullptr, "Hygon"},
    {"  Shanghai  ", nullptr, "Zhaoxin"},
    {"Geode by NSC", nullptr, "National Semiconductor"},
    {"NexGenDriven", nullptr, "NexGen"},
    {"RiseRiseRise", nullptr, "Rise Technology"},
    {"SiS SiS SiS ", nullptr, "SiS"},
    {"UMC UMC UMC ", nullptr, "UMC"},
    {"VIA VIA VIA ", nullptr, "VIA Technologies"},
};

// ARM "CPU implementer" codes.
struct TImplementer {
    int code;
    const char *maker;
};
const TImplementer kImplementers[] = {
    {0x41, "ARM"},     {0x42, "Broadcom"},      {0x43, "Cavium"},   {0x48, "HiSilicon"},
    {0x4e, "NVIDIA"},  {0x50, "Applied Micro"}, {0x51, "Qualcomm"}, {0x53, "Samsung"},
    {0x56, "Marvell"}, {0x61, "Apple"},         {0x69, "Intel"},    {0xc0, "Ampere"},
};

// A linear search with an exact, case-sensitive match. Returns null for an unlisted or empty id.
const TVendor *findVendor(const QString &id) {
    for (const TVendor &vendor : kVendors)
        if (id == QLatin1String(vendor.id))
            return &vendor;
    return nullptr;
}

QString orUnknown(const QString &text) {
    return text.trimmed().isEmpty() ? kSysInfoUnknown : text.trimmed();
}

// One os-release value: quotes removed and backslash escapes resolved.
QString osReleaseValue(QString value) {
    // Matching quotes of either kind are removed only when both ends carry the same one.
    value = value.trimmed();
    if (value.size() >= 2 &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash is dropped and the next character kept as it is, so "a \"b\"" becomes a "b".
        // A backslash at the very end is kept.
        if (value.at(i) == QLatin1Char('\\') && i + 1 < value.size())
            ++i;
        text += value.at(i);
    }
    return text;
}

} // namespace

TCpuInfo parseCpuInfo(const QString &text) {
    TCpuInfo cpu;
    QString hardware;
    const QStringList lines = text.split(QLatin1Char('\n'));
    bool seenEntry = false;
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // On a line without a colon, reading stops only at a blank line that follows an entry with
        // a vendor id. Text without vendor_id is read past blank lines, but each field keeps its
        // first value, so later processors do not overwrite it.
        if (colon < 0) {
            // A blank line ends an entry; only the first processor is described.
            if (line.trimmed().isEmpty() && seenEntry && !cpu.vendorId.isEmpty())
                break;
            continue;
        }
        const QString key = line.left(colon).trimmed().toLower();
        const QString value = line.mid(colon + 1).trimmed();
        seenEntry = true;
        // On some ARM kernels "Processor" holds the model text, while elsewhere "processor" is an
        // index such as 0. A leading digit tells the two apart.
        const bool armName = key == QLatin1String("processor") && !value.isEmpty() &&
                             !value.at(0).isDigit(); // "Processor : ARMv7 ...", not "0"
        if (key == QLatin1String("vendor_id") && cpu.vendorId.isEmpty()) {
            // Written as "vendor_id\t: GenuineIntel"; some identifiers have blanks of their own.
            QString raw = line.mid(colon + 1);
            raw.remove(QLatin1Char('\r'));
            if (raw.startsWith(QLatin1Char(' ')))
                raw.remove(0, 1);
            cpu.vendorId = findVendor(raw) ? raw : raw.trimmed();
        } else if ((key == QLatin1String("model name") || key == QLatin1String("cpu model") ||
                    armName) &&
                   cpu.modelName.isEmpty())
            cpu.modelName = value;
        else if (key == QLatin1String("hardware") && hardware.isEmpty())
            hardware = value;
        else if (key == QLatin1String("cpu implementer") && cpu.implementer.isEmpty())
            cpu.implementer = value;
        else if ((key == QLatin1String("flags") || key == QLatin1String("features")) &&
                 cpu.flags.isEmpty())
            cpu.flags = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        else if (key == QLatin1String("cpu mhz") && !cpu.mhz) {
            bool ok = false;
            const double mhz = value.toDouble(&ok);
            if (ok && mhz > 0)
                cpu.mhz = mhz;
        }
    }
    // Without a model name, the "Hardware" line stands in.
    if (cpu.modelName.isEmpty())
        cpu.modelName = hardware;
    return cpu;
}

QString cpuFamily(const TCpuInfo &cpu) {
    const TVendor *vendor = findVendor(cpu.vendorId);
    return vendor && vendor->family ? QString::fromLatin1(vendor->family)
                                    : QStringLiteral("Desconhecida");
}

QString cpuManufacturer(const TCpuInfo &cpu) {
    if (const TVendor *vendor = findVendor(cpu.vendorId))
        return QString::fromLatin1(vendor->maker);
    bool ok = false;
    // Base 0 accepts the "0x41" form, which gives 65 and so "ARM".
    const int code = cpu.implementer.toInt(&ok, 0);
    if (ok)
        for (const TImplementer &implementer : kImplementers)
            if (implementer.code == code)
                return QString::fromLatin1(implementer.maker);
    return kSysInfoUnknown;
}

bool cpu64Bit(const TCpuInfo &cpu, const QString &machineType) {
    // "lm" (long mode) is the x86 processor's own word, whatever kernel runs on it.
    if (cpu.flags.contains(QLatin1String("lm")))
        return true;
    // Otherwise the machine type decides, e.g. "x86_64" or "aarch64". "s390x" does not end in 64,
    // so it is listed on its own.
    return machineType.endsWith(QLatin1String("64")) || machineType == QLatin1String("s390x");
}

std::optional<qint64> nominalMHz(const TCpuInfo &cpu, std::optional<qint64> baseKHz,
                                 std::optional<qint64> maxKHz) {
    // Tried in order: base frequency, the rating in the model name, maximum frequency, then the
    // cpuinfo speed. Kilohertz are rounded to the nearest megahertz: 2899500 kHz gives 2900.
    if (baseKHz && *baseKHz > 0)
        return (*baseKHz + 500) / 1000;
    static const QRegularExpression rating(
        QStringLiteral("@\\s*([0-9]+(?:\\.[0-9]+)?)\\s*([GM])Hz"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = rating.match(cpu.modelName);
    if (match.hasMatch()) {
        const double value = match.captured(1).toDouble();
        const bool giga = match.captured(2).compare(QLatin1String("G"), Qt::CaseInsensitive) == 0;
        // Example: "@ 3.40GHz" gives 3400, and "@ 800MHz" gives 800.
        return std::llround(giga ? value * 1000 : value);
    }
    if (maxKHz && *maxKHz > 0)
        return (*maxKHz + 500) / 1000;
    if (cpu.mhz)
        return std::llround(*cpu.mhz);
    return std::nullopt;
}

QString osPrettyName(const QString &osRelease) {
    const QStringList lines = osRelease.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1String("PRETTY_NAME="))) {
            // The prefix "PRETTY_NAME=" is 12 characters long. An empty value keeps the search
            // going, and finding none answers "Linux".
            const QString value = osReleaseValue(trimmed.mid(12));
            if (!value.isEmpty())
                return value;
        }
    }
    return QStringLiteral("Linux");
}

TSystemFacts readSystemFacts(const ISystemInfoSource &source) {
    TSystemFacts facts;
    const TCpuInfo cpu = parseCpuInfo(source.cpuInfo());
    facts.PCType = cpuFamily(cpu);
    facts.PCName = orUnknown(cpu.modelName);
    facts.Manufacturer = cpuManufacturer(cpu);
    facts.Bits =
        cpu64Bit(cpu, source.machineType()) ? QStringLiteral("64 bits") : QStringLiteral("32 bits");
    const std::optional<qint64> mhz =
        nominalMHz(cpu, source.cpuFreqKHz(QStringLiteral("base_frequency")),
                   source.cpuFreqKHz(QStringLiteral("cpuinfo_max_freq")));
    // The frequency is written in megahertz, or as unknown when every source failed.
    facts.Frequencia = mhz ? formatThousands(true, *mhz) : kSysInfoUnknown;
    facts.VendorString = orUnknown(cpu.vendorId);

    facts.IDUser = orUnknown(source.userName());
    // Workgroups, registered owners and companies, and computer comments are Windows things.
    facts.IDWorkG = kSysInfoUnknown;
    facts.IDOwner = kSysInfoUnknown;
    facts.IDDomain = orUnknown(source.hostName());
    facts.IDComment = kSysInfoUnknown;
    facts.IDCompany = kSysInfoUnknown;
    const std::optional<qint64> uptime = source.uptimeSeconds();
    // Missing or zero uptime shows as unknown rather than as a zero duration.
    facts.TimeRun = uptime && *uptime > 0 ? durationText(*uptime) : kSysInfoUnknown;

    facts.BDE = QStringLiteral("Versão do BDE ") + kSysInfoUnknown;
    facts.ADO = QStringLiteral("Versão do ADO ") + kSysInfoUnknown;
    facts.DirectX = QStringLiteral("Versão do DirectX ") + kSysInfoUnknown;
    facts.InternetExplorer = QStringLiteral("Versão do IE ") + kSysInfoUnknown;
    facts.OpenGL = QStringLiteral("Versão do OpenGL ") + orUnknown(source.openGlVersion());

    const QString osRelease = source.osRelease();
    // An empty os-release gives unknown rather than the "Linux" fallback that osPrettyName would
    // return.
    facts.WinName = osRelease.trimmed().isEmpty() ? kSysInfoUnknown : osPrettyName(osRelease);
    facts.WinType = kSysInfoUnknown;

    // Each index from 0 to kSysFolderCount - 1 is cast to TSysFolder, so Folders follows that
    // numeric order.
    for (int i = 0; i < kSysFolderCount; ++i)
        facts.Folders << source.folder(static_cast<TSysFolder>(i));
    return facts;
}
