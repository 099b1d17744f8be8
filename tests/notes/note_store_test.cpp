/*
 * Runs TNoteStore over a database opened through TNotesFixture, with the fixture's clock as the
 * current time. Covers literal text search, the date lists and the trash, the index behind
 * due-time queries, and protected text. Protected text must be sealed in the file, readable only
 * after unlocking, and leave no old plain bytes after protecting or emptying the trash.
 */
#include "notes/note_store.h"
#include "notes/notes_database.h"
#include "notes_fixture.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using norva::test::TNotesFixture;

namespace {

// A rule with a start date is what puts a note into a dated list and lets it fall due.
TNote noteAt(const QString &title, const QDateTime &start) {
    TNote note;
    note.titulo = title;
    note.tipo = QStringLiteral("Lembrete");
    note.hasRule = true;
    note.rule.start = start;
    return note;
}

// Titles keep the order that list returned, so the comparisons also check order.
QStringList titles(const QList<TNote> &notes) {
    QStringList out;
    for (const TNote &n : notes)
        out << n.titulo;
    return out;
}

} // namespace

TEST(NoteStore, SearchIsLiteral) {
    TNotesFixture f(QStringLiteral("notes-search"));
    auto dm = f.open();
    TNoteStore store(dm.get(), f.clock.timeZone());
    // Near-misses: "500 reais" would match "50%", and "axb" would match "a_b", if % and _ acted as
    // LIKE wildcards. The quote checks that the search text does not break the query.
    for (const char *title : {"50% de desconto", "500 reais", "a_b", "axb", "d'Ávila", "d Avila"}) {
        TNote note;
        note.titulo = QString::fromUtf8(title);
        ASSERT_TRUE(store.save(note, f.clock)) << store.error().toStdString();
    }
    struct TCase {
        const char *text;
        QStringList expected;
    } cases[] = {
        {"50%", {QStringLiteral("50% de desconto")}},
        {"a_b", {QStringLiteral("a_b")}},
        {"d'Ávila", {QStringLiteral("d'Ávila")}},
    };
    for (const TCase &c : cases) {
        TNoteFilter filter;
        filter.text = QString::fromUtf8(c.text);
        // The arguments after the filter are the current time, a limit and an offset.
        EXPECT_EQ(titles(store.list(filter, f.clock, 100, 0)), c.expected) << c.text;
    }
}

TEST(NoteStore, TodayPastFutureAndTrash) {
    TNotesFixture f(QStringLiteral("notes-lists"));
    auto dm = f.open();
    TNoteStore store(dm.get(), f.clock.timeZone());
    TNote today = noteAt(QStringLiteral("hoje"), f.clock.addSecs(3600));
    TNote future = noteAt(QStringLiteral("futura"), f.clock.addDays(3));
    TNote plain;
    plain.titulo = QStringLiteral("sem data");
    ASSERT_TRUE(store.save(today, f.clock));
    ASSERT_TRUE(store.save(future, f.clock));
    // Saved two days back with no rule, so the note falls in nlAnteriores rather than nlHoje.
    ASSERT_TRUE(store.save(plain, f.clock.addDays(-2)));
    TNoteFilter filter;
    filter.list = nlHoje;
    EXPECT_EQ(titles(store.list(filter, f.clock, 10, 0)), QStringList{QStringLiteral("hoje")});
    filter.list = nlFuturas;
    EXPECT_EQ(titles(store.list(filter, f.clock, 10, 0)), QStringList{QStringLiteral("futura")});
    filter.list = nlAnteriores;
    EXPECT_EQ(titles(store.list(filter, f.clock, 10, 0)), QStringList{QStringLiteral("sem data")});

    // A trashed note leaves the other lists, as the empty nlFuturas below shows.
    ASSERT_TRUE(store.moveToTrash(future.codNota));
    filter.list = nlFuturas;
    EXPECT_TRUE(store.list(filter, f.clock, 10, 0).isEmpty());
    filter.list = nlLixeira;
    EXPECT_EQ(titles(store.list(filter, f.clock, 10, 0)), QStringList{QStringLiteral("futura")});
    // A note in the trash never falls due.
    EXPECT_EQ(titles(store.due(f.clock.addDays(10).toSecsSinceEpoch())),
              QStringList{QStringLiteral("hoje")});
    // emptyTrash returns how many notes it removed; the other two notes remain.
    EXPECT_EQ(store.emptyTrash(), 1);
    EXPECT_EQ(store.count(), 2);
}

