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
// it aside as RotatedLogFile() ("Log.1.log"), replacing the one before, and starts a new file. A
// file found over the bound is never read whole: its head (the newest entries) is kept.
inline constexpr qint64 kMaxLogFileBytes = qint64(4) << 20;
QString RotatedLogFile(const QString &aFile);

// Longer log lines are cut (a damaged file's values can be megabytes).
inline constexpr qsizetype kMaxLogLineLength = 2000;
// aText, or its start followed by "… (N caracteres)" with its whole length, aMax characters in all.
QString CutLogText(const QString &aText, qsizetype aMax = kMaxLogLineLength);

// Appends aLine (cut to kMaxLogLineLength) to the pending lines; nothing is written yet.
void AddLog(const QString &aLine);
QStringList PendingLogLines();
void ClearPendingLog();

// Writes one entry "time-aTag=aMess" followed by aLines under today's date line of aFile, then
// empties the pending lines. False, with the pending lines kept, when aFile cannot be written;
// the entry and the lines not shown before then go to stderr.
bool WriteLog(const QString &aMess, const QStringList &aLines, const QString &aFile,
              const QString &aTag);

// Replaces aFile by an empty file.
bool ClearLogFile(const QString &aFile);

// The log file the error reporter writes to ("Log.log" in the settings folder). Empty: reports
// stay pending.
void SetLogFile(const QString &aFile);
QString LogFile();

// The clock used for the date and time of entries; tests pin it.
void SetLogClock(std::function<QDateTime()> aClock);
