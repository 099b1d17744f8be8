#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <optional>

// When a note falls due: once; weekly on ticked days and hours; or every one, two, three, six
// or twelve months. Occurrences are wall-clock times of the user's time zone, so 08:00 stays
// 08:00 across a change of summer time.
struct TNoteRule {
    enum TKind { rkOnce, rkWeekly, rkMonthly };
    TKind kind = rkOnce;
    QDateTime start;              // local date and time of the first occurrence
    std::optional<QDateTime> end; // none: "Final Indeterminado"
    int weekDays = 0;             // bit 0 Monday ... bit 6 Sunday; none: the start's weekday
    QList<QTime> hours;           // none: the start's time
    int months = 1;               // 1 "Mês", 2 "Bimestre", 3 "Trimestre", 6 "Semestre", 12 "Ano"

    static int monthsOf(const QString &interval); // "Mês" ... "Ano"; 0 when unknown

    // The stored form of the kind, days, hours and months ("Regra").
    QString toText() const;
    static TNoteRule fromText(const QString &text);
};

// The first occurrence strictly after after, in zone; none when the rule has ended.
std::optional<QDateTime> nextOccurrence(const TNoteRule &rule, const QDateTime &after,
                                        const QTimeZone &zone);
// The first occurrence at or after from.
std::optional<QDateTime> firstOccurrenceFrom(const TNoteRule &rule, const QDateTime &from,
                                             const QTimeZone &zone);
