/*
 * Tests how TdmNVTools, opened through TNotesFixture, brings up the notes database. It covers
 * creating a missing file at schema 1, migrating version 0 and sealing its passwords, and refusing
 * a newer version without writing. It also covers setting damaged files aside under a danificado
 * name while never moving a locked or read-only file. TRawDb gives tests a plain SQLite connection
 * to prepare or inspect the file outside the data module.
 */
#include "core/scrambler.h"
#include "notes/notes_database.h"
#include "notes/people.h"
#include "notes_fixture.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

using norva::test::TNotesFixture;

namespace {

// Runs statements on a connection of the test's own, outside the program's data module.
struct TRawDb {
    // The name QSqlDatabase keeps this connection under, unique for each instance.
    QString name;
    explicit TRawDb(const QString &file, const QString &options = {}) {
        // Counts across all instances so each connection gets a fresh name; adding a second
        // connection under a name already in use would replace the first.
        static int serial = 0;
        name = QStringLiteral("raw-%1").arg(++serial);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        db.setConnectOptions(options);
        // Open failures are not reported here; they show up as failing exec calls.
        db.open();
    }
    ~TRawDb() {
        { QSqlDatabase::database(name, false).close(); }
        QSqlDatabase::removeDatabase(name);
    }
    // A failed statement is reported with its SQL and the driver error as a non-fatal failure, so
    // the test goes on.
    bool exec(const QString &sql) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery q(db);
        const bool ok = q.exec(sql);
        if (!ok)
            ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return ok;
    }
    // First column of the first row, or an invalid QVariant if the query fails or returns no rows.
    QVariant value(const QString &sql) {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        QSqlQuery q(db);
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }
};

// Copies set aside as damaged, found by their name pattern in the folder.
QStringList danificados(const QString &folder) {
    return QDir(folder).entryList({QStringLiteral("ZUVData.sdb.danificado-*")}, QDir::Files);
}

} // namespace

TEST(NotesDatabase, MissingFileIsCreatedWithSchemaOne) {
    TNotesFixture f(QStringLiteral("db-missing"));
    auto dm = f.open();
    ASSERT_TRUE(dm->isConnected()) << dm->problem().toStdString();
    EXPECT_EQ(dm->userVersion(), 1);
    QSqlDatabase db = dm->database();
    for (const char *table : {"pessoa", "login", "nota", "parametro"})
        EXPECT_TRUE(db.tables().contains(QString::fromLatin1(table))) << table;
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("delete"));
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA synchronous")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 2); // FULL
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA secure_delete")) && q.next());
    // secure_delete 1 has SQLite overwrite deleted content with zeros.
    EXPECT_EQ(q.value(0).toInt(), 1);
    // A second open finds it current and leaves it so.
    dm.reset();
    auto again = f.open();
    EXPECT_TRUE(again->isConnected());
    EXPECT_TRUE(danificados(f.folder).isEmpty());
}

