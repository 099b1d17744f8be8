/*
 * Computes when a TNoteRule falls due and converts rules to and from their stored text. For each
 * kind, nextOccurrence finds the first time strictly after a given moment, then drops it if it
 * lies past the rule's end. firstOccurrenceFrom moves its moment back one second so that the
 * instant itself counts. Each occurrence is built from a date and a wall-clock time in the given
 * zone.
 */
#include "notes/note_rule.h"

#include <QStringList>

#include <algorithm>

namespace {

QDateTime at(const QDate &date, const QTime &time, const QTimeZone &zone) {
    return QDateTime(date, time, zone);
}

// The start's date with the day kept, or the month's last day when it has fewer days.
QDate addMonthsKeepingDay(const QDate &start, int months) {
    // Stepping from the first of the month clamps only the result. From 31 January plus one month,
    // first is 1 February and the day becomes min(31, days in February).
    const QDate first = QDate(start.year(), start.month(), 1).addMonths(months);
    return QDate(first.year(), first.month(), std::min(start.day(), first.daysInMonth()));
}

bool beforeEnd(const TNoteRule &rule, const QDateTime &when) {
    // An occurrence exactly at the end still counts.
    return !rule.end || when <= *rule.end;
}

} // namespace

int TNoteRule::monthsOf(const QString &interval) {
    if (interval == QLatin1String("Mês"))
        return 1;
    if (interval == QLatin1String("Bimestre"))
        return 2;
    if (interval == QLatin1String("Trimestre"))
        return 3;
    if (interval == QLatin1String("Semestre"))
        return 6;
    if (interval == QLatin1String("Ano"))
        return 12;
    // Any other text, including an empty one, gives 0.
    return 0;
}

QString TNoteRule::toText() const {
    switch (kind) {
    case rkOnce:
        return QStringLiteral("once");
    case rkWeekly: {
        QStringList times;
        for (const QTime &time : hours)
            times << time.toString(QStringLiteral("HH:mm"));
        // Days 5 with hours 08:00 and 18:30 give "weekly;days=5;hours=08:00,18:30"; start and end
        // are not part of the text.
        return QStringLiteral("weekly;days=%1;hours=%2").arg(weekDays).arg(times.join(u','));
    }
    case rkMonthly:
        return QStringLiteral("months=%1").arg(months);
    }
    return QStringLiteral("once");
}

TNoteRule TNoteRule::fromText(const QString &text) {
    TNoteRule rule;
    if (text.startsWith(QLatin1String("months="))) {
        const int months = text.mid(7).toInt();
        // A count outside 1..12 leaves the rule at its default, rkOnce.
        if (months > 0 && months <= 12) {
            rule.kind = rkMonthly;
            rule.months = months;
        }
    } else if (text.startsWith(QLatin1String("weekly"))) {
        rule.kind = rkWeekly;
        for (const QString &part : text.split(u';')) {
            if (part.startsWith(QLatin1String("days=")))
                rule.weekDays = part.mid(5).toInt() & 0x7f;
            else if (part.startsWith(QLatin1String("hours=")))
                for (const QString &hour : part.mid(6).split(u',', Qt::SkipEmptyParts))
                    if (const QTime time = QTime::fromString(hour, QStringLiteral("HH:mm"));
                        time.isValid())
                        rule.hours << time;
        }
    }
    return rule;
}

std::optional<QDateTime> firstOccurrenceFrom(const TNoteRule &rule, const QDateTime &from,
                                             const QTimeZone &zone) {
    // nextOccurrence looks strictly after its moment, so starting one second earlier lets an
    // occurrence exactly at from count, to the second.
    return nextOccurrence(rule, from.addSecs(-1), zone);
}

std::optional<QDateTime> nextOccurrence(const TNoteRule &rule, const QDateTime &after,
                                        const QTimeZone &zone) {
    if (!rule.start.isValid())
        return std::nullopt;
    const QDateTime start = rule.start.toTimeZone(zone);
    const QDateTime now = after.toTimeZone(zone);
    std::optional<QDateTime> found;
    switch (rule.kind) {
    case TNoteRule::rkOnce:
        if (start > now)
            found = start;
        break;
    case TNoteRule::rkWeekly: {
        // dayOfWeek is 1 for Monday, which maps to bit 0 as in weekDays.
        const int days = rule.weekDays ? rule.weekDays : 1 << (start.date().dayOfWeek() - 1);
        QList<QTime> hours = rule.hours;
        if (hours.isEmpty())
            hours << start.time();
        // Sorting makes the first hour that passes the test on a day the earliest one.
        std::sort(hours.begin(), hours.end());
        const QDate first = std::max(start.date(), now.date());
        // The scan covers the later of the start date and now's date plus the eight days after it,
        // so every weekday in the full week after now's day is tried.
        for (QDate day = first; !found && day <= first.addDays(8); day = day.addDays(1)) {
            if (!(days & (1 << (day.dayOfWeek() - 1))))
                continue;
            for (const QTime &hour : hours) {
                const QDateTime when = at(day, hour, zone);
                // Both tests are needed: on the start's own date, an hour later than now but
                // before the start is skipped.
                if (when > now && when >= start) {
                    found = when;
                    break;
                }
            }
        }
        break;
    }
    case TNoteRule::rkMonthly: {
        const int step = std::clamp(rule.months, 1, 12);
        // Counted from the start each time, so a 31st comes back after a shorter month.
        const int elapsed = (now.date().year() - start.date().year()) * 12 + now.date().month() -
                            start.date().month();
        // Starting one step before the estimate also catches an occurrence earlier in now's month.
        // With start 31 January 10:00, step 1 and now 15 March, elapsed is 2 and k is 1. The last
        // day of February is tried first and is not after now, so 31 March is found. Before the
        // start, elapsed is negative and k is 0, which gives the start itself.
        int k = std::max(0, elapsed / step - 1);
        for (int guard = 0; guard < 4; ++guard, ++k) {
            const QDateTime when =
                at(addMonthsKeepingDay(start.date(), k * step), start.time(), zone);
            if (when > now) {
                found = when;
                break;
            }
        }
        break;
    }
    }
    if (found && !beforeEnd(rule, *found))
        return std::nullopt;
    return found;
}