// Both due-time queries must be planned as a SEARCH on the nota_proximo index, not as a scan of
// the table.
TEST(NoteStore, DueQueriesUseThePartialIndex) {
    TNotesFixture f(QStringLiteral("notes-plan"));
    auto dm = f.open();
    QSqlDatabase db = dm->database();
    QSqlQuery q(db);
    for (const char *sql :
         {"EXPLAIN QUERY PLAN SELECT codNota FROM nota WHERE Proximo IS NOT NULL AND Proximo <= 5 "
          "ORDER BY Proximo LIMIT 1000",
          "EXPLAIN QUERY PLAN SELECT MIN(Proximo) FROM nota WHERE Proximo IS NOT NULL"}) {
        ASSERT_TRUE(q.exec(QString::fromLatin1(sql)));
        QString plan;
        while (q.next())
            plan += q.value(3).toString() + QLatin1Char('\n');
        EXPECT_TRUE(plan.contains(QStringLiteral("SEARCH")) &&
                    plan.contains(QStringLiteral("nota_proximo")))
            << plan.toStdString();
    }
}

TEST(NoteStore, ProtectedTextIsSealedUnderThePasswordOrThePhrase) {
    TNotesFixture f(QStringLiteral("notes-crypt"));
    qint64 cod = -1;
    {
        auto dm = f.open();
        TNoteStore store(dm.get(), f.clock.timeZone());
        TNote note;
        note.titulo = QStringLiteral("Banco");
        note.texto = QStringLiteral("conta 1234-5 senha quatro");
        note.criptografada = true;
        // Refused while no notes password is set.
        EXPECT_FALSE(store.save(note, f.clock));
        ASSERT_TRUE(store.setNotesPassword(QStringLiteral("notas!"), QStringLiteral("meu gato")));
        ASSERT_TRUE(store.save(note, f.clock));
        cod = note.codNota;
        // Refused here, with a protected note stored.
        EXPECT_FALSE(store.clearNotesPassword());
    }
    // Runs after the block has closed the store. The title stays in plain bytes while the text
    // does not.
    EXPECT_FALSE(f.fileBytes(f.dbFile()).contains("conta 1234-5"));
    EXPECT_TRUE(f.fileBytes(f.dbFile()).contains("Banco"));
    auto dm = f.open();
    TNoteStore store(dm.get(), f.clock.timeZone());
    // Before unlocking, a protected note reads back with empty text.
    EXPECT_TRUE(store.read(cod)->texto.isEmpty());
    EXPECT_FALSE(store.unlockNotes(QStringLiteral("errada")));
    // Unlocks with the second value given to setNotesPassword.
    ASSERT_TRUE(store.unlockNotes(QStringLiteral("meu gato")));
    EXPECT_EQ(store.read(cod)->texto, QStringLiteral("conta 1234-5 senha quatro"));
}

// A note made protected, or emptied from the trash, leaves none of its old text in the file.
TEST(NoteStore, NoOldBytesAfterProtectingOrEmptyingTheTrash) {
    TNotesFixture f(QStringLiteral("notes-old-bytes"));
    auto dm = f.open();
    TNoteStore store(dm.get(), f.clock.timeZone());
    ASSERT_TRUE(store.setNotesPassword(QStringLiteral("pw"), QStringLiteral("frase")));
    QList<TNote> notes;
    for (int i = 0; i < 6; ++i) {
        TNote note;
        note.titulo = QStringLiteral("t%1").arg(i);
        // Each text is a numbered marker repeated four times, easy to find in the raw file.
        note.texto = QStringLiteral("TEXTO-SIGILOSO-%1-").arg(i).repeated(4);
        ASSERT_TRUE(store.save(note, f.clock));
        notes << note;
    }
    notes[2].criptografada = true;
    ASSERT_TRUE(store.save(notes[2], f.clock));
    ASSERT_TRUE(store.moveToTrash(notes[4].codNota));
    ASSERT_EQ(store.emptyTrash(), 1);
    const QByteArray bytes = f.fileBytes(f.dbFile());
    // Note 3 is never touched, so finding its text shows the byte search works and gives the two
    // misses below their meaning.
    EXPECT_TRUE(bytes.contains("TEXTO-SIGILOSO-3-"));
    EXPECT_FALSE(bytes.contains("TEXTO-SIGILOSO-2-"));
    EXPECT_FALSE(bytes.contains("TEXTO-SIGILOSO-4-"));
}
