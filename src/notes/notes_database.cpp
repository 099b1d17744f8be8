#include "notes/notes_database.h"

#include "core/log.h"
#include "core/scrambler.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// Shared by every instance and by checkFile(), so each Qt connection name is unique within the
// process, since QSqlDatabase names are process-wide.
QAtomicInt g_connectionSerial;

// SQLite's codes for a file that is not a database or is damaged.
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteNotADb = 26;

// nativeErrorCode() is text; toInt() gives 0 when it is not a number, and 0 matches neither damage
// code.
int nativeCode(const QSqlError &error) {
    return error.nativeErrorCode().toInt();
}

// Run in this order after the missing columns are added; IF NOT EXISTS leaves an existing pessoa
// or login table with its own definition, so those tables only gain columns through kColumns.
const char *const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS pessoa (codPessoa INTEGER PRIMARY KEY, Nome TEXT, email TEXT, "
    "ativa TEXT)",
    "CREATE INDEX IF NOT EXISTS pessoa_email ON pessoa(email)",
    "CREATE TABLE IF NOT EXISTS login (codLogin INTEGER PRIMARY KEY, codPessoa INTEGER, "
    "Usuario TEXT, senha BLOB, Resumo TEXT, Contas TEXT, Privilegio TEXT, Insercao TEXT, "
    "Alteracao TEXT, Exclusao TEXT)",
    "CREATE INDEX IF NOT EXISTS login_usuario ON login(Usuario)",
    "CREATE TABLE IF NOT EXISTS nota (codNota INTEGER PRIMARY KEY, Titulo TEXT NOT NULL DEFAULT "
    "'', Texto BLOB, Tipo TEXT NOT NULL DEFAULT 'Anotação', Projeto TEXT NOT NULL DEFAULT "
    "'Nenhum', Criptografada INTEGER NOT NULL DEFAULT 0, Criada INTEGER NOT NULL, Alterada "
    "INTEGER NOT NULL, Regra TEXT, Inicio TEXT, Fim TEXT, Proximo INTEGER, Avisado INTEGER, "
    "Oculta INTEGER NOT NULL DEFAULT 0, Lixeira INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS nota_proximo ON nota(Proximo) WHERE Proximo IS NOT NULL",
    "CREATE TABLE IF NOT EXISTS parametro (nome TEXT PRIMARY KEY, valor BLOB)",
};

// Columns a version 0 table may lack.
struct TColumn {
    const char *table;
    const char *name;
    const char *type;
};
const TColumn kColumns[] = {
    {"pessoa", "codPessoa", "INTEGER"}, {"pessoa", "Nome", "TEXT"},
    {"pessoa", "email", "TEXT"},        {"pessoa", "ativa", "TEXT"},
    {"login", "codLogin", "INTEGER"},   {"login", "codPessoa", "INTEGER"},
    {"login", "Usuario", "TEXT"},       {"login", "senha", "BLOB"},
    {"login", "Resumo", "TEXT"},        {"login", "Contas", "TEXT"},
    {"login", "Privilegio", "TEXT"},    {"login", "Insercao", "TEXT"},
    {"login", "Alteracao", "TEXT"},     {"login", "Exclusao", "TEXT"},
};

// Names are lower-cased so callers compare them without regard to case; a failed query returns an
// empty list, so every column then looks missing.
QStringList columnsOf(QSqlDatabase &db, const QString &table) {
    QStringList names;
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    query.addBindValue(table);
    if (query.exec())
        while (query.next())
            names << query.value(0).toString().toLower();
    return names;
}

// COLLATE NOCASE makes a table stored as "Login" count as "login".
bool tableExists(QSqlDatabase &db, const QString &table) {
    QSqlQuery query(db);
    query.prepare(
        QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE "
                       "NOCASE"));
    query.addBindValue(table);
    return query.exec() && query.next();
}

} // namespace

// The first instance gets "ZUVData-0", the next "ZUVData-1", and so on; without a clock option,
// local current time is used, here only to stamp a damaged file's new name.
TdmNVTools::TdmNVTools(TOptions options)
    : m_options(std::move(options)),
      m_connectionName(QStringLiteral("ZUVData-%1").arg(g_connectionSerial.fetchAndAddRelaxed(1))) {
    if (!m_options.clock)
        m_options.clock = [] { return QDateTime::currentDateTime(); };
    m_secrets = std::make_unique<TSecretStore>(QDir(m_options.folder).filePath(keyFileName()),
                                               m_options.limits);
}

