#pragma once

// Size, time and number texts. Locale-dependent texts take the locale to use; the program passes
// the system's, tests pin pt_BR.

#include <QDateTime>
#include <QLocale>
#include <QString>

// aBytes in the largest unit of 1024 that keeps the number above 1 (1024 itself stays in the
// smaller unit): two decimals with the locale's separator, a blank and "Bytes", "KB", ... "EB".
QString FormatSize(qint64 aBytes, const QLocale &aLocale = QLocale());

// "HH:mm:ss" with hours of at least two digits, grouped by the locale's thousands separator.
QString SecondsToHMS(qint64 aSeconds, const QLocale &aLocale = QLocale());

// A time of day in the locale's form ("14:05:30", "14:05") in seconds; 0 with a log line when the
// text is not a time.
int TimeToSeconds(const QString &aTimeText, const QLocale &aLocale = QLocale());

// The time of day of aTime in milliseconds.
int TimeToMilliseconds(const QDateTime &aTime);

// "1dia(s) 1m 1s": each unit from years down with its count, zero counts left out;
// "Aguarde..." for no time at all.
QString DurationText(qint64 aSeconds);

// Decimal digits grouped by "." in threes, with ",0" appended when aAddDecimal.
QString FormatThousands(bool aAddDecimal, qint64 aValue);

// aZeros "0" characters in front of the decimal value.
QString ZeroPad(qint64 aValue, int aZeros);
