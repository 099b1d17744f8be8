// norva-rename from outside: exit codes, plan lines, raw output, apply, report and undo.

#include "support/small_disk.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace norva::test;

namespace {

// Outcome of one run, with code -1 on timeout or an abnormal exit.
struct TRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Feeds input on stdin, then closes it so commands reading --pairs from "-" see end of input.
// Waits up to 30 seconds.
TRun rename(const QStringList &args, const QByteArray &input = QByteArray()) {
    QProcess p;
    p.start(QStringLiteral(NORVA_RENAME_EXE), args);
    p.write(input);
    p.closeWriteChannel();
    if (!p.waitForFinished(30000))
        return {};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Each file's content is its own name, so after renames readFile shows which original a name now
// holds.
QString folderWith(const char *name, const QByteArrayList &files) {
    const QString dir = newTestDir(QString::fromLatin1(name));
    for (const QByteArray &f : files)
        writeFile(dir + u'/' + QFile::decodeName(f), f);
    return dir;
}

bool exists(const QString &dir, const QByteArray &name) {
    struct stat st;
    // lstat on the raw byte name finds names outside the local encoding and dangling links, since
    // it does not follow the link.
    return ::lstat((QFile::encodeName(dir) + '/' + name).constData(), &st) == 0;
}

} // namespace

TEST(NorvaRename, ExitCodes) {
    const QString dir = folderWith("codes", {"a.txt", "b.txt"});
    const QByteArray d = QFile::encodeName(dir);
    // --pairs - reads NUL-separated old/new names from stdin, and _qba keeps the embedded NULs. A
    // name without its partner gives 2. a.txt to c.txt plans with 0. a.txt onto the existing b.txt
    // is refused with 3, by both plan and apply.
    struct TCase {
        QStringList args;
        QByteArray input;
        int code;
    } cases[] = {
        {{"--help"}, {}, 0},
        {{"--version"}, {}, 0},
        {{}, {}, 2},
        {{"bogus"}, {}, 2},
        {{"plan", "--separator"}, {}, 2},
        {{"plan", "--nope"}, {}, 2},
        {{"plan", dir + "/none.stgWork"}, {}, 2},
        {{"plan", "--pairs", "-"}, d + "/a.txt", 2},
        {{"plan", "--dir", dir + "/none"}, {}, 2},
        {{"undo", dir + "/a.txt"}, {}, 2},
        {{"report", dir + "/none.log"}, {}, 2},
        {{"plan", "--pairs", "-"}, d + "/a.txt\0c.txt\0"_qba, 0},
        {{"plan", "--pairs", "-"}, d + "/a.txt\0b.txt\0"_qba, 3},
        {{"apply", "--pairs", "-", "--log", dir + ".log"}, d + "/a.txt\0b.txt\0"_qba, 3},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(rename(c.args, c.input).code, c.code) << c.args.join(u' ').toStdString();
    // A refused batch touches nothing.
    EXPECT_TRUE(exists(dir, "a.txt"));
    // b.txt still holds its own name, so the refused apply overwrote nothing.
    EXPECT_EQ(readFile(dir + "/b.txt"), "b.txt");
}

TEST(NorvaRename, PlanLinesAreEscapedOrRaw) {
    // A new name with a tab, a newline and a 0xFF byte. It is given relative, and the output shows
    // it placed in the old name's folder.
    const QByteArray odd = "tab\there\nnl\xff";
    const QString dir = folderWith("lines", {"x\\y.txt"});
    const QByteArray d = QFile::encodeName(dir);
    const QByteArray pairs = d + "/x\\y.txt\0"_qba + odd + '\0';
    const TRun text = rename({"plan", "--pairs", "-"}, pairs);
    EXPECT_EQ(text.code, 0);
    // Text output escapes backslash, tab, newline and non-UTF-8 bytes, so each row stays on one
    // line.
    EXPECT_EQ(text.out, "rename\tok\t" + d + "/x\\\\y.txt\t" + d + "/tab\\there\\nnl\\xFF\n");
    const TRun raw = rename({"plan", "--pairs", "-", "-0"}, pairs);
    // With -0 the fields are NUL-separated and the names raw.
    EXPECT_EQ(raw.out, "rename\0ok\0"_qba + d + "/x\\y.txt\0"_qba + d + '/' + odd + '\0');
}

TEST(NorvaRename, ApplyReportUndo) {
    const QString dir = folderWith("apply", {"f1.dat", "f2.dat", "-x.dat", "keep.txt"});
    const QString log = dir + ".journal";
    // Only *.dat files are planned. The expected names show the g prefix with no separator, except
    // that -x.dat becomes "g - x.dat".
    const TRun planned = rename({"plan", "--dir", dir, "--mask", "*.dat", "--prefix", "g",
                                 "--no-separator", "-o", dir + ".plan"});
    EXPECT_EQ(planned.code, 0);
    const TRun applied = rename({"apply", dir + ".plan", "--log", log});
    EXPECT_EQ(applied.code, 0) << applied.err.constData();
    for (const char *name : {"gf1.dat", "gf2.dat", "g - x.dat", "keep.txt"})
        EXPECT_TRUE(exists(dir, name)) << name;
    EXPECT_FALSE(exists(dir, "f1.dat"));
    EXPECT_EQ(readFile(dir + "/gf1.dat"), "f1.dat");
    // The report opens with the done, refused and failed counts.
    EXPECT_TRUE(rename({"report", log}).out.startsWith("Feitos: 3, recusados: 0, falharam: 0"));

    EXPECT_EQ(rename({"undo", log}).code, 0);
    for (const char *name : {"f1.dat", "f2.dat", "-x.dat", "keep.txt"})
        EXPECT_TRUE(exists(dir, name)) << name;
    // A second undo of the same journal finds nothing left to undo.
    EXPECT_EQ(rename({"undo", log}).out, "0 undone\n");

    // A work file from "grid", then its rows marked for the trash through --skip-refused.
    const QString work = dir + ".stgWork";
    EXPECT_EQ(rename({"grid", dir, "--mask", "*.txt", "-o", work}).code, 0);
    QByteArray bytes = readFile(work);
    // The grid work file holds CRLF rows of comma-separated fields. After the appended action row,
    // apply removes keep.txt, and undo restores it with its content.
    EXPECT_TRUE(bytes.contains("3,1,keep.txt\r\n"));
    bytes += "0,1,Apagar\r\n";
    writeFile(work, bytes);
    const TRun trashed = rename({"apply", work, "--log", log + "2"});
    EXPECT_EQ(trashed.code, 0) << trashed.err.constData();
    EXPECT_FALSE(exists(dir, "keep.txt"));
    EXPECT_EQ(rename({"undo", log + "2"}).code, 0);
    EXPECT_EQ(readFile(dir + "/keep.txt"), "keep.txt");
}

TEST(NorvaRename, RefusedAndFailedRows) {
    const QString dir = folderWith("failed", {"a", "b"});
    const QByteArray d = QFile::encodeName(dir);
    // A plan file is judged anew: "b" went away since.
    writeFile(dir + ".plan",
              "rename\tok\t" + d + "/a\t" + d + "/c\nrename\tok\t" + d + "/b\t" + d + "/d\n");
    QFile::remove(dir + "/b");
    // Without --skip-refused, one refused row stops the whole batch, so a is untouched.
    EXPECT_EQ(rename({"apply", dir + ".plan", "--log", dir + ".log"}).code, 3);
    EXPECT_TRUE(exists(dir, "a"));
    // With --skip-refused the valid row runs and a becomes c, yet the exit code is still 3.
    EXPECT_EQ(rename({"apply", dir + ".plan", "--log", dir + ".log", "--skip-refused"}).code, 3);
    EXPECT_TRUE(exists(dir, "c"));

    // A copy onto a full disk fails at its step: exit 1, the reason on stderr, the rest done.
    TSmallDisk disk(256);
    if (!disk.mounted())
        GTEST_SKIP() << disk.why().toStdString();
    writeFile(dir + "/big", QByteArray(64 * 1024, 'x'));
    ASSERT_TRUE(disk.fill());
    // The work file asks for a 64 KiB copy of big into the filled disk, plus a second group on c.
    // The expected results show that the copy fails with code 1 and "falhou" on stderr, leaves no
    // big on the disk, and that e is still produced.
    const QByteArray work = "10,3\r\n1,1," + d + "\r\n3,1,big\r\n2,1," +
                            QFile::encodeName(disk.path()) + "\r\n0,1,Copiar apenas\r\n1,2," + d +
                            "\r\n3,2,c\r\n9,2,e\r\n";
    writeFile(dir + ".stgWork", work);
    const TRun failed = rename({"apply", dir + ".stgWork", "--log", dir + ".log2"});
    EXPECT_EQ(failed.code, 1);
    EXPECT_TRUE(failed.err.contains("falhou")) << failed.err.constData();
    EXPECT_TRUE(exists(dir, "e"));
    EXPECT_FALSE(exists(QFile::encodeName(disk.path()), "big"));
    disk.unfill();
}
