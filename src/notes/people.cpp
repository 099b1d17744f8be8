/*
 * Reads and writes persons and logins on the SQLite connection held by TdmNVTools, and keeps an
 * in-memory list of logins. TPessoa and TLogin each stand for one record, tracked by its code.
 * Each public operation names itself in m_procName, checks the connection, runs prepared
 * statements through execWith and wraps its writes in inTransaction. Failures go through report,
 * which stores the shared last message and may call the callback. TLogin finds or adds its person
 * before its own row, seals the password on write and unseals it in takeRow. TLoginMan loads every
 * login with its person into a vector, with a current index and copy that logFind sets and logUPD
 * writes back.
 */
#include "notes/people.h"

#include "core/log.h"
#include "notes/notes_database.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Shared by every TPessoa, TLogin and TLoginMan and by setLastDatabaseMessage; each report
// overwrites it, so it holds only the latest message.
QString g_lastMessage;

// The permission columns hold the texts "True" and "False", not integers, so this and flagOf must
// stay in step.
QString flagText(bool on) {
    return on ? QStringLiteral("True") : QStringLiteral("False");
}
// Any value other than the exact text "True" reads as false: a null column, "true" and "1" all
// give false.
bool flagOf(const QVariant &value) {
    return value.toString() == QLatin1String("True");
}

// Runs a prepared statement with its values; false (and the error logged) on failure.
bool execWith(QSqlQuery &query, const QString &sql, const QVariantList &values) {
    if (!query.prepare(sql)) {
        addLog(QStringLiteral("Banco de dados - ") + query.lastError().text());
        return false;
    }
    // Values bind by position, so their order must follow the ? marks in sql.
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec()) {
        addLog(QStringLiteral("Banco de dados - ") + query.lastError().text());
        return false;
    }
    return true;
}

// The next code of a table: one more than the largest, 1 for an empty table.
std::optional<int> nextCode(QSqlDatabase &db, const QString &sql) {
    QSqlQuery query(db);
    // Gives nullopt when the statement fails or returns no row. The SQL must put the largest code
    // in its first column, wrapped in COALESCE so an empty table gives 0 and not null: with a
    // largest code of 41 the result is 42, and with no rows it is 1.
    if (!execWith(query, sql, {}) || !query.next())
        return std::nullopt;
    return query.value(0).toInt() + 1;
}

// A write in one transaction: commit when body says so, else (or on a failed commit) rollback.
template <class Body> bool inTransaction(QSqlDatabase &db, Body body) {
    // A body must not call a method that opens its own transaction: SQLite refuses a BEGIN inside
    // an open transaction, so the inner transaction() would fail.
    if (!db.transaction())
        return false;
    if (!body()) {
        db.rollback();
        return false;
    }
    // The rollback after a failed commit keeps the connection from staying inside an open
    // transaction.
    if (!db.commit()) {
        db.rollback();
        return false;
    }
    return true;
}

} // namespace

// Each enum value maps to its own name; the return after the switch covers any value outside the
// enum.
QString queryResponseName(TBDQueryResponse response) {
    switch (response) {
    case qbdOK:
        return QStringLiteral("qbdOK");
    case qbdFail:
        return QStringLiteral("qbdFail");
    case qbdExist:
        return QStringLiteral("qbdExist");
    case qbdNoExist:
        return QStringLiteral("qbdNoExist");
    case qbdUnknow:
        return QStringLiteral("qbdUnknow");
    }
    return QStringLiteral("qbdUnknow");
}

QString lastDatabaseMessage() {
    return g_lastMessage;
}
void setLastDatabaseMessage(const QString &mess) {
    g_lastMessage = mess;
}

// ---- TPessoa

TPessoa::TPessoa(TdmNVTools *dm) : m_dm(dm) {}

// Callers set m_procName before calling this, and again after any nested operation, because the
// nested call overwrites it.
void TPessoa::report(const QString &mess, bool callback) {
    g_lastMessage = mess;
    if (callback && m_bdEvent)
        m_bdEvent(m_procName, mess);
}

