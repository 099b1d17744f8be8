#include "core/log.h"

#include "core/atomic_file.h"
#include "core/text_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <cstdio>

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

// Reads at most aLimit bytes of aFile; a missing file reads as empty. False when it exists but
// cannot be read.
bool ReadLogHead(const QString &aFile, qint64 aLimit, QByteArray &aBytes, QString &aError) {
    aBytes.clear();
    QFile file(aFile);
    if (!file.exists()) return true;
    if (!file.open(QIODevice::ReadOnly)) {
        aError = file.errorString();
        return false;
    }
    aBytes = file.read(aLimit);
    if (file.error() != QFileDevice::NoError) {
        aError = file.errorString();
        return false;
    }
    return true;
}

// aBytes up to and including its last line end, in the file's encoding.
QByteArray WholeLines(const QByteArray &aBytes) {
    const TTextEncoding encoding = DetectEncoding(aBytes);
    if (encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE) {
        const QByteArray lf =
            encoding == TTextEncoding::Utf16LE ? QByteArray("\n\0", 2) : QByteArray("\0\n", 2);
        for (qsizetype i = aBytes.lastIndexOf(lf); i >= 0; i = aBytes.lastIndexOf(lf, i - 1))
            if (i % 2 == 0) return aBytes.first(i + 2);
        return QByteArray();
    }
    return aBytes.first(aBytes.lastIndexOf('\n') + 1);
}

// Steps of the layout: the title line, today's date line (a new day's right under the title)
// and the entry with its lines right under the date line, ahead of the older entries.
QStringList WithEntry(QStringList aLog, const QDate &aToday, const QString &aEntry,
                      const QStringList &aLines) {
    if (aLog.size() <= 1) aLog.append(QString());
    if (aLog.first() != kLogTitle) aLog.prepend(kLogTitle);
    if (aLog.size() <= 1) aLog.append(QString());

    const QString dateText = QString::number(aToday.day()) + QLatin1Char('/') +
                             QString::number(aToday.month()) + QLatin1Char('/') +
                             QString::number(aToday.year());
    const QString dateKey = QLatin1Char('[') + dateText;
    qsizetype dateLine = -1;
    for (qsizetype i = 0; i < aLog.size(); ++i) {
        if (aLog.at(i).contains(dateKey)) {
            dateLine = i;
            break;
        }
    }
    if (dateLine < 0) {
        aLog.insert(1, dateKey + QLatin1Char(']'));
        aLog.append(QString());
        dateLine = 1;
    } else if (dateLine == aLog.size() - 1) {
        aLog.append(QString());
    }

    QStringList result;
    result.reserve(aLog.size() + aLines.size() + 1);
    result.append(aLog.mid(0, dateLine + 1));
    result.append(aEntry);
    for (const QString &line : aLines)
        result.append(CutLogText(line));
    result.append(aLog.mid(dateLine + 1));
    return result;
}

// Moves aFile aside as RotatedLogFile(aFile), replacing the one before. aHead, when given, is
// what is kept of a file that grew past the bound: its newest entries, the older ones dropped.
bool RotateLog(const QString &aFile, const QByteArray *aHead, QString &aError) {
    const QString rotated = RotatedLogFile(aFile);
    if (aHead) return WriteFileAtomically(rotated, *aHead, &aError);
    if (QFile::exists(rotated) && !QFile::remove(rotated)) {
        aError = QStringLiteral("não foi possível remover \"%1\"").arg(rotated);
        return false;
    }
    QFile file(aFile);
    if (!file.rename(rotated)) {
        aError = file.errorString();
        return false;
    }
    return true;
}