TEST(NotesDatabase, VersionZeroIsMigratedAndItsPasswordsSealed) {
    TNotesFixture f(QStringLiteral("db-v0"));
    // The old password in the scrambled form a version 0 file stores.
    const QString scrambled =
        scramble(QStringLiteral("C"), QStringLiteral("segredo-antigo"), appPassphrase());
    ASSERT_FALSE(scrambled.isEmpty());
    {
        // Builds a version 0 file by hand: no user_version set, old column names such as
        // Privilegios, and the password stored as text.
        TRawDb raw(f.dbFile());
        raw.exec(QStringLiteral("CREATE TABLE pessoa (codPessoa INTEGER, Nome VARCHAR(50), email "
                                "VARCHAR(80), ativa VARCHAR(5))"));
        raw.exec(QStringLiteral("CREATE TABLE login (codLogin INTEGER, codPessoa INTEGER, "
                                "Usuario VARCHAR(30), senha VARCHAR(200), Resumo VARCHAR(5), "
                                "Contas VARCHAR(5), Privilegios VARCHAR(5), Insercao VARCHAR(5))"));
        raw.exec(QStringLiteral("INSERT INTO pessoa VALUES (1, 'Ana', 'ana@x.br', 'True')"));
        raw.exec(QStringLiteral("INSERT INTO login VALUES (1, 1, 'ana', '%1', 'True', 'False', "
                                "'True', 'False')")
                     .arg(scrambled));
    }
    auto dm = f.open();
    ASSERT_TRUE(dm->isConnected()) << dm->problem().toStdString();
    EXPECT_EQ(dm->userVersion(), 1);
    QSqlDatabase db = dm->database();
    QSqlQuery q(db);
    // Migration renames Privilegios to Privilegio and adds Exclusao.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM pragma_table_info('login')")));
    QStringList columns;
    while (q.next())
        columns << q.value(0).toString();
    EXPECT_TRUE(columns.contains(QStringLiteral("Privilegio")));
    EXPECT_FALSE(columns.contains(QStringLiteral("Privilegios")));
    EXPECT_TRUE(columns.contains(QStringLiteral("Exclusao")));
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT typeof(senha) FROM login")) && q.next());
    // The password column now holds a blob instead of the scrambled text.
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("blob"));
    // Ends the read statement before TLogin uses the same connection.
    q.finish();

    TLogin login(dm.get());
    ASSERT_TRUE(login.logPopulate(QStringLiteral("ana")));
    // TLogin gets the original password back from the sealed value.
    EXPECT_EQ(login.logSenha(), QStringLiteral("segredo-antigo"));
    EXPECT_TRUE(login.logPrivilegios());
    EXPECT_TRUE(login.logResumo());
    EXPECT_EQ(login.pessEmail(), QStringLiteral("ana@x.br"));
    // Closes the database so that the bytes read below are what is on disk.
    dm.reset();
    const QByteArray bytes = f.fileBytes(f.dbFile());
    EXPECT_FALSE(bytes.contains(scrambled.toLatin1()));
    EXPECT_FALSE(bytes.contains("segredo-antigo"));
}

TEST(NotesDatabase, NewerVersionIsLeftUntouched) {
    TNotesFixture f(QStringLiteral("db-v99"));
    {
        TRawDb raw(f.dbFile());
        raw.exec(QStringLiteral("CREATE TABLE futuro (x)"));
        raw.exec(QStringLiteral("PRAGMA user_version = 99"));
    }
    // Taken before opening, to prove the open writes nothing at all.
    const QByteArray before = f.fileBytes(f.dbFile());
    auto dm = f.open();
    EXPECT_FALSE(dm->isConnected());
    EXPECT_EQ(dm->state(), TdmNVTools::osNewer);
    EXPECT_EQ(f.fileBytes(f.dbFile()), before);
    EXPECT_TRUE(danificados(f.folder).isEmpty());
    TLoginMan man(dm.get());
    // While the module is not connected, login queries fail and leave this message.
    EXPECT_EQ(man.logExist(), qbdFail);
    EXPECT_EQ(lastDatabaseMessage(), QStringLiteral("Banco não conectado"));
}

// Damage of either kind is kept aside under a dated name and a new database is made.
TEST(NotesDatabase, DamagedFileIsKeptAsideAndANewOneMade) {
    struct TCase {
        const char *name;
        bool interior;
    };
    // garbage-header replaces the whole file with text; interior-page keeps a valid header and
    // spoils one page inside.
    for (const TCase &c : {TCase{"garbage-header", false}, TCase{"interior-page", true}}) {
        SCOPED_TRACE(c.name);
        TNotesFixture f(QString::fromLatin1(c.name));
        if (c.interior) {
            {
                auto dm = f.open();
                ASSERT_TRUE(dm->isConnected());
                QSqlDatabase db = dm->database();
                QSqlQuery q(db);
                db.transaction();
                q.prepare(QStringLiteral("INSERT INTO nota (Titulo, Texto, Criada, Alterada) "
                                         "VALUES (?, ?, 0, 0)"));
                // 400 rows of 300 characters push the file well past 20 pages of 4096 bytes, so
                // page 12 lies among data pages, away from the header.
                for (int i = 0; i < 400; ++i) {
                    q.addBindValue(QStringLiteral("nota %1").arg(i));
                    q.addBindValue(QString(300, QLatin1Char('x')));
                    ASSERT_TRUE(q.exec());
                }
                db.commit();
            }
            QFile file(f.dbFile());
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_GT(file.size(), 4096 * 20);
            file.seek(4096 * 12);
            // Overwrites exactly one page, starting at byte 4096 * 12 = 49152.
            file.write(QByteArray(4096, '\x5a'));
        } else {
            QFile file(f.dbFile());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("isto não é um banco de dados").repeated(300));
        }
        auto dm = f.open();
        ASSERT_TRUE(dm->isConnected()) << dm->problem().toStdString();
        EXPECT_EQ(dm->userVersion(), 1);
        const QStringList kept = danificados(f.folder);
        // Exactly one copy is kept, and damagedAs reports its name.
        ASSERT_EQ(kept.size(), 1);
        EXPECT_EQ(kept.first(), QStringLiteral("ZUVData.sdb.danificado-20260310-093000"));
        EXPECT_EQ(dm->damagedAs(), kept.first());
        // The freshly made file passes the check.
        EXPECT_EQ(TdmNVTools::checkFile(f.dbFile()), QStringLiteral("ok"));
    }
}