bool TPessoa::connected() {
    return m_dm && m_dm->isConnected();
}

// On a match m_pessCodInBD takes the stored code. When there is no match it is left untouched.
// With duplicate addresses, whichever row SQLite returns first wins.
TBDQueryResponse TPessoa::pessFindIn(QSqlDatabase &db) {
    // An empty address names nobody: it never matches a person without one.
    if (m_email.isEmpty())
        return qbdUnknow;
    QSqlQuery query(db);
    if (!execWith(query, QStringLiteral("SELECT codPessoa FROM pessoa WHERE email = ? LIMIT 1"),
                  {m_email}))
        return qbdFail;
    if (!query.next())
        return qbdUnknow;
    m_pessCodInBD = query.value(0).toInt();
    return qbdExist;
}

// Not found gives qbdUnknow with no message; only a failure reports.
TBDQueryResponse TPessoa::pessBDFind() {
    m_procName = QStringLiteral("pessBDFind");
    if (!connected()) {
        report(QStringLiteral("Erro ao buscar pessoa"));
        return qbdFail;
    }
    QSqlDatabase db = m_dm->database();
    const TBDQueryResponse result = pessFindIn(db);
    if (result == qbdFail)
        report(QStringLiteral("Erro ao buscar pessoa"));
    return result;
}

TBDQueryResponse TPessoa::pessBDAdd() {
    // Reset first, so a failed add never leaves the code of an earlier record behind.
    m_pessCodInBD = -1;
    const TBDQueryResponse found = pessBDFind();
    m_procName = QStringLiteral("pessBDAdd");
    // The address is already stored, so the stored row takes the current name instead. This path
    // returns qbdUnknow on success, never qbdExist.
    if (found == qbdExist) {
        const TBDQueryResponse changed = pessBDAlt();
        m_procName = QStringLiteral("pessBDAdd");
        return changed == qbdFail ? qbdFail : qbdUnknow;
    }
    // An empty address also arrives here as qbdUnknow, so each add of a person without an address
    // inserts a new row.
    if (found == qbdFail || !connected()) {
        report(QStringLiteral("Não foi possível inserir a pessoa no BD"));
        return qbdFail;
    }
    QSqlDatabase db = m_dm->database();
    int code = -1;
    // MAX and INSERT run in one transaction. A new person is stored as active ("True").
    const bool ok = inTransaction(db, [&] {
        const std::optional<int> next =
            nextCode(db, QStringLiteral("SELECT COALESCE(MAX(codPessoa), 0) FROM pessoa"));
        if (!next)
            return false;
        code = *next;
        QSqlQuery insert(db);
        return execWith(insert,
                        QStringLiteral("INSERT INTO pessoa (codPessoa, Nome, email, ativa) "
                                       "VALUES (?, ?, ?, ?)"),
                        {code, m_nome, m_email, QStringLiteral("True")});
    });
    if (!ok) {
        report(QStringLiteral("Não foi possível inserir a pessoa no BD"));
        return qbdFail;
    }
    // The code is set only after the commit has succeeded.
    m_pessCodInBD = code;
    return qbdExist;
}

// If no row has that code the update changes nothing, which gives qbdUnknow rather than success.
TBDQueryResponse TPessoa::pessAltIn(QSqlDatabase &db) {
    QSqlQuery update(db);
    if (!execWith(update,
                  QStringLiteral("UPDATE pessoa SET Nome = ?, email = ? WHERE codPessoa = ?"),
                  {m_nome, m_email, m_pessCodInBD}))
        return qbdFail;
    return update.numRowsAffected() > 0 ? qbdExist : qbdUnknow;
}

