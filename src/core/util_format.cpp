/*
 * Turns sizes, second counts, clock texts and integers into display text, and clock texts back
 * into seconds. Sizes and clock text use the QLocale passed in; durations and thousands use fixed
 * Portuguese unit names and separators. timeToSeconds is the only one that can fail. It then
 * records a trace context and an error report before returning 0.
 */
#include "core/util_format.h"

#include "core/trace_context.h"

#include <QTime>

#include <algorithm>
#include <limits>

namespace {

const char *const kSizeUnits[] = {"Bytes", "KB", "MB", "GB", "TB", "PB", "EB", "ZB"};

struct TDurationUnit {
    const char *name;
    qint64 seconds;
};
const TDurationUnit kDurationUnits[] = {
    {"ano(s)", 31536000},
    {"mês(ses)", 2678400},
    {"dia(s)", 86400},
    {"h", 3600},
    {"m", 60},
    {"s", 1},
};

// The locale's time separator: the first character of its time format that is not a field letter.
QChar timeSeparator(const QLocale &locale) {
    for (const QChar c : locale.timeFormat(QLocale::ShortFormat))
        if (!c.isLetter() && !c.isSpace())
            return c;
    return QLatin1Char(':');
}

} // namespace

QString formatSize(qint64 bytes, const QLocale &localeArg) {
    int unit = 0;
    double value = double(bytes);
    // Exact integer steps: a double would round 2^63 - 1 up and pick the wrong unit.
    for (qint64 limit = 1024; bytes > limit && unit < 6; ++unit) {
        value /= 1024.0;
        // Clamps instead of multiplying so the limit cannot overflow qint64.
        if (limit > std::numeric_limits<qint64>::max() / 1024)
            limit = std::numeric_limits<qint64>::max();
        else
            limit *= 1024;
    }
    QLocale locale = localeArg;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2) + QLatin1Char(' ') + QLatin1String(kSizeUnits[unit]);
}

QString secondsToHms(qint64 secondsArg, const QLocale &locale) {
    const qint64 hours = secondsArg / 3600;
    const qint64 minutes = secondsArg % 3600 / 60;
    const qint64 seconds = secondsArg % 60;
    QString h = locale.toString(hours);
    // Only hours get a leading zero by hand; for example, 3725 seconds gives "01:02:05".
    if (hours >= 0 && hours < 10)
        h.prepend(QLatin1Char('0'));
    return h + QStringLiteral(":%1:%2")
                   .arg(minutes, 2, 10, QLatin1Char('0'))
                   .arg(seconds, 2, 10, QLatin1Char('0'));
}

int timeToSeconds(const QString &timeText, const QLocale &locale) {
    const QStringList parts = timeText.trimmed().split(timeSeparator(locale));
    int values[3] = {0, 0, 0};
    static const int kLimits[3] = {24, 60, 60};
    // Two or three fields are accepted: "8:30" gives 30600. "24:00" and "8:60" fail the range
    // checks.
    bool ok = parts.size() >= 2 && parts.size() <= 3;
    for (int i = 0; ok && i < parts.size(); ++i) {
        values[i] = parts.at(i).toInt(&ok);
        ok = ok && values[i] >= 0 && values[i] < kLimits[i];
    }
    if (!ok) {
        setTrace(QStringLiteral("Util"), QStringLiteral("TimeToSeconds"),
                 QStringLiteral("Lendo a hora"));
        reportError(QStringLiteral("\"%1\" não é uma hora válida").arg(timeText));
        // 0 is also the answer for "00:00", so callers cannot tell failure from midnight by the
        // value alone.
        return 0;
    }
    return values[0] * 3600 + values[1] * 60 + values[2];
}

int timeToMilliseconds(const QDateTime &time) {
    // Only the time of day counts; the date is ignored.
    return time.time().msecsSinceStartOfDay();
}

QString durationText(qint64 seconds) {
    QString text;
    qint64 rest = seconds;
    for (const TDurationUnit &unit : kDurationUnits) {
        // Units whose count is zero are skipped. Example: 90061 gives "1dia(s) 1h 1m 1s", and zero
        // or negative input gives "Aguarde...".
        if (rest <= 0)
            break;
        const qint64 count = rest / unit.seconds;
        if (count > 0) {
            if (!text.isEmpty())
                text += QLatin1Char(' ');
            text += QString::number(count) + QString::fromUtf8(unit.name);
            rest %= unit.seconds;
        }
    }
    return text.isEmpty() ? QStringLiteral("Aguarde...") : text;
}

QString formatThousands(bool addDecimal, qint64 value) {
    QString digits = QString::number(value);
    const qsizetype first = digits.startsWith(QLatin1Char('-')) ? 1 : 0;
    // first skips a minus sign so it never gets a dot after it: -1234567 gives "-1.234.567".
    for (qsizetype at = digits.size() - 3; at > first; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return addDecimal ? digits + QStringLiteral(",0") : digits;
}

QString zeroPad(qint64 value, int zeros) {
    // zeros is a count of zeros to prepend, not a total width; negative counts act as 0.
    return QString(std::max(zeros, 0), QLatin1Char('0')) + QString::number(value);
}
