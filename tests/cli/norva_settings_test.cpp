/*
 * Exercises the norva-settings command-line tool end to end by starting it as a child process and
 * checking its exit code and standard output. A single helper runs the executable under a pinned
 * locale with a thirty-second limit, and can take a hook that runs in the child before the tool
 * starts. The full-disk test uses that hook to lower the file size limit. The tests cover
 * rendering, reading and writing keys, help and version, failed writes, inputs that cannot be
 * read, and the report of skipped keys. Exit code 0 means success, 1 a failed operation or a
 * missing key, and 2 a refused command or value.
 */
#include "core/settings_document.h"
#include "support/small_disk.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <functional>
#include <sys/resource.h>

#include <gtest/gtest.h>

using namespace norva::test;

namespace {

// code stays -1 when the tool did not finish in time or ended abnormally, so any test expecting 0,
// 1 or 2 fails in that case.
struct ToolRun {
    int code = -1;
    QByteArray out;
};

// inChild is handed to QProcess::setChildProcessModifier, so it runs in the forked child before
// the tool's image is executed, and its limits apply only to the tool.
ToolRun run(const QStringList &args, std::function<void()> inChild = {}) {
    QProcess p;
    if (inChild)
        p.setChildProcessModifier(inChild);
    // The child reads the locale from the environment: pin the same one as the tests.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "pt_BR.UTF-8");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NORVA_SETTINGS_EXE), args);
    // On timeout the default ToolRun comes back, with code -1 and no output.
    if (!p.waitForFinished(30000))
        return {};
    // A crash or a death by signal is reported as -1, never as the child's exit code.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

TEST(NorvaSettings, RenderGetSetCheck) {
    const QString golden = testDataDir() + "/AppPrinc.iniEx";
    const ToolRun rendered = run({"render", golden});
    EXPECT_EQ(rendered.code, 0);
    EXPECT_EQ(rendered.out, readFile(golden));

    EXPECT_EQ(run({"get", golden, "progset", "SETTINGS", "intervalo"}).out, "25\n");
    EXPECT_EQ(run({"get", golden, "ProgSet", "Settings", "Nada"}).code, 1);
    EXPECT_EQ(run({"get", golden, "Nada", "Settings", "Ativo"}).code, 1);
    EXPECT_EQ(run({"check", golden}).code, 0);

    // The file does not exist yet: the first set creates it. "None" and "H" are passed as the
    // header argument.
    const QString file = newTestDir("cli") + "/Novo.iniEx";
    EXPECT_EQ(run({"set", file, "Sec", "None", "Nome", "String", "Título \"x\""}).code, 0);
    EXPECT_EQ(run({"set", file, "Sec", "H", "Taxa", "Float", "2.5"}).code, 0);
    // A value that does not parse as Integer, and an unknown type name, both give 2 and leave the
    // stored Taxa unchanged, as the get below shows.
    EXPECT_EQ(run({"set", file, "Sec", "H", "Taxa", "Integer", "abc"}).code, 2);
    EXPECT_EQ(run({"set", file, "Sec", "H", "Taxa", "Tipo", "1"}).code, 2);
    // Quotes and accented characters come back unchanged.
    EXPECT_EQ(run({"get", file, "Sec", "None", "Nome"}).out, "Título \"x\"\n");
    // 2.5 was given with a dot but reads back as "2,5", because the child runs under the pt_BR
    // locale pinned in run().
    EXPECT_EQ(run({"get", file, "Sec", "H", "Taxa"}).out, "2,5\n");
    // A file that does not exist renders as an empty Manager document with CRLF line ends, while a
    // file that exists but cannot be parsed fails (see DocumentsThatCannotBeReadAreLeftUnchanged).
    EXPECT_EQ(run({"render", "/nonexistent/x.iniEx"}).out,
              "\r\n<Manager Norva Tools Desc=\"\">\r\n</Manager>\r\n");
    EXPECT_EQ(run({"bogus"}).code, 2);
}

// Help and version go to standard output with success, as scripts and manual-page tools expect;
// a wrong use still says the usage on stderr and fails.
TEST(NorvaSettings, HelpAndVersion) {
    const ToolRun help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.contains("norva-settings render FILE"));
    // The short flag must print exactly what --help prints.
    EXPECT_EQ(run({"-h"}).out, help.out);
    const ToolRun version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "norva-settings " NORVA_VERSION "\n");
    // An extra argument after --help turns it into a wrong use: exit 2 and nothing on standard
    // output.
    const ToolRun wrong = run({"--help", "x"});
    EXPECT_EQ(wrong.code, 2);
    EXPECT_TRUE(wrong.out.isEmpty());
}