// The entry at the top of today's block of aFile; the file is rotated first when it would grow
// past the bound, so no more than the bound is ever read or rewritten for one entry.
bool WriteEntry(const QString &aFile, const QDate &aToday, const QString &aEntry,
                const QStringList &aLines, QString &aError) {
    QByteArray bytes;
    if (!ReadLogHead(aFile, kMaxLogFileBytes + 1, bytes, aError)) return false;

    TTextEncoding encoding = TTextEncoding::Utf8;
    if (bytes.size() > kMaxLogFileBytes) {
        // Grown past the bound by an older version: its head holds the newest entries.
        bytes.truncate(kMaxLogFileBytes);
        const QByteArray head = WholeLines(bytes);
        if (!RotateLog(aFile, &head, aError)) return false;
    } else if (!bytes.isEmpty()) {
        const TDecodedText decoded = DecodeText(bytes);
        encoding = decoded.encoding;
        QByteArray out = EncodeText(
            JoinLinesCrLf(WithEntry(SplitLines(decoded.text), aToday, aEntry, aLines)), encoding);
        if (out.size() <= kMaxLogFileBytes) return WriteFileAtomically(aFile, out, &aError);
        if (!RotateLog(aFile, nullptr, aError)) return false;
        encoding = TTextEncoding::Utf8;
    }
    const QByteArray out =
        EncodeText(JoinLinesCrLf(WithEntry(QStringList(), aToday, aEntry, aLines)), encoding);
    return WriteFileAtomically(aFile, out, &aError);
}

// While the log cannot be written its entries go to stderr, so a failure is recorded somewhere.
// Pending lines stay pending after a failed write: each is echoed once, not with every entry.
bool gEchoing = false;
qint64 gEchoedFront = 0; // pending lines before this (counted as gPendingFront) were echoed

void EchoToStderr(const QString &aFile, const QString &aError, const QString &aEntry,
                  const QStringList &aLines, qint64 aFront, qsizetype aCount) {
    QString out;
    if (!gEchoing) {
        out += QStringLiteral("Norva Tools: não foi possível gravar o log \"%1\" (%2); "
                              "as entradas seguem aqui.\n")
                   .arg(aFile, aError);
        gEchoing = true;
    }
    out += aEntry + QLatin1Char('\n');
    // aLines is the snapshot of the pending lines when it has their count.
    const qsizetype skip = aLines.size() == aCount
                               ? qsizetype(std::clamp<qint64>(gEchoedFront - aFront, 0, aCount))
                               : 0;
    for (qsizetype i = skip; i < aLines.size(); ++i)
        out += CutLogText(aLines[i]) + QLatin1Char('\n');
    gEchoedFront = std::max(gEchoedFront, aFront + aCount);
    const QByteArray bytes = out.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

QString CutLogText(const QString &aText, qsizetype aMax) {
    if (aText.size() <= aMax) return aText;
    // At most aMax characters in all, so a line cut once is not cut again.
    const QString length = QStringLiteral("… (%1 caracteres)").arg(aText.size());
    qsizetype keep = std::max<qsizetype>(aMax - length.size(), 0);
    if (keep > 0 && aText[keep - 1].isHighSurrogate()) --keep;
    return aText.first(keep) + length;
}

QString RotatedLogFile(const QString &aFile) {
    const QFileInfo info(aFile);
    const QString suffix = info.suffix();
    const QString name = suffix.isEmpty()
                             ? info.fileName() + QStringLiteral(".1")
                             : info.completeBaseName() + QStringLiteral(".1.") + suffix;
    return info.dir().filePath(name);
}

void AddLog(const QString &aLine) {
    const QString line = CutLogText(aLine);
    QMutexLocker lock(&gPendingMutex);
    gPending.append(line);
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

    const QDateTime now = Now();
    // Not QLocale's long time format: on Linux it carries the time zone name.
    const QString entry = CutLogText(now.time().toString(QStringLiteral("HH:mm:ss")) +
                                     QLatin1Char('-') + aTag + QLatin1Char('=') + aMess);
    QString error;
    if (!WriteEntry(aFile, now.date(), entry, aLines, error)) {
        EchoToStderr(aFile, error, entry, aLines, flushFront, flushCount);
        return false;
    }
    gEchoing = false;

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