TdmNVTools::~TdmNVTools() {
    close();
}

QString TdmNVTools::fileName() const {
    return QDir(m_options.folder).filePath(databaseFileName());
}

// Passing false returns the handle without opening it; if no connection has been added under this
// name, the handle is invalid.
QSqlDatabase TdmNVTools::database() const {
    return QSqlDatabase::database(m_connectionName, false);
}

// The inner scope destroys the handle before removeDatabase(), which otherwise warns that the
// connection is still in use. Only osConnected becomes osClosed, so osFailed and osNewer survive a
// close.
void TdmNVTools::close() {
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    if (m_state == osConnected)
        m_state = osClosed;
}

// The state is set after close(), so the failure is what remains.
void TdmNVTools::fail(const QString &text) {
    m_problem = text;
    addLog(QStringLiteral("Banco de dados - ") + fileName() + QStringLiteral(" : ") + text);
    close();
    m_state = osFailed;
}

// Only these two codes lead to the file being kept aside; a busy or permission error fails at
// once.
bool TdmNVTools::isDamage(int code) const {
    return code == kSqliteCorrupt || code == kSqliteNotADb;
}

bool TdmNVTools::openConnection() {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(fileName());
    // SQLite waits up to this many milliseconds on another connection's lock before reporting
    // busy.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(m_options.busyTimeoutMs));
    return db.open();
}

// True only when the state ends as osConnected; a non-empty m_damagedAs afterwards means this call
// moved a damaged file aside.
bool TdmNVTools::open() {
    close();
    m_problem.clear();
    m_damagedAs.clear();
    m_state = osClosed;
    if (!QDir().mkpath(m_options.folder)) {
        fail(QStringLiteral("não foi possível criar a pasta ") + m_options.folder);
        return false;
    }
    // The key file first: the access prompt needs it even when the database cannot open.
    QString keyError;
    if (!m_secrets->load(&keyError))
        addLog(QStringLiteral("Banco de dados - chave dos dados não gravada: ") + keyError);

    // The seed is copied only when no database file exists yet; a failed copy is only logged, and
    // opening then creates an empty database.
    if (!QFileInfo::exists(fileName()) && !m_options.seedFile.isEmpty() &&
        QFileInfo::exists(m_options.seedFile) && !QFile::copy(m_options.seedFile, fileName()))
        addLog(QStringLiteral("Banco de dados - cópia inicial não feita de ") + m_options.seedFile);

    // At most two tries. For example, a file whose check reports code 26 on attempt 0 is renamed
    // by keepDamaged(), attempt 1 opens a new empty file, and migration builds it from version 0.
    // Any problem on attempt 1 fails.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!openConnection()) {
            const QSqlError error = database().lastError();
            if (attempt == 0 && isDamage(nativeCode(error)) && keepDamaged())
                continue;
            fail(error.text());
            return false;
        }
        QSqlDatabase db = database();
        QSqlQuery check(db);
        // finish() releases the statement before keepDamaged() closes the connection and renames
        // the file.
        if (!check.exec(QStringLiteral("PRAGMA quick_check"))) {
            const QSqlError error = check.lastError();
            check.finish();
            if (attempt == 0 && isDamage(nativeCode(error)) && keepDamaged())
                continue;
            fail(error.text());
            return false;
        }
        QStringList problems;
        while (check.next())
            problems << check.value(0).toString();
        check.finish();
        // A healthy file gives the single row "ok"; any other list of rows, even an empty one,
        // counts as damage, whatever the error code.
        if (problems != QStringList{QStringLiteral("ok")}) {
            addLog(QStringLiteral("Banco de dados - quick_check: ") +
                   problems.join(QStringLiteral("; ")).left(500));
            if (attempt == 0 && keepDamaged())
                continue;
            fail(QStringLiteral("banco danificado"));
            return false;
        }
        break;
    }
    if (!configure() || !createOrMigrate())
        return false;
    m_state = osConnected;
    // Sealing needs both the connection and an unlocked secret store; if the store is locked,
    // unlock() does it later.
    if (m_secrets->isUnlocked())
        sealLegacyPasswords();
    return true;
}

