/*
 * Stores notes in the nota table and the notes key in parametro, through the TdmNVTools
 * connection. save and addMany write notes after filling Proximo, the next due time in epoch
 * seconds, from each rule. read, list and due rebuild notes with noteOf, which unseals encrypted
 * text with m_notesKey. markFired moves Proximo on after a notice, and the password methods seal
 * one notes key under both a password and a recovery phrase. Failures leave their text in m_error,
 * and most methods return an empty or failing result when the database is not connected.
 */
#include "notes/note_store.h"

#include "core/log.h"
#include "notes/notes_database.h"
#include "notes/secret_store.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {

// noteOf reads values by these positions, so any change to this order must be made there too.
const QString kColumns = QStringLiteral(
    "codNota, Titulo, Texto, Tipo, Projeto, Criptografada, Criada, Alterada, Regra, Inicio, Fim, "
    "Proximo, Avisado, Oculta, Lixeira");
// Rule dates are stored as local wall-clock text with no zone or offset, and are read back in
// m_zone.
const QString kLocalFormat = QStringLiteral("yyyy-MM-ddTHH:mm:ss");
const QString kKeyByPassword = QStringLiteral("notasChaveSenha");
const QString kKeyByPhrase = QStringLiteral("notasChaveFrase");

QVariant optionalValue(const std::optional<qint64> &value) {
    // A null of type LongLong binds SQL NULL when there is no value.
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::LongLong));
}

std::optional<qint64> optionalOf(const QVariant &value) {
    if (value.isNull())
        return std::nullopt;
    return value.toLongLong();
}

} // namespace

TNoteStore::TNoteStore(TdmNVTools *dm, QTimeZone zone) : m_dm(dm), m_zone(std::move(zone)) {}

QString TNoteStore::likePattern(const QString &text) {
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped += u'%';
    for (const QChar c : text) {
        // "50%_a\b" becomes "%50\%\_a\\b%", which matches the text anywhere under the ESCAPE '\'
        // clause the queries use.
        if (c == u'\\' || c == u'%' || c == u'_')
            escaped += u'\\';
        escaped += c;
    }
    escaped += u'%';
    return escaped;
}

bool TNoteStore::fillNext(TNote &note, const QDateTime &now) {
    note.proximo.reset();
    // Notes without a rule, or in the trash, get no next occurrence; the function returns true on
    // every path.
    if (!note.hasRule || note.lixeira)
        return true;
    // Counting from now inclusive makes a rule that starts at now due at once.
    if (const auto next = firstOccurrenceFrom(note.rule, now, m_zone))
        note.proximo = next->toSecsSinceEpoch();
    return true;
}