TBDQueryResponse TPessoa::pessBDAlt() {
    m_procName = QStringLiteral("pessBDAlt");
    // A fresh object still has code -1, so it reports "not found" here with the callback
    // suppressed.
    if (m_pessCodInBD <= 0) {
        report(QStringLiteral("Registro não encontrado"), false);
        return qbdUnknow;
    }
    if (!connected()) {
        report(QStringLiteral("Não foi possível atualizar a pessoa no BD"));
        return qbdFail;
    }
    QSqlDatabase db = m_dm->database();
    TBDQueryResponse result = qbdFail;
    // No row changed is no success: nothing was there to change.
    const bool ok = inTransaction(db, [&] {
        result = pessAltIn(db);
        // Returning false on qbdUnknow rolls back, which is harmless because nothing was written,
        // and leaves result for the caller to tell not-found apart from failure.
        return result == qbdExist;
    });
    if (ok)
        return qbdExist;
    if (result == qbdUnknow) {
        report(QStringLiteral("Registro não encontrado"), false);
        return qbdUnknow;
    }
    report(QStringLiteral("Não foi possível atualizar a pessoa no BD"));
    return qbdFail;
}

TBDQueryResponse TPessoa::pessBDDel() {
    m_procName = QStringLiteral("pessBDDel");
    if (m_pessCodInBD <= 0) {
        report(QStringLiteral("Registro não encontrado"), false);
        return qbdUnknow;
    }
    if (!connected()) {
        report(QStringLiteral("Não foi possível atualizar a pessoa no BD"));
        return qbdFail;
    }
    QSqlDatabase db = m_dm->database();
    bool found = true;
    const bool ok = inTransaction(db, [&] {
        // Its logins go with it: a code used again must not hand them to the next person.
        QSqlQuery logins(db);
        if (!execWith(logins, QStringLiteral("DELETE FROM login WHERE codPessoa = ?"),
                      {m_pessCodInBD}))
            return false;
        QSqlQuery del(db);
        if (!execWith(del, QStringLiteral("DELETE FROM pessoa WHERE codPessoa = ?"),
                      {m_pessCodInBD}))
            return false;
        // If there was no person row, the rollback also restores the logins already deleted in
        // this transaction.
        found = del.numRowsAffected() > 0;
        return found;
    });
    // On success the object keeps its code and fields, and pessDeleted is not set.
    if (ok)
        return qbdNoExist;
    if (!found) {
        report(QStringLiteral("Registro não encontrado"), false);
        return qbdUnknow;
    }
    report(QStringLiteral("Não foi possível atualizar a pessoa no BD"));
    return qbdFail;
}

bool TPessoa::pessPopulate(int cod) {
    m_procName = QStringLiteral("PessPopulate");
    if (!connected()) {
        report(QStringLiteral("Pessoa não encontrada pelo código para popular"));
        return false;
    }
    QSqlDatabase db = m_dm->database();
    QSqlQuery query(db);
    // On failure or a missing row the fields keep their previous values.
    if (!execWith(query,
                  QStringLiteral("SELECT codPessoa, Nome, email FROM pessoa WHERE codPessoa = ?"),
                  {cod}) ||
        !query.next()) {
        report(QStringLiteral("Pessoa não encontrada pelo código para popular"));
        return false;
    }
    m_pessCodInBD = query.value(0).toInt();
    m_nome = query.value(1).toString();
    m_email = query.value(2).toString();
    return true;
}

// ---- TLogin

TLogin::TLogin(TdmNVTools *dm) : TPessoa(dm) {}

// Seals the UTF-8 bytes of the plain password. Gives nullopt without a data module, or whatever
// seal gives otherwise.
std::optional<QByteArray> TLogin::sealedPassword() const {
    if (!m_dm)
        return std::nullopt;
    return m_dm->secrets().seal(m_senha.toUtf8());
}

TBDQueryResponse TLogin::logBDFind() {
    m_procName = QStringLiteral("LogBDFind");
    // Reset first, so after a failed or empty lookup the object no longer points at an earlier
    // login. The lookup is by user name only, whatever the person.
    m_logCodInBD = -1;
    if (!connected()) {
        report(QStringLiteral("Erro ao buscar login"));
        return qbdFail;
    }
    QSqlDatabase db = m_dm->database();
    QSqlQuery query(db);
    if (!execWith(query, QStringLiteral("SELECT codLogin FROM login WHERE Usuario = ? LIMIT 1"),
                  {m_userName})) {
        report(QStringLiteral("Erro ao buscar login"));
        return qbdFail;
    }
    if (!query.next())
        return qbdUnknow;
    m_logCodInBD = query.value(0).toInt();
    return qbdExist;
}

