/*
 * Runs TLembreteMan over a TNoteStore, with the fixture's now field as the manager's clock. Tests
 * move time by assigning now and calling start() or check() directly. Alerts go to a sink that
 * records each message and its type. The cases cover an on-time alert, a single late alert for
 * many missed daily occurrences, a cap of five alerts plus a summary, and no work before start().
 */
#include "notes/note_store.h"
#include "notes/notes_database.h"
#include "notes/reminders.h"
#include "notes_fixture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using norva::test::TNotesFixture;

namespace {

struct TAlertLog {
    QList<QPair<QString, TAlertTypes>> alerts;
    TLembreteMan::TSink sink() {
        return [this](const QString &mess, TAlertTypes tipo) { alerts.append({mess, tipo}); };
    }
};

struct TReminderFixture : TNotesFixture {
    std::unique_ptr<TdmNVTools> dm;
    std::unique_ptr<TNoteStore> store;
    QDateTime now;
    TAlertLog log;
    std::unique_ptr<TLembreteMan> man;

    explicit TReminderFixture(const QString &name) : TNotesFixture(name) {
        dm = open();
        // The store uses the time zone of the fixture's clock, so reminder times are placed in
        // that zone.
        store = std::make_unique<TNoteStore>(dm.get(), clock.timeZone());
        now = clock;
        // The manager reads now through this lambda at each call, so a later assignment to now
        // moves its time.
        man = std::make_unique<TLembreteMan>(
            store.get(), [this] { return now; }, log.sink());
    }
    qint64 add(const QString &title, const QDateTime &start, bool daily = false) {
        TNote note;
        note.titulo = title;
        note.tipo = QStringLiteral("Lembrete");
        // Without daily, the rule has only a start and fires once; daily sets all seven week-day
        // bits, 0x7f.
        note.hasRule = true;
        note.rule.start = start;
        if (daily) {
            note.rule.kind = TNoteRule::rkWeekly;
            note.rule.weekDays = 0x7f;
        }
        EXPECT_TRUE(store->save(note, now)) << store->error().toStdString();
        // save fills in codNota, which the tests use to read the note back.
        return note.codNota;
    }
};

} // namespace

TEST(Reminders, OnTimeIsInformationAndTheNoteIsDone) {
    TReminderFixture f(QStringLiteral("rem-ontime"));
    const qint64 cod = f.add(QStringLiteral("Dentista"), f.now.addSecs(600));
    f.man->start();
    EXPECT_TRUE(f.log.alerts.isEmpty());
    // The first wait is positive but at most one minute, even though the reminder is ten minutes
    // away.
    EXPECT_GT(f.man->pendingWaitMs(), 0);
    EXPECT_LE(f.man->pendingWaitMs(), 60000);
    // After 630 seconds the reminder set 600 seconds ahead is due. It gives one information alert,
    // its next occurrence is cleared, and avisado is set to the check time.
    f.now = f.now.addSecs(630);
    EXPECT_EQ(f.man->check(), 1);
    ASSERT_EQ(f.log.alerts.size(), 1);
    EXPECT_EQ(f.log.alerts[0].first, QStringLiteral("Lembrete: Dentista"));
    EXPECT_EQ(f.log.alerts[0].second, talInformation);
    const TNote note = *f.store->read(cod);
    EXPECT_FALSE(note.proximo);
    EXPECT_EQ(note.avisado, f.now.toSecsSinceEpoch());
    EXPECT_EQ(f.man->check(), 0);
}

TEST(Reminders, LateOnceHoweverManyWereMissed) {
    TReminderFixture f(QStringLiteral("rem-late"));
    const QDateTime first = f.now.addSecs(3600); // 10:30 daily
    const qint64 cod = f.add(QStringLiteral("Remédio"), first, true);
    // Closed for three days: three occurrences missed.
    f.now = first.addDays(2).addSecs(7200);
    f.man->start();
    ASSERT_EQ(f.log.alerts.size(), 1);
    // The late alert names the earliest missed occurrence, the reminder's start.
    EXPECT_EQ(f.log.alerts[0].first,
              QStringLiteral("Lembrete atrasado: Remédio (10/03/2026 10:30)"));
    EXPECT_EQ(f.log.alerts[0].second, talWarning);
    const TNote note = *f.store->read(cod);
    ASSERT_TRUE(note.proximo);
    // Now is start + 2 days + 2 hours, past the third occurrence, so the next one is start + 3
    // days.
    EXPECT_EQ(*note.proximo, first.addDays(3).toSecsSinceEpoch());
    EXPECT_EQ(f.man->check(), 0);
}

TEST(Reminders, MoreThanFiveGiveFiveAndASummary) {
    TReminderFixture f(QStringLiteral("rem-many"));
    // Twenty one-off reminders, one second apart, are all past due once a day has gone by.
    for (int i = 0; i < 20; ++i)
        f.add(QStringLiteral("n%1").arg(i), f.now.addSecs(60 + i));
    f.now = f.now.addDays(1);
    f.man->start();
    // Five named late alerts come first, then one summary that counts the other 15. Afterwards
    // nothing is due.
    ASSERT_EQ(f.log.alerts.size(), 6);
    EXPECT_EQ(f.log.alerts[0].first.left(22), QStringLiteral("Lembrete atrasado: n0 "));
    EXPECT_EQ(f.log.alerts[5].first,
              QStringLiteral("Mais 15 lembretes atrasados: veja a página Hoje"));
    EXPECT_EQ(f.man->check(), 0);
    EXPECT_FALSE(f.store->nextDue());
}

TEST(Reminders, NothingBeforeStartAndTheWaitIsAtMostAMinute) {
    TReminderFixture f(QStringLiteral("rem-idle"));
    f.add(QStringLiteral("amanhã"), f.now.addDays(1));
    f.add(QStringLiteral("já"), f.now.addSecs(1));
    f.now = f.now.addSecs(2);
    // Processing events before start() fires nothing, and no wait is pending (-1).
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.log.alerts.isEmpty());
    EXPECT_EQ(f.man->pendingWaitMs(), -1);
    f.man->start();
    EXPECT_EQ(f.log.alerts.size(), 1);
    // After start() the wait is the full minute, because the only reminder left is a day away.
    EXPECT_EQ(f.man->pendingWaitMs(), 60000);
    f.man->stop();
    EXPECT_EQ(f.man->pendingWaitMs(), -1);
}