TEST(NotesDatabase, ALockedFileIsNeverMoved) {
    TNotesFixture f(QStringLiteral("db-locked"));
    { f.open(); }
    TRawDb other(f.dbFile());
    // An exclusive lock held from a second connection keeps the fixture's open from reading the
    // file.
    ASSERT_TRUE(other.exec(QStringLiteral("BEGIN EXCLUSIVE")));
    auto dm = f.open(100);
    EXPECT_FALSE(dm->isConnected());
    EXPECT_EQ(dm->state(), TdmNVTools::osFailed);
    // Failing under a lock does not count as damage: nothing is renamed and the file stays in
    // place.
    EXPECT_TRUE(dm->damagedAs().isEmpty());
    EXPECT_TRUE(danificados(f.folder).isEmpty());
    EXPECT_TRUE(QFileInfo::exists(f.dbFile()));
    // Releases the lock before TRawDb closes its connection.
    other.exec(QStringLiteral("ROLLBACK"));
    TLoginMan man(dm.get());
    EXPECT_EQ(man.logExist(), qbdFail);
}

TEST(NotesDatabase, AReadOnlyFileIsNeverMoved) {
    TNotesFixture f(QStringLiteral("db-readonly"));
    {
        TRawDb raw(f.dbFile());
        raw.exec(QStringLiteral("CREATE TABLE pessoa (codPessoa INTEGER)"));
    }
    QFile::setPermissions(f.dbFile(), QFile::ReadOwner);
    // Skipped when removing the write permission does not stop writing, as for root.
    if (QFileInfo(f.dbFile()).isWritable())
        GTEST_SKIP() << "running as root";
    const QByteArray before = f.fileBytes(f.dbFile());
    // Version 0 must be migrated, which a read-only file refuses: closed, nothing moved.
    auto dm = f.open();
    EXPECT_FALSE(dm->isConnected());
    EXPECT_EQ(dm->state(), TdmNVTools::osFailed);
    EXPECT_TRUE(danificados(f.folder).isEmpty());
    EXPECT_EQ(f.fileBytes(f.dbFile()), before);
    // Restores write permission on the file.
    QFile::setPermissions(f.dbFile(), QFile::ReadOwner | QFile::WriteOwner);
}

TEST(NotesDatabase, CheckNeverMigratesOrMoves) {
    TNotesFixture f(QStringLiteral("db-check"));
    {
        TRawDb raw(f.dbFile());
        raw.exec(QStringLiteral("CREATE TABLE pessoa (codPessoa INTEGER)"));
    }
    // checkFile reports "ok" for a version 0 file without migrating it, as the user_version read
    // next shows.
    EXPECT_EQ(TdmNVTools::checkFile(f.dbFile()), QStringLiteral("ok"));
    TRawDb raw(f.dbFile());
    EXPECT_EQ(raw.value(QStringLiteral("PRAGMA user_version")).toInt(), 0);
    QFile file(f.dbFile() + QStringLiteral(".bad"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 8192 bytes that are not a SQLite file; checkFile must report a problem and leave the file
    // where it is.
    file.write(QByteArray(8192, 'z'));
    file.close();
    EXPECT_NE(TdmNVTools::checkFile(file.fileName()), QStringLiteral("ok"));
    EXPECT_TRUE(QFileInfo::exists(file.fileName()));
}