TBDQueryResponse TLogin::logBDAdd() {
    m_procName = QStringLiteral("LogBDAdd");
    // Checked first, so that a refused login leaves no person behind.
    if (m_senha.isEmpty()) {
        report(QStringLiteral("Senha inválida"));
        return qbdFail;
    }
    // pessBDAdd repeats the find itself. A person found by address is reused, and m_pessCodInBD is
    // set on either path.
    if (pessBDFind() != qbdExist && pessBDAdd() != qbdExist) {
        m_procName = QStringLiteral("LogBDAdd");
        report(QStringLiteral("Não foi possível inserir a pessoa no BD"));
        return qbdFail;
    }
    m_procName = QStringLiteral("LogBDAdd");
    if (m_pessCodInBD <= 0) {
        report(QStringLiteral("código de pessoa inválido no BD"));
        return qbdFail;
    }
    const TBDQueryResponse found = logBDFind();
    m_procName = QStringLiteral("LogBDAdd");
    // Same user name already stored: it becomes an update, which also rewrites the person's name
    // and address. The result is qbdUnknow on success.
    if (found == qbdExist) {
        const TBDQueryResponse changed = logBDAlt();
        m_procName = QStringLiteral("LogBDAdd");
        return changed == qbdFail ? qbdFail : qbdUnknow;
    }
    if (found == qbdFail) {
        report(QStringLiteral("Erro inserindo dados de login"));
        return qbdFail;
    }
    QSqlDatabase db = m_dm->database();
    const std::optional<int> next =
        nextCode(db, QStringLiteral("SELECT COALESCE(MAX(codLogin), 0) FROM login"));
    if (!next || *next < 0) {
        report(QStringLiteral("Código inválido para login no BD"));
        return qbdFail;
    }
    // Sealing happens before the transaction. A failed seal short-circuits the insert and reports
    // the same insert error.
    const std::optional<QByteArray> sealed = sealedPassword();
    const bool ok =
        sealed && inTransaction(db, [&] {
            QSqlQuery insert(db);
            return execWith(
                insert,
                QStringLiteral("INSERT INTO login (codLogin, codPessoa, Usuario, senha, Resumo, "
                               "Contas, Privilegio, Insercao, Alteracao, Exclusao) VALUES (?, ?, "
                               "?, ?, ?, ?, ?, ?, ?, ?)"),
                {*next, m_pessCodInBD, m_userName, *sealed, flagText(m_resumo), flagText(m_conta),
                 flagText(m_privilegios), flagText(m_insercao), flagText(m_alteracao),
                 flagText(m_exclusao)});
        });
    if (!ok) {
        report(QStringLiteral("Erro inserindo dados de login"));
        return qbdFail;
    }
    // Both codes are set only after the commit.
    m_logCodInBD = *next;
    m_logCodPess = m_pessCodInBD;
    return qbdExist;
}

