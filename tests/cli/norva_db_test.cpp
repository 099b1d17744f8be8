// norva-db from outside: exit codes, the access password on stdin, logins, notes, and a write
// killed mid-way.

#include "support/test_env.h"

#include <QDir>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace norva::test;

namespace {

// Holds the outcome of one child run. code stays -1 when the run timed out or did not end
// normally, so it can never match an expected 0, 1 or 2.
struct TRun {
    int code = -1;
    QByteArray out;
    QByteArray err;
};

// Puts "--folder" and the folder before the command arguments, feeds input on stdin and waits up
// to 60 seconds. On timeout it returns a default TRun with code -1 and empty output.
TRun db(const QString &folder, const QStringList &args, const QByteArray &input = QByteArray()) {
    QProcess p;
    p.start(QStringLiteral(NORVA_DB_EXE), QStringList{QStringLiteral("--folder"), folder} + args);
    p.write(input);
    // Closing stdin gives end of file. Without it, a command that reads one more line than was
    // sent would block until the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return {};
    // The exit code is used only on a normal exit; a crash or kill reports -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            p.readAllStandardError()};
}

// Reads the store file directly through the SQLite driver, under its own connection name "count".
// Returns the number of rows in table nota, or -1 when the file will not open or the query fails.
qint64 noteCount(const QString &folder) {
    qint64 count = -1;
    {
        QSqlDatabase conn =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("count"));
        conn.setDatabaseName(QDir(folder).filePath(QStringLiteral("ZUVData.sdb")));
        if (conn.open()) {
            QSqlQuery q(conn);
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM nota")) && q.next())
                count = q.value(0).toLongLong();
        }
        conn.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("count"));
    return count;
}

} // namespace

