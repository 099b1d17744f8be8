// The information page's facts: processors described by their /proc/cpuinfo, os-release texts,
// the facts Linux does not have, and this machine's reads on a folder laid out like its root.

#include "core/system_info.h"

#include "support/fake_system_info_source.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <map>

namespace {

using norva::test::FakeSystemInfoSource;
using norva::test::writeFile;

// Each case fills a fake source with cpuinfo text, a machine string and cpufreq values, then
// checks six facts. The cases fix the order for the frequency. For Intel, base_frequency comes
// first: 2100000 gives "2.100,0" over the name's 2.00GHz. Next is the "@ 1.60GHz" rating in the
// model name, which wins over a 3400000 maximum and over cpu MHz. For AMD, the maximum clock comes
// before cpu MHz, and 2096.024 gives "2.096,0". With none of these it is "Desconhecido". The type
// placeholder is spelled "Desconhecida", unlike the other facts.
TEST(SystemInfo, ProcessorFacts) {
    struct Case {
        const char *name;
        QString cpuInfoText;
        QString machine;
        // Keys are file names in a processor's cpufreq folder, and the values are in kHz as those
        // files hold them, so 3600000 shows as "3.600,0".
        std::map<QString, qint64> cpuFreq;
        // vendor is the first block's vendor_id with blanks trimmed, so the second processor's
        // "Other" and the spaces around "Shanghai" drop out. bits reads 64 with the lm flag, even
        // under an i686 kernel, or on aarch64. Otherwise it reads 32, which includes the case
        // where nothing is readable.
        QString type, model, maker, bits, mhz, vendor;
    } cases[] = {
        {"Intel: the rating in the name beats the maximum clock",
         "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i5-8250U CPU "
         "@ "
         "1.60GHz\ncpu MHz\t\t: 3400.123\nflags\t\t: fpu lm sse\n\nprocessor\t: 1\nvendor_id\t: "
         "Other\n",
         "x86_64",
         {{"cpuinfo_max_freq", 3400000}},
         "Intel",
         "Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz",
         "Intel Corporation",
         "64 bits",
         "1.600,0",
         "GenuineIntel"},
        {"Intel: cpufreq's base frequency first",
         "vendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.00GHz\nflags\t: lm\n",
         "x86_64",
         {{"base_frequency", 2100000}, {"cpuinfo_max_freq", 3900000}},
         "Intel",
         "Intel(R) Xeon(R) CPU @ 2.00GHz",
         "Intel Corporation",
         "64 bits",
         "2.100,0",
         "GenuineIntel"},
        {"AMD: the maximum clock, then the current one",
         "vendor_id\t: AuthenticAMD\nmodel name\t: AMD Ryzen 7 3700X 8-Core Processor\n"
         "cpu MHz\t\t: 2200.000\nflags\t: fpu lm\n",
         "x86_64",
         {{"cpuinfo_max_freq", 3600000}},
         "AMD",
         "AMD Ryzen 7 3700X 8-Core Processor",
         "Advanced Micro Devices",
         "64 bits",
         "3.600,0",
         "AuthenticAMD"},
        {"AMD in a virtual machine: only the current clock",
         "vendor_id\t: AuthenticAMD\nmodel name\t: AMD EPYC\ncpu MHz\t\t: 2096.024\nflags\t: lm\n",
         "x86_64",
         {},
         "AMD",
         "AMD EPYC",
         "Advanced Micro Devices",
         "64 bits",
         "2.096,0",
         "AuthenticAMD"},
        {"a 64-bit processor under a 32-bit kernel",
         "vendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Atom(TM) CPU N450 @ 1.66GHz\n"
         "flags\t: fpu lm\n",
         "i686",
         {},
         "Intel",
         "Intel(R) Atom(TM) CPU N450 @ 1.66GHz",
         "Intel Corporation",
         "64 bits",
         "1.660,0",
         "GenuineIntel"},
        {"Transmeta",
         "vendor_id\t: GenuineTMx86\nmodel name\t: Transmeta(tm) Crusoe(tm) TM5800\n"
         "cpu MHz\t\t: 933.000\nflags\t: fpu tsc\n",
         "i686",
         {},
         "Crusoe",
         "Transmeta(tm) Crusoe(tm) TM5800",
         "Transmeta Corporation",
         "32 bits",
         "933,0",
         "GenuineTMx86"},
        {"Cyrix",
         "vendor_id\t: CyrixInstead\nmodel name\t: 6x86MX 2.5x Core/Bus Clock\n",
         "i586",
         {},
         "Cyrix",
         "6x86MX 2.5x Core/Bus Clock",
         "Cyrix Corporation",
         "32 bits",
         "Desconhecido",
         "CyrixInstead"},
        {"a vendor known by name only, blanks in its identifier",
         "vendor_id\t:   Shanghai  \nmodel name\t: ZHAOXIN KaiXian KX-6640MA@2.2+GHz\nflags\t: "
         "lm\n",
         "x86_64",
         {{"cpuinfo_max_freq", 2200000}},
         "Desconhecida",
         "ZHAOXIN KaiXian KX-6640MA@2.2+GHz",
         "Zhaoxin",
         "64 bits",
         "2.200,0",
         "Shanghai"},
        {"64-bit ARM: implementer code, no vendor string",
         "processor\t: 0\nBogoMIPS\t: 108.00\nFeatures\t: fp asimd\nCPU implementer\t: 0x41\n"
         "CPU part\t: 0xd08\n",
         "aarch64",
         {{"cpuinfo_max_freq", 1800000}},
         "Desconhecida",
         "Desconhecido",
         "ARM",
         "64 bits",
         "1.800,0",
         "Desconhecido"},
        {"32-bit ARM: the name on the old \"Processor\" line",
         "Processor\t: ARMv7 Processor rev 4 (v7l)\nprocessor\t: 0\nFeatures\t: half thumb\n\n"
         "Hardware\t: BCM2835\n",
         "armv7l",
         {},
         "Desconhecida",
         "ARMv7 Processor rev 4 (v7l)",
         "Desconhecido",
         "32 bits",
         "Desconhecido",
         "Desconhecido"},
        {"nothing readable",
         "",
         "",
         {},
         "Desconhecida",
         "Desconhecido",
         "Desconhecido",
         "32 bits",
         "Desconhecido",
         "Desconhecido"},
    };
    // A new fake for each case keeps one case's text or cpufreq values from reaching the next, and
    // the case name tags each failure.
    for (const Case &c : cases) {
        FakeSystemInfoSource source;
        source.cpuInfoText = c.cpuInfoText;
        source.machine = c.machine;
        source.cpuFreq = c.cpuFreq;
        const TSystemFacts facts = readSystemFacts(source);
        EXPECT_EQ(facts.PCType, c.type) << c.name;
        EXPECT_EQ(facts.PCName, c.model) << c.name;
        EXPECT_EQ(facts.Manufacturer, c.maker) << c.name;
        EXPECT_EQ(facts.Bits, c.bits) << c.name;
        EXPECT_EQ(facts.Frequencia, c.mhz) << c.name;
        EXPECT_EQ(facts.VendorString, c.vendor) << c.name;
    }
}

// The name is PRETTY_NAME, with its double or single quotes removed and backslash escapes
// resolved, and a commented line is skipped. An empty or missing PRETTY_NAME gives "Linux" even
// when NAME is set, and empty text gives "Desconhecido".
TEST(SystemInfo, OperatingSystemName) {
    struct Case {
        QString osReleaseText, name;
    } cases[] = {
        {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n",
         "Debian GNU/Linux 12 (bookworm)"},
        {"PRETTY_NAME='Fedora Linux 39 (Workstation Edition)'\n",
         "Fedora Linux 39 (Workstation Edition)"},
        {"PRETTY_NAME=Alpine\\ Linux\n", "Alpine Linux"},
        {"PRETTY_NAME=\"Say \\\"hi\\\" \\$HOME\"\n", "Say \"hi\" $HOME"},
        {"# PRETTY_NAME=\"commented\"\nPRETTY_NAME=\n", "Linux"},
        {"NAME=\"Some Linux\"\nID=some\n", "Linux"},
        {"", "Desconhecido"},
    };
    for (const Case &c : cases) {
        FakeSystemInfoSource source;
        source.osReleaseText = c.osReleaseText;
        EXPECT_EQ(readSystemFacts(source).WinName, c.name) << c.osReleaseText.toStdString();
    }
}

// Facts the source can give are passed through, with uptime written in the same words durationText
// uses. The Windows-only facts and the versions keep their placeholder.
TEST(SystemInfo, IdentityVersionsAndFolders) {
    FakeSystemInfoSource source;
    source.user = QStringLiteral("ana");
    source.host = QStringLiteral("estacao-7");
    source.uptime = 90061; // 1 day, 1 hour, 1 minute, 1 second
    source.openGL = QStringLiteral("4.5 (Core Profile) Mesa 22.3.6");
    source.folders[sfCurrent] = QStringLiteral("/home/ana/projeto");
    source.folders[sfProfile] = QStringLiteral("/home/ana");
    TSystemFacts facts = readSystemFacts(source);
    EXPECT_EQ(facts.IDUser, "ana");
    EXPECT_EQ(facts.IDDomain, "estacao-7");
    EXPECT_EQ(facts.TimeRun, "1dia(s) 1h 1m 1s");
    for (const QString &windowsOnly :
         {facts.IDWorkG, facts.IDOwner, facts.IDComment, facts.IDCompany, facts.WinType})
        EXPECT_EQ(windowsOnly, "Desconhecido");
    // Each version fact is a fixed "Versão do X " prefix followed by the value or the placeholder,
    // and only OpenGL takes a value from the source here.
    EXPECT_EQ(facts.BDE, "Versão do BDE Desconhecido");
    EXPECT_EQ(facts.ADO, "Versão do ADO Desconhecido");
    EXPECT_EQ(facts.DirectX, "Versão do DirectX Desconhecido");
    EXPECT_EQ(facts.InternetExplorer, "Versão do IE Desconhecido");
    EXPECT_EQ(facts.OpenGL, "Versão do OpenGL 4.5 (Core Profile) Mesa 22.3.6");
    // Folders holds one entry per slot up to kSysFolderCount, indexed by the sf constants.
    // Asserting the size first keeps the at() calls below in range, and slots the source leaves
    // unset stay empty.
    ASSERT_EQ(facts.Folders.size(), kSysFolderCount);
    EXPECT_EQ(facts.Folders.at(sfCurrent), "/home/ana/projeto");
    EXPECT_EQ(facts.Folders.at(sfProfile), "/home/ana");
    EXPECT_TRUE(facts.Folders.at(sfWindows).isEmpty());

    // A system that cannot tell: every fact says so rather than staying blank.
    facts = readSystemFacts(FakeSystemInfoSource());
    for (const QString &unknown : {facts.IDUser, facts.IDDomain, facts.TimeRun})
        EXPECT_EQ(unknown, "Desconhecido");
    EXPECT_EQ(facts.OpenGL, "Versão do OpenGL Desconhecido");
}

// The real source reads a scratch folder laid out like /, so cpuinfo, cpufreq, uptime and
// os-release come from files this test writes. makeSystemInfoSource takes the OpenGL version as a
// callback and the root as its second argument.
TEST(SystemInfo, ReadsTheMachinesFiles) {
    const QString root = norva::test::newTestDir(QStringLiteral("sysroot"));
    ASSERT_TRUE(writeFile(root + "/proc/cpuinfo",
                          "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) "
                          "Core(TM) i7-1185G7 @ 3.00GHz\nflags\t\t: fpu lm\n"));
    // base_frequency is looked up in cpu0's cpufreq folder, and 3000000 kHz gives "3.000,0".
    ASSERT_TRUE(
        writeFile(root + "/sys/devices/system/cpu/cpu0/cpufreq/base_frequency", "3000000\n"));
    // Only the first number counts: 3725.42 shows as 3725 seconds, which is 3600 + 120 + 5, hence
    // "1h 2m 5s".
    ASSERT_TRUE(writeFile(root + "/proc/uptime", "3725.42 7000.10\n"));
    // No /etc/os-release: the one under /usr/lib is the fallback os-release names.
    ASSERT_TRUE(writeFile(root + "/usr/lib/os-release", "PRETTY_NAME=\"Arch Linux\"\n"));

    auto source = makeSystemInfoSource([] { return QStringLiteral("3.3 Mesa"); }, root);
    const TSystemFacts facts = readSystemFacts(*source);
    EXPECT_EQ(facts.PCType, "Intel");
    EXPECT_EQ(facts.Frequencia, "3.000,0");
    EXPECT_EQ(facts.TimeRun, "1h 2m 5s");
    EXPECT_EQ(facts.WinName, "Arch Linux");
    EXPECT_EQ(facts.OpenGL, "Versão do OpenGL 3.3 Mesa");
    // No file under the root holds a user name, so the test only checks that a real value, not the
    // placeholder, was found.
    EXPECT_FALSE(facts.IDUser.isEmpty());
    EXPECT_NE(facts.IDUser, "Desconhecido");

    // os-release is read at each call: /etc/os-release, written after the source was made, is seen
    // and takes the place of the /usr/lib copy.
    ASSERT_TRUE(writeFile(root + "/etc/os-release", "PRETTY_NAME=\"Debian GNU/Linux 12\"\n"));
    EXPECT_EQ(source->osRelease(), "PRETTY_NAME=\"Debian GNU/Linux 12\"\n");
    // The folders of this test's own home, not the user's.
    EXPECT_EQ(source->folder(sfCurrent), QDir::currentPath());
    EXPECT_EQ(source->folder(sfProfile), QDir::homePath());
    EXPECT_EQ(source->folder(sfPersonal),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
    // sfRecent has no folder here and comes back empty.
    EXPECT_TRUE(source->folder(sfRecent).isEmpty());
    // With an empty callback the OpenGL version comes back as an empty string.
    EXPECT_TRUE(makeSystemInfoSource({}, root)->openGlVersion().isEmpty());
}

} // namespace