bool TdmNVTools::configure() {
    QSqlDatabase db = database();
    QSqlQuery query(db);
    // A rollback journal and full syncs: a crash mid-write never loses a committed row; a
    // replaced secret leaves no old bytes in the file.
    for (const char *pragma :
         {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL", "PRAGMA secure_delete=ON"}) {
        if (!query.exec(QString::fromLatin1(pragma))) {
            fail(query.lastError().text());
            return false;
        }
        query.finish();
    }
    return true;
}

// -1 means the query failed; a new empty file reports 0.
int TdmNVTools::userVersion() const {
    QSqlDatabase db = database();
    QSqlQuery query(db);
    if (query.exec(QStringLiteral("PRAGMA user_version")) && query.next())
        return query.value(0).toInt();
    return -1;
}

// A newer version sets osNewer instead of failing and leaves the file untouched; an equal version
// does nothing. Otherwise the whole migration runs in one transaction, so a failure leaves the
// file at its old version.
bool TdmNVTools::createOrMigrate() {
    const int version = userVersion();
    if (version < 0) {
        fail(database().lastError().text());
        return false;
    }
    if (version > kSchemaVersion) {
        m_problem = QStringLiteral("versão %1 do banco é mais nova que a deste programa (%2)")
                        .arg(version)
                        .arg(kSchemaVersion);
        addLog(QStringLiteral("Banco de dados - ") + fileName() + QStringLiteral(" : ") +
               m_problem);
        close();
        m_state = osNewer;
        return false;
    }
    if (version == kSchemaVersion)
        return true;
    QSqlDatabase db = database();
    if (!db.transaction()) {
        fail(db.lastError().text());
        return false;
    }
    if (!migrateFrom0()) {
        const QString text = m_problem;
        db.rollback();
        fail(text);
        return false;
    }
    // The commit's own error is read before rollback(), so that this error is what gets reported.
    if (!db.commit()) {
        const QString text = db.lastError().text();
        db.rollback();
        fail(text);
        return false;
    }
    return true;
}

// Version 0: only "pessoa" and "login", as the first program left them (or nothing at all).
bool TdmNVTools::migrateFrom0() {
    QSqlDatabase db = database();
    QSqlQuery query(db);
    // Finishes each statement it runs; on failure it puts the error followed by the SQL in
    // m_problem, which createOrMigrate() passes to fail().
    auto run = [&](const QString &sql) {
        if (query.exec(sql)) {
            query.finish();
            return true;
        }
        m_problem = query.lastError().text() + QStringLiteral(" (") + sql + QStringLiteral(")");
        return false;
    };
    // The column names come lower-cased, so "Privilegios" is found in any case. This runs before
    // the kColumns loop, which would otherwise add Privilegio beside Privilegios.
    if (tableExists(db, QStringLiteral("login"))) {
        const QStringList columns = columnsOf(db, QStringLiteral("login"));
        const bool plural = columns.contains(QStringLiteral("privilegios"));
        const bool single = columns.contains(QStringLiteral("privilegio"));
        if (plural && !single) {
            if (!run(QStringLiteral("ALTER TABLE login RENAME COLUMN Privilegios TO Privilegio")))
                return false;
        } else if (plural && single) {
            // Both: the written one wins where it holds a value.
            if (!run(QStringLiteral("UPDATE login SET Privilegio = Privilegios WHERE Privilegio "
                                    "IS NULL")) ||
                !run(QStringLiteral("ALTER TABLE login DROP COLUMN Privilegios")))
                return false;
        }
    }
    // A table that is absent is skipped; kSchema then creates it complete.
    for (const TColumn &column : kColumns) {
        const QString table = QString::fromLatin1(column.table);
        if (!tableExists(db, table))
            continue;
        if (!columnsOf(db, table).contains(QString::fromLatin1(column.name).toLower()) &&
            !run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
                     .arg(table, QString::fromLatin1(column.name),
                          QString::fromLatin1(column.type))))
            return false;
    }
    for (const char *sql : kSchema)
        if (!run(QString::fromUtf8(sql)))
            return false;
    // The version is written last and inside the same transaction, so a partial migration never
    // records the new version.
    return run(QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion));
}