TBDQueryResponse TLogin::logBDAlt() {
    // The person is updated in its own transaction first, so it stays changed even if the login
    // update below fails. pessBDAlt's connection check also covers this method. A person code of
    // -1 fails here with qbdFail.
    if (pessBDAlt() != qbdExist) {
        m_procName = QStringLiteral("LogBDAlt");
        report(QStringLiteral("Não consegui alterar a pessoa no BD"));
        return qbdFail;
    }
    m_procName = QStringLiteral("LogBDAlt");
    if (m_logCodInBD <= 0) {
        report(QStringLiteral("Registro não encontrado"), false);
        return qbdUnknow;
    }
    QSqlDatabase db = m_dm->database();
    // An empty password keeps the stored one (the editor shows none to keep).
    std::optional<QByteArray> sealed;
    // A password unsealed as lost in takeRow is left empty, so saving such a login keeps the
    // stored sealed value.
    if (!m_senha.isEmpty()) {
        sealed = sealedPassword();
        if (!sealed) {
            report(QStringLiteral("Não consegui alterar o registro de login"));
            return qbdFail;
        }
    }
    bool changed = true;
    const bool ok = inTransaction(db, [&] {
        QSqlQuery update(db);
        QVariantList values{m_userName};
        QString sql = QStringLiteral("UPDATE login SET Usuario = ?");
        // The text and the value list grow together: with a new password there are 10 placeholders
        // and 10 values (Usuario, senha, six flags, two codes), without one there are 9.
        if (sealed) {
            sql += QStringLiteral(", senha = ?");
            values << *sealed;
        }
        sql += QStringLiteral(", Resumo = ?, Contas = ?, Privilegio = ?, Insercao = ?, "
                              "Alteracao = ?, Exclusao = ? WHERE codLogin = ? AND codPessoa = ?");
        values << flagText(m_resumo) << flagText(m_conta) << flagText(m_privilegios)
               << flagText(m_insercao) << flagText(m_alteracao) << flagText(m_exclusao)
               << m_logCodInBD << m_pessCodInBD;
        if (!execWith(update, sql, values))
            return false;
        changed = update.numRowsAffected() > 0;
        return changed;
    });
    if (ok)
        return qbdExist;
    if (!changed) {
        report(QStringLiteral("Registro não encontrado"), false);
        return qbdUnknow;
    }
    report(QStringLiteral("Não consegui alterar o registro de login"));
    return qbdFail;
}

TBDQueryResponse TLogin::logBDDel() {
    m_procName = QStringLiteral("LogBDDel");
    if (!connected()) {
        report(QStringLiteral("Não foi possivel excluir login do BD"));
        return qbdFail;
    }
    QSqlDatabase db = m_dm->database();
    bool found = true;
    const bool ok = inTransaction(db, [&] {
        // Deletes every login with this user name, whatever the codes held by the object. Person
        // codes are collected first because the rows are gone after the DELETE.
        QSqlQuery people(db);
        if (!execWith(people,
                      QStringLiteral("SELECT DISTINCT codPessoa FROM login WHERE Usuario = ?"),
                      {m_userName}))
            return false;
        QList<int> codes;
        while (people.next())
            codes << people.value(0).toInt();
        // Releases the read statement before the DELETE writes on the same connection.
        people.finish();
        QSqlQuery del(db);
        if (!execWith(del, QStringLiteral("DELETE FROM login WHERE Usuario = ?"), {m_userName}))
            return false;
        found = del.numRowsAffected() > 0;
        // No login row with this name rolls back and ends as qbdUnknow without a callback.
        if (!found)
            return false;
        // A person goes only when no login of theirs remains.
        for (int code : codes) {
            QSqlQuery person(db);
            if (!execWith(person,
                          QStringLiteral("DELETE FROM pessoa WHERE codPessoa = ? AND NOT EXISTS "
                                         "(SELECT 1 FROM login WHERE codPessoa = ?)"),
                          {code, code}))
                return false;
        }
        return true;
    });
    if (ok) {
        // Only the flag changes; the codes held by the object stay as they were.
        m_logDeleted = true;
        return qbdNoExist;
    }
    if (!found) {
        report(QStringLiteral("Registro não encontrado"), false);
        return qbdUnknow;
    }
    report(QStringLiteral("Não foi possivel excluir login do BD"));
    return qbdFail;
}

