/*
 * Runs the settings command-line tool as a child process and checks its exit code and standard
 * output for the render, get, set and check commands. run starts the executable named by
 * NORVA_SETTINGS_EXE with a pinned locale, waits for it and packs the result into a ToolRun, and
 * readAll gives a file's bytes for comparison. Across these tests, 0 means success, 1 a key that
 * is missing or skipped, and 2 bad input or an unknown command.
 */
#include "core/settings_document.h"
#include "support/test_env.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace norva::test;

namespace {

struct ToolRun {
    // Stays -1 when the process times out or does not exit normally, so such a run never passes a
    // check for 0, 1 or 2.
    int code = -1;
    QByteArray out;
};

ToolRun run(const QStringList &aArgs) {
    QProcess p;
    // The child reads the locale from the environment: pin the same one as the tests.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("LC_ALL", "pt_BR.UTF-8");
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(NORVA_SETTINGS_EXE), aArgs);
    // A run longer than 30 seconds returns the default ToolRun: code -1 and empty output.
    if (!p.waitForFinished(30000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput()};
}

QByteArray readAll(const QString &aFile) {
    QFile f(aFile);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(NorvaSettings, RenderGetSetCheck) {
    const QString golden = TestDataDir() + "/AppPrinc.iniEx";
    const ToolRun rendered = run({"render", golden});
    EXPECT_EQ(rendered.code, 0);
    // Rendering an untouched file must reproduce it byte for byte.
    EXPECT_EQ(rendered.out, readAll(golden));

    // Section and header names match regardless of case: "progset"/"SETTINGS" here and
    // "ProgSet"/"Settings" below name the same place.
    EXPECT_EQ(run({"get", golden, "progset", "SETTINGS", "intervalo"}).out, "25\n");
    EXPECT_EQ(run({"get", golden, "ProgSet", "Settings", "Nada"}).code, 1);
    EXPECT_EQ(run({"get", golden, "Nada", "Settings", "Ativo"}).code, 1);
    EXPECT_EQ(run({"check", golden}).code, 0);

    const QString file = NewTestDir("cli") + "/Novo.iniEx";
    // The file does not exist yet, so set has to create it.
    EXPECT_EQ(run({"set", file, "Sec", "None", "Nome", "String", "Título \"x\""}).code, 0);
    EXPECT_EQ(run({"set", file, "Sec", "H", "Taxa", "Float", "2.5"}).code, 0);
    // A value that does not parse as the type, or an unknown type name, fails with 2 and leaves
    // the stored 2.5 in place, as the get below shows.
    EXPECT_EQ(run({"set", file, "Sec", "H", "Taxa", "Integer", "abc"}).code, 2);
    EXPECT_EQ(run({"set", file, "Sec", "H", "Taxa", "Tipo", "1"}).code, 2);
    EXPECT_EQ(run({"get", file, "Sec", "None", "Nome"}).out, "Título \"x\"\n");
    // The stored 2.5 reads back with a comma because of the pt_BR locale pinned in run.
    EXPECT_EQ(run({"get", file, "Sec", "H", "Taxa"}).out, "2,5\n");
    EXPECT_EQ(run({"render", "/nonexistent/x.iniEx"}).out,
              "\r\n<Manager Norva Tools Desc=\"\">\r\n</Manager>\r\n");
    EXPECT_EQ(run({"bogus"}).code, 2);
}

TEST(NorvaSettings, CheckListsSkippedKeys) {
    const QString file = NewTestDir("check") + "/Ruim.iniEx";
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The fourth line written here holds key "n" with the non-integer "doze". Key "ok" is valid,
    // so check reports exactly one line, and a section with no header shows as "None".
    f.write("\r\n<Manager Norva Tools Desc=\"d\">\r\n<Section Nome=\"S\">\r\n"
            "    <Key Nome=\"n\" Tipo=\"Integer\">\r\n      doze\r\n    </key>\r\n"
            "    <Key Nome=\"ok\" Tipo=\"Integer\">\r\n      12\r\n    </key>\r\n"
            "</Section>\r\n</Manager>\r\n");
    f.close();
    const ToolRun r = run({"check", file});
    EXPECT_EQ(r.code, 1);
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("line 4: section \"S\" header \"None\" key \"n\""))
        << lines[0].toStdString();
}

} // namespace