// A document of a few hundred bytes (below any write buffer) with the value "antes".
QByteArray smallDocument() {
    return "\r\n<Manager Norva Tools Desc=\"d\">\r\n<Section Nome=\"S\">\r\n"
           "    <Key Nome=\"k\" Tipo=\"String\">\r\n      antes\r\n    </key>\r\n"
           "</Section>\r\n</Manager>\r\n";
}

// The 3000-character value makes the rewritten document far larger than the original, so the write
// must run out of room.
TEST(NorvaSettings, SetOnAFullDiskFailsAndKeepsTheFile) {
    const QString value(3000, u'v'); // the new document outgrows what is free
    TSmallDisk disk(200);
    if (disk.mounted()) {
        const QString file = disk.path() + "/Doc.iniEx";
        ASSERT_TRUE(writeFile(file, smallDocument()));
        // fill() takes the remaining space with the file "enchimento", which is why that name is
        // expected in the listing below.
        ASSERT_TRUE(disk.fill());
        EXPECT_EQ(run({"set", file, "S", "None", "k", "String", value}).code, 1);
        EXPECT_EQ(readFile(file), smallDocument());
        // Hidden files are listed too, so any temporary file left behind by a failed write would
        // show up here.
        EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList({"Doc.iniEx", "enchimento"}));
    } else {
        // Without tmpfs, the reason is recorded instead of failing, and the test goes on to the
        // size-limit path.
        RecordProperty("tmpfs", ("not mounted: " + disk.why()).toStdString());
    }
    // The same through a file size limit, where no file system can be mounted.
    const QString folder = newTestDir("limite");
    const QString file = folder + "/Doc.iniEx";
    ASSERT_TRUE(writeFile(file, smallDocument()));
    // SIGXFSZ is ignored so that going past the limit makes the write fail with an error instead
    // of killing the tool; run() would report a death by signal as -1, not 1. The soft limit of
    // 2048 bytes sits above the small document but below the one with 3000 characters.
    const ToolRun limited = run({"set", file, "S", "None", "k", "String", value}, [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{2048, RLIM_INFINITY};
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(limited.code, 1);
    EXPECT_EQ(readFile(file), smallDocument());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"Doc.iniEx"}));
}

// Two unreadable cases: bytes that do not parse as a document, and a folder standing where the
// file should be. set, check and render must each exit with 1.
TEST(NorvaSettings, DocumentsThatCannotBeReadAreLeftUnchanged) {
    const QString folder = newTestDir("ruins");
    const QString damaged = folder + "/Lixo.iniEx";
    ASSERT_TRUE(writeFile(damaged, QByteArray("\x01\x02 nada aqui\xff", 14)));
    const QString unreadable = folder + "/Pasta.iniEx";
    ASSERT_TRUE(QDir().mkpath(unreadable));
    for (const QString &file : {damaged, unreadable}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_EQ(run({"set", file, "S", "None", "k", "String", "x"}).code, 1);
        EXPECT_EQ(run({"check", file}).code, 1);
        EXPECT_EQ(run({"render", file}).code, 1);
    }
    EXPECT_EQ(readFile(damaged), QByteArray("\x01\x02 nada aqui\xff", 14));
    EXPECT_TRUE(QFileInfo(unreadable).isDir());
    // Hidden entries are listed so that a file renamed aside, or a backup copy, would fail the
    // comparison.
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList({"Lixo.iniEx", "Pasta.iniEx"}))
        << "a tool that only looks moves nothing aside";
}

TEST(NorvaSettings, CheckListsSkippedKeys) {
    const QString file = newTestDir("check") + "/Ruim.iniEx";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("\r\n<Manager Norva Tools Desc=\"d\">\r\n<Section Nome=\"S\">\r\n"
            "    <Key Nome=\"n\" Tipo=\"Integer\">\r\n      doze\r\n    </key>\r\n"
            "    <Key Nome=\"ok\" Tipo=\"Integer\">\r\n      12\r\n    </key>\r\n"
            "</Section>\r\n</Manager>\r\n");
    f.close();
    const ToolRun r = run({"check", file});
    EXPECT_EQ(r.code, 1);
    // trimmed() drops the final newline, so split yields exactly one element per printed line.
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("line 4: section \"S\" header \"None\" key \"n\""))
        << lines[0].toStdString();
}

} // namespace
