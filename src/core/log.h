#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The system log: one text file of per-day blocks (newest day first), fed by pending lines.

// Pending lines beyond this are dropped (oldest first), so an unwritable log cannot grow memory
// without bound.
inline constexpr int kMaxPendingLogLines = 10000;

// The log file is kept under this size: an entry that would take it past the bound first moves
// it aside as rotatedLogFile() ("Log.1.log"), replacing the one before, and starts a new file. A
// file found over the bound is never read whole: its head (the newest entries) is kept.
inline constexpr qint64 kMaxLogFileBytes = qint64(4) << 20;
QString rotatedLogFile(const QString &file);

// Longer log lines are cut (a damaged file's values can be megabytes).
inline constexpr qsizetype kMaxLogLineLength = 2000;
// text, or its start followed by "… (N caracteres)" with its whole length, max characters in all.
QString cutLogText(const QString &text, qsizetype max = kMaxLogLineLength);

// Appends line (cut to kMaxLogLineLength) to the pending lines; nothing is written yet.
void addLog(const QString &line);
QStringList pendingLogLines();
void clearPendingLog();

// Writes one entry "time-tag=mess" followed by lines under today's date line of file, then
// empties the pending lines. False, with the pending lines kept, when file cannot be written;
// the entry and the lines not shown before then go to stderr.
bool writeLog(const QString &mess, const QStringList &lines, const QString &file,
              const QString &tag);

// Replaces file by an empty file.
bool clearLogFile(const QString &file);

// The log file the error reporter writes to ("Log.log" in the settings folder). Empty: reports
// stay pending.
void setLogFile(const QString &file);
QString logFile();

// The clock used for the date and time of entries; tests pin it.
void setLogClock(std::function<QDateTime()> clock);
