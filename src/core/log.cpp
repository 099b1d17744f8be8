#include "core/log.h"

#include "core/atomic_file.h"
#include "core/text_codec.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace {

const QString kLogTitle = QStringLiteral("[LogNorva]");

// Pending lines may be added from any thread; the log file itself is rewritten by one writer
// at a time.
QMutex gPendingMutex;
QStringList gPending;
// Lines ever removed from the front of gPending (flushed or dropped). Lets WriteLog remove
// exactly the lines it wrote even when others were added or dropped meanwhile.
qint64 gPendingFront = 0;

QMutex gWriteMutex;

QMutex gConfigMutex;
QString gLogFile;
std::function<QDateTime()> gClock;

QDateTime Now() {
    std::function<QDateTime()> clock;
    {
        QMutexLocker lock(&gConfigMutex);
        clock = gClock;
    }
    return clock ? clock() : QDateTime::currentDateTime();
}

// Reads aFile as lines; a missing file is an empty log. False when it exists but can't be read.
bool ReadLogLines(const QString &aFile, QStringList &aLines, TTextEncoding &aEncoding) {
    aEncoding = TTextEncoding::Utf8;
    aLines.clear();
    QFile file(aFile);
    if (!file.exists()) return true;
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    const TDecodedText decoded = DecodeText(bytes);
    aEncoding = decoded.encoding;
    aLines = SplitLines(decoded.text);
    return true;
}

} // namespace

void AddLog(const QString &aLine) {
    QMutexLocker lock(&gPendingMutex);
    gPending.append(aLine);
    if (gPending.size() > kMaxPendingLogLines) {
        const qsizetype drop = gPending.size() - kMaxPendingLogLines;
        gPending.remove(0, drop);
        gPendingFront += drop;
    }
}

QStringList PendingLogLines() {
    QMutexLocker lock(&gPendingMutex);
    return gPending;
}

void ClearPendingLog() {
    QMutexLocker lock(&gPendingMutex);
    gPendingFront += gPending.size();
    gPending.clear();
}

bool WriteLog(const QString &aMess, const QStringList &aLines, const QString &aFile,
              const QString &aTag) {
    QMutexLocker writeLock(&gWriteMutex);

    // What is pending now is what this entry empties; lines added while the file is written
    // stay for the next entry.
    qint64 flushFront = 0;
    qsizetype flushCount = 0;
    {
        QMutexLocker lock(&gPendingMutex);
        flushFront = gPendingFront;
        flushCount = gPending.size();
    }

    QStringList lines;
    TTextEncoding encoding = TTextEncoding::Utf8;
    if (!ReadLogLines(aFile, lines, encoding)) return false;

    if (lines.size() <= 1) lines.append(QString());
    if (lines.first() != kLogTitle) lines.prepend(kLogTitle);
    if (lines.size() <= 1) lines.append(QString());

    const QDateTime now = Now();
    const QDate today = now.date();
    const QString dateText = QString::number(today.day()) + QLatin1Char('/') +
                             QString::number(today.month()) + QLatin1Char('/') +
                             QString::number(today.year());

    const QString dateKey = QLatin1Char('[') + dateText;
    qsizetype dateLine = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).contains(dateKey)) {
            dateLine = i;
            break;
        }
    }
    if (dateLine < 0) {
        lines.insert(1, dateKey + QLatin1Char(']'));
        lines.append(QString());
        dateLine = 1;
    } else if (dateLine == lines.size() - 1) {
        lines.append(QString());
    }

    // Not QLocale's long time format: on Linux it carries the time zone name.
    const QString entry = now.time().toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('-') +
                          aTag + QLatin1Char('=') + aMess;
    QStringList result;
    result.reserve(lines.size() + aLines.size() + 1);
    result.append(lines.mid(0, dateLine + 1));
    result.append(entry);
    result.append(aLines);
    result.append(lines.mid(dateLine + 1));
    lines = std::move(result);

    const QByteArray bytes = EncodeText(JoinLinesCrLf(lines), encoding);
    if (!WriteFileAtomically(aFile, bytes)) return false;

    QMutexLocker lock(&gPendingMutex);
    const qint64 written = flushFront + flushCount - gPendingFront;
    if (written > 0) {
        const qsizetype n = static_cast<qsizetype>(std::min<qint64>(written, gPending.size()));
        gPending.remove(0, n);
        gPendingFront += n;
    }
    return true;
}

bool ClearLogFile(const QString &aFile) {
    return WriteFileAtomically(aFile, QByteArray());
}

void SetLogFile(const QString &aFile) {
    QMutexLocker lock(&gConfigMutex);
    gLogFile = aFile;
}

QString LogFile() {
    QMutexLocker lock(&gConfigMutex);
    return gLogFile;
}

void SetLogClock(std::function<QDateTime()> aClock) {
    QMutexLocker lock(&gConfigMutex);
    gClock = std::move(aClock);
}
