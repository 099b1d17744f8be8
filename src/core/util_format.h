#pragma once

// Size, time and number texts. Locale-dependent texts take the locale to use; the program passes
// the system's, tests pin pt_BR.

#include <QDateTime>
#include <QLocale>
#include <QString>

// bytes in the largest unit of 1024 that keeps the number above 1 (1024 itself stays in the
// smaller unit): two decimals with the locale's separator, a blank and "Bytes", "KB", ... "EB".
QString formatSize(qint64 bytes, const QLocale &locale = QLocale());

// "HH:mm:ss" with hours of at least two digits, grouped by the locale's thousands separator.
QString secondsToHms(qint64 seconds, const QLocale &locale = QLocale());

// A time of day in the locale's form ("14:05:30", "14:05") in seconds; 0 with a log line when the
// text is not a time.
int timeToSeconds(const QString &timeText, const QLocale &locale = QLocale());

// The time of day of time in milliseconds.
int timeToMilliseconds(const QDateTime &time);

// "1dia(s) 1m 1s": each unit from years down with its count, zero counts left out;
// "Aguarde..." for no time at all.
QString durationText(qint64 seconds);

// Decimal digits grouped by "." in threes, with ",0" appended when addDecimal.
QString formatThousands(bool addDecimal, qint64 value);

// zeros "0" characters in front of the decimal value.
QString zeroPad(qint64 value, int zeros);