// The name gets a clock stamp, and "-2", "-3" and so on are appended while that name is taken. The
// journal moves with it, so the new database does not find it. Returns false when the rename
// fails, and open() then fails.
bool TdmNVTools::keepDamaged() {
    close();
    const QString stamp = m_options.clock().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString kept = fileName() + QStringLiteral(".danificado-") + stamp;
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = fileName() + QStringLiteral(".danificado-") + stamp + QStringLiteral("-%1").arg(n);
    if (!QFile::rename(fileName(), kept)) {
        addLog(QStringLiteral("Banco de dados - não foi possível guardar o arquivo danificado ") +
               fileName());
        return false;
    }
    const QString journal = fileName() + QStringLiteral("-journal");
    if (QFileInfo::exists(journal))
        QFile::rename(journal, kept + QStringLiteral("-journal"));
    m_damagedAs = QFileInfo(kept).fileName();
    addLog(QStringLiteral("O banco de dados estava danificado e foi guardado como ") + m_damagedAs +
           QStringLiteral(". Um banco novo foi criado."));
    return true;
}

// The result reflects only the secret store's unlock; sealing runs only when connected, and its
// outcome is not returned.
bool TdmNVTools::unlock(const QString &accessPassword) {
    if (!m_secrets->unlock(accessPassword))
        return false;
    if (isConnected())
        sealLegacyPasswords();
    return true;
}

// A text-typed senha is a legacy password; blob values are left alone. Rows are collected and the
// select is finished before the transaction starts. Each text is passed through scramble() with
// "D" and appPassphrase() and then sealed; any failure rolls back every row.
bool TdmNVTools::sealLegacyPasswords() {
    if (!isConnected() || !m_secrets->isUnlocked())
        return false;
    QSqlDatabase db = database();
    QSqlQuery select(db);
    if (!select.exec(
            QStringLiteral("SELECT codLogin, senha FROM login WHERE typeof(senha) = 'text'")))
        return false;
    QList<QPair<qint64, QString>> rows;
    while (select.next())
        rows.append({select.value(0).toLongLong(), select.value(1).toString()});
    select.finish();
    if (rows.isEmpty())
        return true;
    if (!db.transaction())
        return false;
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE login SET senha = ? WHERE codLogin = ?"));
    for (const auto &[code, text] : rows) {
        const QString plain = scramble(QStringLiteral("D"), text, appPassphrase());
        const std::optional<QByteArray> sealed = m_secrets->seal(plain.toUtf8());
        // NULL is bound only when sealing failed, and the check below then skips exec().
        update.addBindValue(sealed ? QVariant(*sealed) : QVariant());
        update.addBindValue(code);
        if (!sealed || !update.exec()) {
            db.rollback();
            addLog(QStringLiteral("Banco de dados - senhas antigas não protegidas: ") +
                   update.lastError().text());
            return false;
        }
    }
    if (!db.commit()) {
        db.rollback();
        return false;
    }
    addLog(QStringLiteral("Banco de dados - %1 senha(s) antiga(s) protegida(s)").arg(rows.size()));
    return true;
}

// Returns "missing" for an absent file, otherwise "ok", the open or query error, or the
// quick_check lines joined by newlines; problem is set only when the result is not "ok". It uses
// its own connection name, so an open database connection is left alone.
QString TdmNVTools::checkFile(const QString &file, QString *problem) {
    if (!QFileInfo::exists(file)) {
        if (problem)
            *problem = QStringLiteral("arquivo não encontrado: ") + file;
        return QStringLiteral("missing");
    }
    const QString name =
        QStringLiteral("ZUVData-check-%1").arg(g_connectionSerial.fetchAndAddRelaxed(1));
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        // Read-write only so that SQLite may roll back a crashed write's journal; nothing else
        // is written.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!db.open()) {
            result = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("PRAGMA quick_check"))) {
                result = query.lastError().text();
            } else {
                QStringList lines;
                while (query.next())
                    lines << query.value(0).toString();
                result = lines.join(QLatin1Char('\n'));
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    if (problem && result != QLatin1String("ok"))
        *problem = result;
    return result;
}