bool TNoteStore::save(TNote &note, const QDateTime &now) {
    m_error.clear();
    if (!m_dm || !m_dm->isConnected()) {
        m_error = QStringLiteral("Banco não conectado");
        return false;
    }
    QVariant texto = note.texto;
    if (note.criptografada) {
        // A note read without the notes key has an empty texto but keeps its sealed bytes, so
        // saving it keeps those bytes rather than sealing an empty text. New text, or a note with
        // no sealed bytes yet, is sealed again.
        if (!note.texto.isEmpty() || note.sealed.isEmpty()) {
            const auto sealed = TSecretStore::sealWithKey(note.texto.toUtf8(), m_notesKey);
            if (!sealed) {
                m_error = QStringLiteral("Configure e informe a senha das anotações para "
                                         "criptografar");
                return false;
            }
            note.sealed = *sealed;
        }
        // Encrypted notes store the sealed bytes in Texto, never the plain text.
        texto = note.sealed;
    }
    // The creation time is set only once; every save updates Alterada and recomputes Proximo.
    if (!note.criada.isValid())
        note.criada = now;
    note.alterada = now;
    fillNext(note, now);
    QSqlDatabase db = m_dm->database();
    QSqlQuery query(db);
    // A codNota of zero or less marks a note that has not been inserted.
    const bool isNew = note.codNota <= 0;
    query.prepare(isNew ? QStringLiteral("INSERT INTO nota (Titulo, Texto, Tipo, Projeto, "
                                         "Criptografada, Criada, Alterada, Regra, Inicio, Fim, "
                                         "Proximo, Avisado, Oculta, Lixeira) VALUES (?, ?, ?, ?, "
                                         "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                        : QStringLiteral("UPDATE nota SET Titulo = ?, Texto = ?, Tipo = ?, "
                                         "Projeto = ?, Criptografada = ?, Criada = ?, Alterada = "
                                         "?, Regra = ?, Inicio = ?, Fim = ?, Proximo = ?, Avisado "
                                         "= ?, Oculta = ?, Lixeira = ? WHERE codNota = ?"));
    // Values are bound in placeholder order; the update binds codNota last, for its WHERE.
    query.addBindValue(note.titulo);
    query.addBindValue(texto);
    query.addBindValue(note.tipo);
    query.addBindValue(note.projeto);
    query.addBindValue(note.criptografada ? 1 : 0);
    query.addBindValue(note.criada.toSecsSinceEpoch());
    query.addBindValue(note.alterada.toSecsSinceEpoch());
    // A typed null QString binds SQL NULL to Regra, Inicio and Fim when there is no rule or no
    // value.
    const QVariant nullText(QMetaType(QMetaType::QString));
    query.addBindValue(note.hasRule ? QVariant(note.rule.toText()) : nullText);
    query.addBindValue(note.hasRule && note.rule.start.isValid()
                           ? QVariant(note.rule.start.toTimeZone(m_zone).toString(kLocalFormat))
                           : nullText);
    query.addBindValue(note.hasRule && note.rule.end
                           ? QVariant(note.rule.end->toTimeZone(m_zone).toString(kLocalFormat))
                           : nullText);
    query.addBindValue(optionalValue(note.proximo));
    query.addBindValue(optionalValue(note.avisado));
    query.addBindValue(note.oculta ? 1 : 0);
    query.addBindValue(note.lixeira ? 1 : 0);
    if (!isNew)
        query.addBindValue(note.codNota);
    if (!query.exec()) {
        m_error = query.lastError().text();
        addLog(QStringLiteral("Anotações - salvar : ") + m_error);
        return false;
    }
    // An update that matched no row means no note has this codNota.
    if (!isNew && query.numRowsAffected() == 0) {
        m_error = QStringLiteral("Registro não encontrado");
        return false;
    }
    if (isNew)
        note.codNota = query.lastInsertId().toLongLong();
    return true;
}

namespace {

TNote noteOf(const QSqlQuery &query, const QTimeZone &zone, const QByteArray &notesKey) {
    TNote note;
    note.codNota = query.value(0).toLongLong();
    note.titulo = query.value(1).toString();
    note.criptografada = query.value(5).toInt() != 0;
    if (note.criptografada) {
        // Without the right key, texto stays empty and only sealed holds the content.
        note.sealed = query.value(2).toByteArray();
        if (const auto plain = TSecretStore::unsealWithKey(note.sealed, notesKey))
            note.texto = QString::fromUtf8(*plain);
    } else {
        note.texto = query.value(2).toString();
    }
    note.tipo = query.value(3).toString();
    note.projeto = query.value(4).toString();
    note.criada = QDateTime::fromSecsSinceEpoch(query.value(6).toLongLong(), zone);
    note.alterada = QDateTime::fromSecsSinceEpoch(query.value(7).toLongLong(), zone);
    // A NULL Regra means there is no rule, and Inicio and Fim are read only when there is one.
    note.hasRule = !query.value(8).isNull();
    if (note.hasRule) {
        note.rule = TNoteRule::fromText(query.value(8).toString());
        auto local = [&](const QVariant &value) {
            // The stored text has no zone, so the parsed date and time are rebuilt in zone.
            QDateTime when = QDateTime::fromString(value.toString(), kLocalFormat);
            return QDateTime(when.date(), when.time(), zone);
        };
        note.rule.start = local(query.value(9));
        if (!query.value(10).isNull())
            note.rule.end = local(query.value(10));
    }
    note.proximo = optionalOf(query.value(11));
    note.avisado = optionalOf(query.value(12));
    note.oculta = query.value(13).toInt() != 0;
    note.lixeira = query.value(14).toInt() != 0;
    return note;
}

} // namespace

std::optional<TNote> TNoteStore::read(qint64 codNota) {
    if (!m_dm || !m_dm->isConnected())
        return std::nullopt;
    QSqlDatabase db = m_dm->database();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT ") + kColumns +
                  QStringLiteral(" FROM nota WHERE codNota = ?"));
    query.addBindValue(codNota);
    // A disconnected database, a failed query and a missing row all give none.
    if (!query.exec() || !query.next())
        return std::nullopt;
    return noteOf(query, m_zone, m_notesKey);
}

