#pragma once

#include "notes/note_rule.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <optional>

class TdmNVTools;

// A date and time as the notes show it: "dd/MM/yyyy HH:mm".
inline QString noteTimeText(const QDateTime &when) {
    return when.toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

// One row of "nota".
struct TNote {
    qint64 codNota = -1;
    QString titulo;
    QString texto;     // plain; empty while a protected note is locked
    QByteArray sealed; // the stored text of a protected note
    QString tipo = QStringLiteral("Anotação");
    QString projeto = QStringLiteral("Nenhum");
    bool criptografada = false;
    QDateTime criada, alterada;
    bool hasRule = false; // no rule: a note that never falls due
    TNoteRule rule;
    std::optional<qint64> proximo; // next due, UTC seconds
    std::optional<qint64> avisado; // last firing, UTC seconds
    bool oculta = false;
    bool lixeira = false;
};

// The lists of the notes window.
enum TNoteList { nlBusca, nlHoje, nlAnteriores, nlFuturas, nlLixeira };

struct TNoteFilter {
    TNoteList list = nlBusca;
    QString text;    // "Busca": searched literally in title and text
    QString tipo;    // empty: every kind
    QString projeto; // empty or "Nenhum": every project
    bool showHidden = false;
};

// The notes in the database, with their rule, next occurrence and protection.
class TNoteStore {
public:
    explicit TNoteStore(TdmNVTools *dm, QTimeZone zone = QTimeZone::systemTimeZone());

    // Writes a new note (codNota set) or changes a stored one; the next occurrence is worked
    // out from now. False with the reason in error() on failure.
    bool save(TNote &note, const QDateTime &now);
    std::optional<TNote> read(qint64 codNota);
    QList<TNote> list(const TNoteFilter &filter, const QDateTime &now, int limit, int offset);
    bool moveToTrash(qint64 codNota, bool toTrash = true);
    // Deletes every note in the trash; the count deleted, -1 on failure.
    int emptyTrash();
    qint64 count();

    // Reminders: the notes due at or before now, oldest first, and the next time one is due.
    QList<TNote> due(qint64 nowSecs, int limit = 1000);
    std::optional<qint64> nextDue();
    // Sets each note's next occurrence after now and its last firing to now, in one transaction.
    bool markFired(const QList<TNote> &notes, const QDateTime &now);

    // Many notes at once through one prepared statement, committed every batch rows; after
    // each commit committed(total) is called.
    bool addMany(const QList<TNote> &notes, int batch, const std::function<void(qint64)> &committed,
                 const QDateTime &now);

    // Protected notes: a notes key kept in "parametro", sealed under the password and, apart,
    // under the recovery phrase.
    bool hasNotesPassword();
    bool setNotesPassword(const QString &password, const QString &phrase);
    bool unlockNotes(const QString &passwordOrPhrase);
    bool clearNotesPassword(); // only when no note is protected
    bool notesUnlocked() const { return !m_notesKey.isEmpty(); }

    QString error() const { return m_error; }
    QTimeZone zone() const { return m_zone; }

    // "LIKE" text that matches text literally (escape character '\').
    static QString likePattern(const QString &text);

private:
    bool fillNext(TNote &note, const QDateTime &now);
    std::optional<QByteArray> param(const QString &name);
    bool setParam(const QString &name, const QVariant &value);

    TdmNVTools *m_dm;
    QTimeZone m_zone;
    QByteArray m_notesKey;
    QString m_error;
};