void TLogin::takeRow(int codLogin, int codPessoa, const QString &usuario, const QVariant &senha,
                     const bool flags[6]) {
    // The person code is taken from the login row as well, so a following pessPopulate or update
    // targets the owner.
    m_logCodInBD = codLogin;
    m_logCodPess = codPessoa;
    m_pessCodInBD = codPessoa;
    m_userName = usuario;
    // Cleared first: a null column means no password stored and leaves it empty. A value that
    // fails to unseal also leaves it empty but sets m_senhaLost.
    m_senha.clear();
    m_senhaLost = false;
    if (!senha.isNull()) {
        const std::optional<QByteArray> plain =
            m_dm ? m_dm->secrets().unseal(senha.toByteArray()) : std::nullopt;
        if (plain)
            m_senha = QString::fromUtf8(*plain);
        else
            m_senhaLost = true;
    }
    // The flag order is Resumo, Contas, Privilegio, Insercao, Alteracao, Exclusao, which is
    // columns 4 to 9 of both selects.
    m_resumo = flags[0];
    m_conta = flags[1];
    m_privilegios = flags[2];
    m_insercao = flags[3];
    m_alteracao = flags[4];
    m_exclusao = flags[5];
    m_logDeleted = false;
}

bool TLogin::logPopulate(const QString &userName) {
    m_procName = QStringLiteral("LogPopulate");
    if (!connected()) {
        report(QStringLiteral("Não foi possivel encontrar o usuário"));
        return false;
    }
    QSqlDatabase db = m_dm->database();
    QSqlQuery query(db);
    // LIMIT 2 is enough to see a duplicate user name without reading every row.
    if (!execWith(query,
                  QStringLiteral("SELECT codLogin, codPessoa, Usuario, senha, Resumo, Contas, "
                                 "Privilegio, Insercao, Alteracao, Exclusao FROM login WHERE "
                                 "Usuario = ? LIMIT 2"),
                  {userName})) {
        report(QStringLiteral("Não foi possivel encontrar o usuário"));
        return false;
    }
    if (!query.next()) {
        report(QStringLiteral("Não foi possivel encontrar o usuário"));
        return false;
    }
    // The values are read before the second next(), because that call moves the cursor.
    const int codLogin = query.value(0).toInt();
    const int codPessoa = query.value(1).toInt();
    const QString usuario = query.value(2).toString();
    const QVariant senha = query.value(3);
    bool flags[6];
    for (int i = 0; i < 6; ++i)
        flags[i] = flagOf(query.value(4 + i));
    // A second row with the same user name refuses the populate, and no field is changed.
    if (query.next()) {
        report(QStringLiteral("Não foi possivel encontrar o usuário"));
        return false;
    }
    query.finish();
    takeRow(codLogin, codPessoa, usuario, senha, flags);
    if (m_senhaLost)
        report(QStringLiteral("Não foi possível ler a senha gravada"));
    // A login whose person is missing still populates and returns true. The name and address keep
    // their old values, and the callback is suppressed.
    if (!pessPopulate(codPessoa)) {
        m_procName = QStringLiteral("LogPopulate");
        report(QStringLiteral("Não foi possível encontrar a pessoa ligada ao login"), false);
    }
    m_procName = QStringLiteral("LogPopulate");
    return true;
}

// ---- TLoginMan

TLoginMan::TLoginMan(TdmNVTools *dm) : m_dm(dm) {}

// Unlike TPessoa::report, this one always calls the callback when one is set.
void TLoginMan::report(const QString &mess) {
    g_lastMessage = mess;
    if (m_bdEvent)
        m_bdEvent(m_procName, mess);
}

const TLogin *TLoginMan::current() const {
    // Gives nullptr while m_index is out of range, as it is with -1 before any add.
    return m_index >= 0 && m_index < count() ? &m_logins[std::size_t(m_index)] : nullptr;
}