QList<TNote> TNoteStore::list(const TNoteFilter &filter, const QDateTime &now, int limit,
                              int offset) {
    QList<TNote> notes;
    if (!m_dm || !m_dm->isConnected())
        return notes;
    // The day bounds are today's midnight and the next midnight in m_zone, as epoch seconds.
    const QDate today = now.toTimeZone(m_zone).date();
    const qint64 dayStart = QDateTime(today, QTime(0, 0), m_zone).toSecsSinceEpoch();
    const qint64 dayEnd = QDateTime(today.addDays(1), QTime(0, 0), m_zone).toSecsSinceEpoch();
    // By the next occurrence, else the last one, else the creation.
    const QString key = QStringLiteral("COALESCE(Proximo, Avisado, Criada)");
    QString where =
        filter.list == nlLixeira ? QStringLiteral("Lixeira = 1") : QStringLiteral("Lixeira = 0");
    QVariantList values;
    QString order;
    switch (filter.list) {
    case nlBusca:
        // An empty search text matches every note outside the trash.
        if (!filter.text.isEmpty()) {
            where += QStringLiteral(" AND (Titulo LIKE ? ESCAPE '\\' OR (Criptografada = 0 AND "
                                    "Texto LIKE ? ESCAPE '\\'))");
            values << likePattern(filter.text) << likePattern(filter.text);
        }
        // codNota breaks ties, which keeps the order, and with it the LIMIT/OFFSET paging, stable.
        order = QStringLiteral("Alterada DESC, codNota DESC");
        break;
    // Hoje keeps keys within the half-open day [dayStart, dayEnd), Anteriores takes keys before it
    // and Futuras keys from the next midnight on, so the three lists never overlap.
    case nlHoje:
        where += QStringLiteral(" AND ") + key + QStringLiteral(" >= ? AND ") + key +
                 QStringLiteral(" < ?");
        values << dayStart << dayEnd;
        order = key + QStringLiteral(", codNota");
        break;
    case nlAnteriores:
        where += QStringLiteral(" AND ") + key + QStringLiteral(" < ?");
        values << dayStart;
        // Anteriores lists the most recent first; Hoje and Futuras list the soonest first.
        order = key + QStringLiteral(" DESC, codNota DESC");
        break;
    case nlFuturas:
        where += QStringLiteral(" AND ") + key + QStringLiteral(" >= ?");
        values << dayEnd;
        order = key + QStringLiteral(", codNota");
        break;
    case nlLixeira:
        order = QStringLiteral("Alterada DESC, codNota DESC");
        break;
    }
    if (!filter.tipo.isEmpty()) {
        where += QStringLiteral(" AND Tipo = ?");
        values << filter.tipo;
    }
    // "Nenhum" counts as no project filter.
    if (!filter.projeto.isEmpty() && filter.projeto != QLatin1String("Nenhum")) {
        where += QStringLiteral(" AND Projeto = ?");
        values << filter.projeto;
    }
    // Hidden notes are always shown in the trash.
    if (!filter.showHidden && filter.list != nlLixeira)
        where += QStringLiteral(" AND Oculta = 0");
    QSqlDatabase db = m_dm->database();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM nota WHERE ") +
                  where + QStringLiteral(" ORDER BY ") + order +
                  QStringLiteral(" LIMIT ? OFFSET ?"));
    // values were filled in the same order as their placeholders in where; limit and offset fill
    // the last two.
    for (const QVariant &value : values)
        query.addBindValue(value);
    query.addBindValue(limit);
    query.addBindValue(offset);
    if (!query.exec()) {
        m_error = query.lastError().text();
        addLog(QStringLiteral("Anotações - listar : ") + m_error);
        // A failed query returns the same empty list as no match; m_error and the log hold the
        // reason.
        return notes;
    }
    while (query.next())
        notes << noteOf(query, m_zone, m_notesKey);
    return notes;
}

bool TNoteStore::moveToTrash(qint64 codNota, bool toTrash) {
    // Reading and then saving the whole note sends the change through save, which keeps or reseals
    // the text and recomputes Proximo.
    std::optional<TNote> note = read(codNota);
    if (!note)
        return false;
    note->lixeira = toTrash;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // A note in the trash never falls due; one taken back is due again from now on.
    return save(*note, now);
}

int TNoteStore::emptyTrash() {
    if (!m_dm || !m_dm->isConnected())
        return -1;
    QSqlDatabase db = m_dm->database();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("DELETE FROM nota WHERE Lixeira = 1"))) {
        m_error = query.lastError().text();
        return -1;
    }
    // Returns the number of notes deleted, or -1 on failure.
    return query.numRowsAffected();
}

