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
    {"ano(s)", 31536000}, {"mês(ses)", 2678400}, {"dia(s)", 86400},
    {"h", 3600},          {"m", 60},             {"s", 1},
};

// The locale's time separator: the first character of its time format that is not a field letter.
QChar TimeSeparator(const QLocale &aLocale) {
    for (const QChar c : aLocale.timeFormat(QLocale::ShortFormat))
        if (!c.isLetter() && !c.isSpace())
            return c;
    return QLatin1Char(':');
}

} // namespace

QString FormatSize(qint64 aBytes, const QLocale &aLocale) {
    int unit = 0;
    double value = double(aBytes);
    // Exact integer steps: a double would round 2^63 - 1 up and pick the wrong unit.
    for (qint64 limit = 1024; aBytes > limit && unit < 6; ++unit) {
        value /= 1024.0;
        if (limit > std::numeric_limits<qint64>::max() / 1024)
            limit = std::numeric_limits<qint64>::max();
        else
            limit *= 1024;
    }
    QLocale locale = aLocale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', 2) + QLatin1Char(' ') + QLatin1String(kSizeUnits[unit]);
}

QString SecondsToHMS(qint64 aSeconds, const QLocale &aLocale) {
    const qint64 hours = aSeconds / 3600;
    const qint64 minutes = aSeconds % 3600 / 60;
    const qint64 seconds = aSeconds % 60;
    QString h = aLocale.toString(hours);
    if (hours >= 0 && hours < 10)
        h.prepend(QLatin1Char('0'));
    return h + QStringLiteral(":%1:%2")
                   .arg(minutes, 2, 10, QLatin1Char('0'))
                   .arg(seconds, 2, 10, QLatin1Char('0'));
}

int TimeToSeconds(const QString &aTimeText, const QLocale &aLocale) {
    const QStringList parts = aTimeText.trimmed().split(TimeSeparator(aLocale));
    int values[3] = {0, 0, 0};
    static const int kLimits[3] = {24, 60, 60};
    bool ok = parts.size() >= 2 && parts.size() <= 3;
    for (int i = 0; ok && i < parts.size(); ++i) {
        values[i] = parts.at(i).toInt(&ok);
        ok = ok && values[i] >= 0 && values[i] < kLimits[i];
    }
    if (!ok) {
        SetTrace(QStringLiteral("Util"), QStringLiteral("TimeToSeconds"),
                 QStringLiteral("Lendo a hora"));
        ReportError(QStringLiteral("\"%1\" não é uma hora válida").arg(aTimeText));
        return 0;
    }
    return values[0] * 3600 + values[1] * 60 + values[2];
}

int TimeToMilliseconds(const QDateTime &aTime) {
    return aTime.time().msecsSinceStartOfDay();
}

QString DurationText(qint64 aSeconds) {
    QString text;
    qint64 rest = aSeconds;
    for (const TDurationUnit &unit : kDurationUnits) {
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

QString FormatThousands(bool aAddDecimal, qint64 aValue) {
    QString digits = QString::number(aValue);
    const qsizetype first = digits.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (qsizetype at = digits.size() - 3; at > first; at -= 3)
        digits.insert(at, QLatin1Char('.'));
    return aAddDecimal ? digits + QStringLiteral(",0") : digits;
}

QString ZeroPad(qint64 aValue, int aZeros) {
    return QString(std::max(aZeros, 0), QLatin1Char('0')) + QString::number(aValue);
}