TBDQueryResponse TLoginMan::logBDFind() {
    m_procName = QStringLiteral("LogBDFind on Man");
    if (!m_dm || !m_dm->isConnected()) {
        report(QStringLiteral("Banco não conectado"));
        return qbdFail;
    }
    QSqlDatabase db = m_dm->database();
    QSqlQuery query(db);
    if (!execWith(query,
                  QStringLiteral("SELECT l.codLogin, l.codPessoa, l.Usuario, l.senha, l.Resumo, "
                                 "l.Contas, l.Privilegio, l.Insercao, l.Alteracao, l.Exclusao, "
                                 "p.codPessoa, p.Nome, p.email FROM login l LEFT JOIN pessoa p "
                                 "ON p.codPessoa = l.codPessoa ORDER BY l.codLogin"),
                  {})) {
        report(QStringLiteral("Banco não conectado"));
        return qbdFail;
    }
    bool any = false;
    // Rows are merged through logAdd into the list already held: a login code already present
    // replaces that entry. After the loop, the current entry is the last row read.
    while (query.next()) {
        any = true;
        TLogin login(m_dm);
        bool flags[6];
        for (int i = 0; i < 6; ++i)
            flags[i] = flagOf(query.value(4 + i));
        login.takeRow(query.value(0).toInt(), query.value(1).toInt(), query.value(2).toString(),
                      query.value(3), flags);
        login.setLogado(false);
        // A null p.codPessoa means the LEFT JOIN found no person. The login then keeps its own
        // codPessoa with an empty name and address.
        if (!query.value(10).isNull()) {
            login.setPessCodInBD(query.value(10).toInt());
            login.setPessNome(query.value(11).toString());
            login.setPessEmail(query.value(12).toString());
        }
        logAdd(login);
    }
    // An empty table gives qbdNoExist and still calls the callback.
    if (!any) {
        report(QStringLiteral("Nenhum registro encontrado."));
        return qbdNoExist;
    }
    return qbdExist;
}

TBDQueryResponse TLoginMan::logExist() {
    m_procName = QStringLiteral("LogExist");
    if (!m_dm || !m_dm->isConnected()) {
        report(QStringLiteral("Banco não conectado"));
        return qbdFail;
    }
    QSqlDatabase db = m_dm->database();
    QSqlQuery query(db);
    if (!execWith(query, QStringLiteral("SELECT COUNT(*) FROM login"), {}) || !query.next()) {
        // The count failure is logged with its own prefix before the general message, in addition
        // to execWith's log.
        addLog(QStringLiteral("TLoginMan - LogExist - contagem : ") + query.lastError().text());
        report(QStringLiteral("Banco não conectado"));
        return qbdFail;
    }
    return query.value(0).toInt() > 0 ? qbdExist : qbdNoExist;
}

int TLoginMan::logFind(const TLogin &logInfo) {
    // By login code: one person may hold several logins.
    for (std::size_t i = 0; i < m_logins.size(); ++i) {
        // A login with no stored code (0 or less) never matches, so logAdd always appends it. A
        // match also becomes the current entry and is copied into m_loginAtu.
        if (logInfo.logCodInBD() > 0 && m_logins[i].logCodInBD() == logInfo.logCodInBD()) {
            m_index = int(i);
            m_loginAtu = m_logins[i];
            return m_index;
        }
    }
    return -1;
}

int TLoginMan::logAdd(const TLogin &logInfo) {
    // Returns 0 both when appending and when replacing, because logAlt passes on logUPD's 0.
    if (logFind(logInfo) >= 0)
        return logAlt(logInfo);
    m_logins.push_back(logInfo);
    m_index = count() - 1;
    m_loginAtu = logInfo;
    return 0;
}

int TLoginMan::logAlt(const TLogin &logInfo) {
    // Overwrites the entry at m_index, which is the matching one only when logFind has just run.
    // Called on its own, it replaces whatever entry is current.
    m_loginAtu = logInfo;
    return logUPD();
}

int TLoginMan::logUPD() {
    // Copies the current copy back into the vector. It does nothing when there is no copy yet or
    // the index is out of range.
    if (m_loginAtu && m_index >= 0 && m_index < count())
        m_logins[std::size_t(m_index)] = *m_loginAtu;
    return 0;
}

int TLoginMan::setLogado(const TLogin &logInfo, bool logado) {
    // A login whose code is not in the list changes nothing. On a match the copy is updated first
    // and then written back into the vector.
    if (logFind(logInfo) >= 0) {
        m_loginAtu->setLogado(logado);
        logUPD();
    }
    return -1;
}