qint64 TNoteStore::count() {
    if (!m_dm || !m_dm->isConnected())
        return -1;
    QSqlDatabase db = m_dm->database();
    QSqlQuery query(db);
    // -1 tells a failure apart from an empty table.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM nota")) || !query.next())
        return -1;
    return query.value(0).toLongLong();
}

QList<TNote> TNoteStore::due(qint64 nowSecs, int limit) {
    QList<TNote> notes;
    if (!m_dm || !m_dm->isConnected())
        return notes;
    QSqlDatabase db = m_dm->database();
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT ") + kColumns +
                  QStringLiteral(" FROM nota WHERE Proximo IS NOT NULL AND Proximo <= ? ORDER BY "
                                 "Proximo LIMIT ?"));
    query.addBindValue(nowSecs);
    query.addBindValue(limit);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return notes;
    }
    while (query.next())
        notes << noteOf(query, m_zone, m_notesKey);
    return notes;
}

std::optional<qint64> TNoteStore::nextDue() {
    if (!m_dm || !m_dm->isConnected())
        return std::nullopt;
    QSqlDatabase db = m_dm->database();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT MIN(Proximo) FROM nota WHERE Proximo IS NOT NULL")) ||
        !query.next())
        return std::nullopt;
    // MIN over no rows gives a single NULL row, which becomes none.
    return optionalOf(query.value(0));
}