// An unknown command and no command both give usage code 2. check then gives 1 before any schema
// exists and creates no file. schema creates the store, after which check prints ok.
TEST(NorvaDb, SchemaCheckAndUsage) {
    const QString dir = newTestDir(QStringLiteral("normadb-schema"));
    EXPECT_EQ(db(dir, {QStringLiteral("bogus")}).code, 2);
    EXPECT_EQ(db(dir, {}).code, 2);
    // check on nothing says so and makes nothing.
    const TRun missing = db(dir, {QStringLiteral("check")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/ZUVData.sdb")));
    const TRun schema = db(dir, {QStringLiteral("schema")});
    ASSERT_EQ(schema.code, 0) << schema.err.constData();
    // The expected output is the version line, then one table name per line in alphabetical order.
    EXPECT_EQ(schema.out, QByteArray("version 1\nlogin\nnota\nparametro\npessoa\n"));
    const TRun check = db(dir, {QStringLiteral("check")});
    EXPECT_EQ(check.code, 0);
    EXPECT_EQ(check.out, QByteArray("ok\n"));
}

TEST(NorvaDb, AccessPasswordGuardsTheLogins) {
    const QString dir = newTestDir(QStringLiteral("normadb-access"));
    // verify-access with no access password set gives 2, not the 1 of a wrong password.
    EXPECT_EQ(db(dir, {QStringLiteral("verify-access")}, "x\n").code, 2);
    const TRun added = db(dir,
                          {QStringLiteral("add-login"), QStringLiteral("ana"),
                           QStringLiteral("ana@x.br"), QStringLiteral("Ana d'Ávila")},
                          "segredo\n");
    ASSERT_EQ(added.code, 0) << added.err.constData();
    EXPECT_EQ(added.out, QByteArray("qbdExist\n"));
    ASSERT_EQ(db(dir, {QStringLiteral("set-access")}, "acesso\n").code, 0);
    EXPECT_EQ(db(dir, {QStringLiteral("verify-access")}, "acesso\n").code, 0);
    // Only the case differs from the stored password, and the run is refused, so the comparison is
    // case sensitive.
    EXPECT_EQ(db(dir, {QStringLiteral("verify-access")}, "Acesso\n").code, 1);

    // A wrong access password refuses with 1 and prints nothing of the login.
    const TRun refused = db(dir, {QStringLiteral("show-login"), QStringLiteral("ana")}, "errada\n");
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    const TRun shown = db(dir, {QStringLiteral("show-login"), QStringLiteral("ana")}, "acesso\n");
    ASSERT_EQ(shown.code, 0) << shown.err.constData();
    EXPECT_TRUE(shown.out.contains("senha\tsegredo\n"));
    EXPECT_TRUE(shown.out.contains("Nome\tAna d'Ávila\n"));
    // Changing again keeps the login; removing too.
    ASSERT_EQ(db(dir, {QStringLiteral("set-access")}, "errada\nnova\n").code, 1);
    ASSERT_EQ(db(dir, {QStringLiteral("set-access")}, "acesso\nnova\n").code, 0);
    // An empty new line removes the password. Afterwards verify-access gives 2 as if none was set,
    // and show-login works with no stdin at all.
    ASSERT_EQ(db(dir, {QStringLiteral("set-access")}, "nova\n\n").code, 0);
    EXPECT_EQ(db(dir, {QStringLiteral("verify-access")}, "nova\n").code, 2);
    EXPECT_TRUE(db(dir, {QStringLiteral("show-login"), QStringLiteral("ana")})
                    .out.contains("senha\tsegredo\n"));
    // An unknown login name gives 1.
    EXPECT_EQ(db(dir, {QStringLiteral("show-login"), QStringLiteral("ninguem")}).code, 1);
}

TEST(NorvaDb, NotesAreAddedAndListed) {
    const QString dir = newTestDir(QStringLiteral("normadb-notes"));
    const TRun first = db(dir, {QStringLiteral("add-note"), QStringLiteral("Dentista"),
                                QStringLiteral("--kind"), QStringLiteral("Lembrete"),
                                QStringLiteral("--at"), QStringLiteral("2099-01-02T08:30")});
    ASSERT_EQ(first.code, 0) << first.err.constData();
    // The new row's id is printed; the first note gets 1.
    EXPECT_EQ(first.out, QByteArray("1\n"));
    // A kind outside the accepted set gives usage code 2.
    EXPECT_EQ(db(dir, {QStringLiteral("add-note"), QStringLiteral("x"), QStringLiteral("--kind"),
                       QStringLiteral("Outro")})
                  .code,
              2);
    const TRun listed = db(dir, {QStringLiteral("notes")});
    ASSERT_EQ(listed.code, 0);
    // Fields are tab separated: id, kind, text, time as yyyy-MM-dd HH:mm:ss, and "-" for the empty
    // last field.
    EXPECT_EQ(listed.out, QByteArray("1\tLembrete\tDentista\t2099-01-02 08:30:00\t-\n"));
}

// Killed at three points of a long write: the file checks ok and holds every committed batch.
TEST(NorvaDb, KilledMidWriteLosesNoCommittedRow) {
    const int batch = 500;
    // Each pass kills the writer once at least killAfter batches are reported committed. For
    // example, 40 × 500 gives 20000 of the 100000 rows.
    for (const int killAfter : {1, 15, 40}) {
        SCOPED_TRACE(killAfter);
        const QString dir = newTestDir(QStringLiteral("normadb-kill-%1").arg(killAfter));
        ASSERT_EQ(db(dir, {QStringLiteral("schema")}).code, 0);
        QProcess p;
        p.start(QStringLiteral(NORVA_DB_EXE),
                {QStringLiteral("--folder"), dir, QStringLiteral("add-notes"),
                 QStringLiteral("100000"), QStringLiteral("--batch"), QString::number(batch)});
        ASSERT_TRUE(p.waitForStarted());
        qint64 committed = 0;
        QByteArray pending;
        // Reads stdout until the target is reached or 30 seconds pass without output. A partial
        // line stays in pending until its newline arrives.
        while (committed < qint64(killAfter) * batch && p.waitForReadyRead(30000)) {
            pending += p.readAllStandardOutput();
            qsizetype end;
            while ((end = pending.indexOf('\n')) >= 0) {
                const QByteArray line = pending.left(end);
                pending.remove(0, end + 1);
                if (line.startsWith("committed "))
                    committed = line.mid(10).toLongLong();
            }
        }
        p.kill(); // SIGKILL
        p.waitForFinished();
        // A loop that stopped on timeout fails here instead of letting a kill before any commit
        // pass.
        ASSERT_GE(committed, qint64(killAfter) * batch);
        const TRun check = db(dir, {QStringLiteral("check")});
        EXPECT_EQ(check.code, 0) << check.out.constData();
        const qint64 count = noteCount(dir);
        // count may exceed committed, since a batch can commit after the last line read. The
        // modulo check shows that no partly written batch survived.
        EXPECT_GE(count, committed);
        EXPECT_EQ(count % batch, 0);
    }
}
