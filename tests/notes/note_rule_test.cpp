/*
 * Checks nextOccurrence against a table of rules and instants, all written and compared as Berlin
 * wall-clock time, and checks that a rule survives toText and fromText. Each case expects the
 * first occurrence strictly after the given instant, or "-" when none remains, as "once after"
 * shows with an instant equal to the start.
 */
#include "notes/note_rule.h"

#include <gtest/gtest.h>

namespace {

const QTimeZone kBerlin("Europe/Berlin");

// Keeps only the parsed date and time and attaches them to Berlin, so the UTC offset comes from
// that zone's rule for the day.
QDateTime local(const char *text) {
    const QDateTime parsed = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    return QDateTime(parsed.date(), parsed.time(), kBerlin);
}

// Converts the result back to Berlin, formatted to the minute, or gives "-" when nextOccurrence
// finds nothing.
QString next(const TNoteRule &rule, const char *after) {
    const auto when = nextOccurrence(rule, local(after), kBerlin);
    return when ? when->toTimeZone(kBerlin).toString(QStringLiteral("yyyy-MM-ddTHH:mm"))
                : QStringLiteral("-");
}

} // namespace

TEST(NoteRule, NextOccurrenceTable) {
    TNoteRule once;
    once.start = local("2026-05-01T10:00:00");

    TNoteRule weekly;
    weekly.kind = TNoteRule::rkWeekly;
    weekly.start = local("2026-05-04T07:00:00"); // a Monday
    weekly.weekDays = (1 << 0) | (1 << 2);       // Seg, Qua
    // Listed out of order on purpose. From Monday 07:30 the expected answer is 08:00, so hours are
    // taken by time of day, not by list position.
    weekly.hours = {QTime(14, 30), QTime(8, 0)};

    TNoteRule weeklyStartTime = weekly;
    // With no hours, the start's own time, 07:00, applies on each chosen day, hence Wednesday
    // 07:00.
    weeklyStartTime.hours.clear();

    TNoteRule monthly31;
    monthly31.kind = TNoteRule::rkMonthly;
    // Starting on a 31st, shorter months clamp to their last day, and the next 31-day month
    // returns to the 31st.
    monthly31.start = local("2026-01-31T09:00:00");

    TNoteRule leapYearly;
    leapYearly.kind = TNoteRule::rkMonthly;
    // Twelve months makes this yearly. A 29 February start clamps to the 28th in common years.
    leapYearly.months = 12;
    leapYearly.start = local("2024-02-29T12:00:00");

    TNoteRule ending = weekly;
    // After Wednesday 08:00 the next hour would be 14:30, which is past this 09:00 end, so "end
    // reached" expects none.
    ending.end = local("2026-05-06T09:00:00");

    TNoteRule dst;
    dst.kind = TNoteRule::rkWeekly;
    // The seven low bits: every day of the week.
    dst.weekDays = 0x7f;
    dst.start = local("2026-03-27T08:00:00");

    struct TCase {
        const char *name;
        const TNoteRule *rule;
        const char *after;
        const char *expected;
    } cases[] = {
        {"once before", &once, "2026-04-30T00:00:00", "2026-05-01T10:00"},
        {"once after", &once, "2026-05-01T10:00:00", "-"},
        {"weekly same day earlier hour", &weekly, "2026-05-04T07:30:00", "2026-05-04T08:00"},
        {"weekly same day later hour", &weekly, "2026-05-04T09:00:00", "2026-05-04T14:30"},
        {"weekly to wednesday", &weekly, "2026-05-04T15:00:00", "2026-05-06T08:00"},
        {"weekly across the week", &weekly, "2026-05-06T15:00:00", "2026-05-11T08:00"},
        {"weekly before start", &weekly, "2026-04-01T00:00:00", "2026-05-04T08:00"},
        {"weekly start's time", &weeklyStartTime, "2026-05-04T07:30:00", "2026-05-06T07:00"},
        {"31st in february", &monthly31, "2026-02-01T00:00:00", "2026-02-28T09:00"},
        {"31st back in march", &monthly31, "2026-02-28T10:00:00", "2026-03-31T09:00"},
        {"31st in april", &monthly31, "2026-04-01T00:00:00", "2026-04-30T09:00"},
        {"29 february common year", &leapYearly, "2025-01-01T00:00:00", "2025-02-28T12:00"},
        {"29 february leap year", &leapYearly, "2027-03-01T00:00:00", "2028-02-29T12:00"},
        {"end reached", &ending, "2026-05-06T08:00:00", "-"},
        {"before end", &ending, "2026-05-05T00:00:00", "2026-05-06T08:00"},
        {"08:00 across summer time", &dst, "2026-03-28T09:00:00", "2026-03-29T08:00"},
        {"08:00 after summer time", &dst, "2026-03-29T09:00:00", "2026-03-30T08:00"},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(next(*c.rule, c.after), QString::fromLatin1(c.expected)) << c.name;

    // Across the change the UTC offset moves, the wall clock does not.
    const auto before = nextOccurrence(dst, local("2026-03-28T00:00:00"), kBerlin);
    const auto after = nextOccurrence(dst, local("2026-03-29T00:00:00"), kBerlin);
    ASSERT_TRUE(before && after);
    // Between the two 08:00 occurrences the clocks jump forward overnight, so 24 hours become 23.
    EXPECT_EQ(before->secsTo(*after), 23 * 3600);
}

TEST(NoteRule, TextRoundTrip) {
    TNoteRule rule;
    rule.kind = TNoteRule::rkWeekly;
    // 0x15 sets bits 0, 2 and 4.
    rule.weekDays = 0x15;
    rule.hours = {QTime(8, 0), QTime(23, 45)};
    const TNoteRule back = TNoteRule::fromText(rule.toText());
    EXPECT_EQ(back.kind, TNoteRule::rkWeekly);
    EXPECT_EQ(back.weekDays, 0x15);
    EXPECT_EQ(back.hours, rule.hours);
    EXPECT_EQ(TNoteRule::fromText(QStringLiteral("months=3")).months, 3);
    EXPECT_EQ(TNoteRule::monthsOf(QStringLiteral("Semestre")), 6);
    // Text that fromText cannot read yields a one-time rule.
    EXPECT_EQ(TNoteRule::fromText(QStringLiteral("lixo")).kind, TNoteRule::rkOnce);
}
