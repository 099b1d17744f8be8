#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The system log: one text file of per-day blocks (newest day first), fed by pending lines.

// Pending lines beyond this are dropped (oldest first), so an unwritable log cannot grow memory
// without bound.
inline constexpr int kMaxPendingLogLines = 10000;

// Appends aLine to the pending lines; nothing is written yet.
void AddLog(const QString &aLine);
QStringList PendingLogLines();
void ClearPendingLog();

// Writes one entry "time-aTag=aMess" followed by aLines under today's date line of aFile, then
// empties the pending lines. False, with the pending lines kept, when aFile cannot be written.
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