bool TNoteStore::markFired(const QList<TNote> &notes, const QDateTime &now) {
    if (!m_dm || !m_dm->isConnected())
        return false;
    QSqlDatabase db = m_dm->database();
    // All updates share one transaction, so any failure rolls back every note.
    if (!db.transaction())
        return false;
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE nota SET Proximo = ?, Avisado = ? WHERE codNota = ?"));
    for (const TNote &note : notes) {
        std::optional<qint64> next;
        // nextOccurrence looks strictly after now, so the occurrence just notified is not due
        // again. A once rule, or a rule past its end, gets Proximo NULL and stops falling due.
        if (note.hasRule)
            if (const auto when = nextOccurrence(note.rule, now, m_zone))
                next = when->toSecsSinceEpoch();
        update.addBindValue(optionalValue(next));
        // Avisado records the notice time, and list sorts by it once Proximo is NULL.
        update.addBindValue(now.toSecsSinceEpoch());
        update.addBindValue(note.codNota);
        if (!update.exec()) {
            m_error = update.lastError().text();
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        m_error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

bool TNoteStore::addMany(const QList<TNote> &notes, int batch,
                         const std::function<void(qint64)> &committed, const QDateTime &now) {
    // A batch size of zero or less is refused before anything is written.
    if (!m_dm || !m_dm->isConnected() || batch <= 0)
        return false;
    QSqlDatabase db = m_dm->database();
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral(
            "INSERT INTO nota (Titulo, Texto, Tipo, Projeto, Criada, Alterada, Regra, Inicio, "
            "Proximo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {
        m_error = insert.lastError().text();
        return false;
    }
    // Every inserted note gets this same time as both its creation and its change time.
    const qint64 created = now.toSecsSinceEpoch();
    const QVariant nullText(QMetaType(QMetaType::QString));
    qint64 total = 0;
    qsizetype i = 0;
    while (i < notes.size()) {
        if (!db.transaction()) {
            m_error = db.lastError().text();
            return false;
        }
        // Each transaction takes up to batch notes. With 450 notes and batch 200, commits follow
        // 200, 400 and 450 notes, and committed receives those totals.
        const qsizetype end = std::min(notes.size(), i + batch);
        for (; i < end; ++i) {
            // The note is copied, so fillNext doesn't change the caller's list.
            TNote note = notes[i];
            fillNext(note, now);
            insert.bindValue(0, note.titulo);
            insert.bindValue(1, note.texto);
            insert.bindValue(2, note.tipo);
            insert.bindValue(3, note.projeto);
            insert.bindValue(4, created);
            insert.bindValue(5, created);
            // Texto is bound as given, without sealing. Columns outside the insert list, such as
            // Criptografada, Fim and Lixeira, are not set here.
            insert.bindValue(6, note.hasRule ? QVariant(note.rule.toText()) : nullText);
            insert.bindValue(7, note.hasRule ? QVariant(note.rule.start.toTimeZone(m_zone).toString(
                                                   kLocalFormat))
                                             : nullText);
            insert.bindValue(8, optionalValue(note.proximo));
            if (!insert.exec()) {
                m_error = insert.lastError().text();
                db.rollback();
                // A failure undoes only the current batch: batches already committed stay, and the
                // last total passed to committed tells how far the insert got.
                return false;
            }
        }
        if (!db.commit()) {
            m_error = db.lastError().text();
            db.rollback();
            return false;
        }
        total = i;
        if (committed)
            committed(total);
    }
    return true;
}

std::optional<QByteArray> TNoteStore::param(const QString &name) {
    if (!m_dm || !m_dm->isConnected())
        return std::nullopt;
    QSqlDatabase db = m_dm->database();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("SELECT valor FROM parametro WHERE nome = ?"));
    query.addBindValue(name);
    if (!query.exec() || !query.next())
        return std::nullopt;
    // Returns none when the parameter is missing or the database is not connected.
    return query.value(0).toByteArray();
}

bool TNoteStore::setParam(const QString &name, const QVariant &value) {
    QSqlDatabase db = m_dm->database();
    QSqlQuery query(db);
    query.prepare(QStringLiteral("INSERT OR REPLACE INTO parametro (nome, valor) VALUES (?, ?)"));
    query.addBindValue(name);
    query.addBindValue(value);
    if (!query.exec()) {
        m_error = query.lastError().text();
        return false;
    }
    return true;
}

bool TNoteStore::hasNotesPassword() {
    // Only the password-sealed copy is checked.
    return param(kKeyByPassword).has_value();
}

bool TNoteStore::setNotesPassword(const QString &password, const QString &phrase) {
    m_error.clear();
    if (!m_dm || !m_dm->isConnected()) {
        m_error = QStringLiteral("Banco não conectado");
        return false;
    }
    if (password.isEmpty() || phrase.isEmpty()) {
        m_error = QStringLiteral("Informe a senha e a frase de recuperação");
        return false;
    }
    // An existing password can be replaced only while notesUnlocked() holds; otherwise the line
    // below would pick a new random key, and notes sealed with the old key would no longer open.
    if (hasNotesPassword() && !notesUnlocked()) {
        m_error = QStringLiteral("Informe primeiro a senha atual das anotações");
        return false;
    }
    // Keeping the loaded key leaves notes already encrypted readable, while a first password gets
    // a new random key.
    const QByteArray key = notesUnlocked() ? m_notesKey : TSecretStore::randomKey();
    const auto byPassword = TSecretStore::sealWithPassword(key, password, m_dm->limits());
    // The same key is sealed twice, so either the password or the phrase unlocks it.
    const auto byPhrase = TSecretStore::sealWithPassword(key, phrase, m_dm->limits());
    if (!byPassword || !byPhrase) {
        m_error = QStringLiteral("memória insuficiente para proteger a senha");
        return false;
    }
    QSqlDatabase db = m_dm->database();
    // Both copies are written in one transaction, so they always hold the same key, and m_notesKey
    // changes only after the commit.
    if (!db.transaction())
        return false;
    if (!setParam(kKeyByPassword, *byPassword) || !setParam(kKeyByPhrase, *byPhrase) ||
        !db.commit()) {
        db.rollback();
        return false;
    }
    m_notesKey = key;
    return true;
}

bool TNoteStore::unlockNotes(const QString &passwordOrPhrase) {
    // The password copy is tried first, then the phrase copy. A wrong input leaves m_notesKey as
    // it was.
    for (const QString &name : {kKeyByPassword, kKeyByPhrase}) {
        const std::optional<QByteArray> sealed = param(name);
        if (!sealed)
            continue;
        if (const auto key = TSecretStore::unsealWithPassword(*sealed, passwordOrPhrase)) {
            m_notesKey = *key;
            return true;
        }
    }
    return false;
}

bool TNoteStore::clearNotesPassword() {
    m_error.clear();
    if (!m_dm || !m_dm->isConnected())
        return false;
    QSqlDatabase db = m_dm->database();
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM nota WHERE Criptografada = 1")) ||
        !query.next())
        return false;
    // The key must stay while any note is encrypted, because without it those notes could not be
    // read.
    if (query.value(0).toLongLong() > 0) {
        m_error = QStringLiteral("Há anotações criptografadas: a senha não pode ser apagada");
        return false;
    }
    // The count result is released before the same query runs the delete.
    query.finish();
    if (!query.exec(QStringLiteral("DELETE FROM parametro WHERE nome IN ('notasChaveSenha', "
                                   "'notasChaveFrase')")))
        return false;
    // The key is cleared from memory only after both stored copies are deleted.
    m_notesKey.clear();
    return true;
}
