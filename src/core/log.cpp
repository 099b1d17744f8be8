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
// Lines ever removed from the front of gPending (flushed or dropped). Lets writeLog remove
// exactly the lines it wrote even when others were added or dropped meanwhile.
qint64 gPendingFront = 0;

QMutex gWriteMutex;

QMutex gConfigMutex;
QString gLogFile;
std::function<QDateTime()> gClock;

QDateTime clockNow() {
    std::function<QDateTime()> clock;
    {
        QMutexLocker lock(&gConfigMutex);
        clock = gClock;
    }
    return clock ? clock() : QDateTime::currentDateTime();
}

// Reads at most limit bytes of file; a missing file reads as empty. False when it exists but
// cannot be read.
bool readLogHead(const QString &fileArg, qint64 limit, QByteArray &bytes, QString &error) {
    bytes.clear();
    QFile file(fileArg);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return false;
    }
    bytes = file.read(limit);
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    return true;
}

// bytes up to and including its last line end, in the file's encoding.
QByteArray wholeLines(const QByteArray &bytes) {
    const TTextEncoding encoding = detectEncoding(bytes);
    if (encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE) {
        const QByteArray lf =
            encoding == TTextEncoding::Utf16LE ? QByteArray("\n\0", 2) : QByteArray("\0\n", 2);
        for (qsizetype i = bytes.lastIndexOf(lf); i >= 0; i = bytes.lastIndexOf(lf, i - 1))
            if (i % 2 == 0)
                return bytes.first(i + 2);
        return QByteArray();
    }
    return bytes.first(bytes.lastIndexOf('\n') + 1);
}

// Steps of the layout: the title line, today's date line (a new day's right under the title)
// and the entry with its lines right under the date line, ahead of the older entries.
QStringList withEntry(QStringList log, const QDate &today, const QString &entry,
                      const QStringList &lines) {
    if (log.size() <= 1)
        log.append(QString());
    if (log.first() != kLogTitle)
        log.prepend(kLogTitle);
    if (log.size() <= 1)
        log.append(QString());

    const QString dateText = QString::number(today.day()) + QLatin1Char('/') +
                             QString::number(today.month()) + QLatin1Char('/') +
                             QString::number(today.year());
    const QString dateKey = QLatin1Char('[') + dateText;
    qsizetype dateLine = -1;
    for (qsizetype i = 0; i < log.size(); ++i) {
        if (log.at(i).contains(dateKey)) {
            dateLine = i;
            break;
        }
    }
    if (dateLine < 0) {
        log.insert(1, dateKey + QLatin1Char(']'));
        log.append(QString());
        dateLine = 1;
    } else if (dateLine == log.size() - 1) {
        log.append(QString());
    }

    QStringList result;
    result.reserve(log.size() + lines.size() + 1);
    result.append(log.mid(0, dateLine + 1));
    result.append(entry);
    for (const QString &line : lines)
        result.append(cutLogText(line));
    result.append(log.mid(dateLine + 1));
    return result;
}

// Moves file aside as rotatedLogFile(file), replacing the one before. head, when given, is
// what is kept of a file that grew past the bound: its newest entries, the older ones dropped.
bool rotateLog(const QString &fileArg, const QByteArray *head, QString &error) {
    const QString rotated = rotatedLogFile(fileArg);
    if (head)
        return writeFileAtomically(rotated, *head, &error);
    if (QFile::exists(rotated) && !QFile::remove(rotated)) {
        error = QStringLiteral("não foi possível remover \"%1\"").arg(rotated);
        return false;
    }
    QFile file(fileArg);
    if (!file.rename(rotated)) {
        error = file.errorString();
        return false;
    }
    return true;
}

// The entry at the top of today's block of file; the file is rotated first when it would grow
// past the bound, so no more than the bound is ever read or rewritten for one entry.
bool writeEntry(const QString &file, const QDate &today, const QString &entry,
                const QStringList &lines, QString &error) {
    QByteArray bytes;
    if (!readLogHead(file, kMaxLogFileBytes + 1, bytes, error))
        return false;

    TTextEncoding encoding = TTextEncoding::Utf8;
    if (bytes.size() > kMaxLogFileBytes) {
        // Grown past the bound by an older version: its head holds the newest entries.
        bytes.truncate(kMaxLogFileBytes);
        const QByteArray head = wholeLines(bytes);
        if (!rotateLog(file, &head, error))
            return false;
    } else if (!bytes.isEmpty()) {
        const TDecodedText decoded = decodeText(bytes);
        encoding = decoded.encoding;
        QByteArray out = encodeText(
            joinLinesCrLf(withEntry(splitLines(decoded.text), today, entry, lines)), encoding);
        if (out.size() <= kMaxLogFileBytes)
            return writeFileAtomically(file, out, &error);
        if (!rotateLog(file, nullptr, error))
            return false;
        encoding = TTextEncoding::Utf8;
    }
    const QByteArray out =
        encodeText(joinLinesCrLf(withEntry(QStringList(), today, entry, lines)), encoding);
    return writeFileAtomically(file, out, &error);
}

// While the log cannot be written its entries go to stderr, so a failure is recorded somewhere.
// Pending lines stay pending after a failed write: each is echoed once, not with every entry.
bool gEchoing = false;
qint64 gEchoedFront = 0; // pending lines before this (counted as gPendingFront) were echoed

void echoToStderr(const QString &file, const QString &error, const QString &entry,
                  const QStringList &lines, qint64 front, qsizetype count) {
    QString out;
    if (!gEchoing) {
        out += QStringLiteral("Norva Tools: não foi possível gravar o log \"%1\" (%2); "
                              "as entradas seguem aqui.\n")
                   .arg(file, error);
        gEchoing = true;
    }
    out += entry + QLatin1Char('\n');
    // lines is the snapshot of the pending lines when it has their count.
    const qsizetype skip =
        lines.size() == count ? qsizetype(std::clamp<qint64>(gEchoedFront - front, 0, count)) : 0;
    for (qsizetype i = skip; i < lines.size(); ++i)
        out += cutLogText(lines[i]) + QLatin1Char('\n');
    gEchoedFront = std::max(gEchoedFront, front + count);
    const QByteArray bytes = out.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

QString cutLogText(const QString &text, qsizetype max) {
    if (text.size() <= max)
        return text;
    // At most max characters in all, so a line cut once is not cut again.
    const QString length = QStringLiteral("… (%1 caracteres)").arg(text.size());
    qsizetype keep = std::max<qsizetype>(max - length.size(), 0);
    if (keep > 0 && text[keep - 1].isHighSurrogate())
        --keep;
    return text.first(keep) + length;
}

QString rotatedLogFile(const QString &file) {
    const QFileInfo info(file);
    const QString suffix = info.suffix();
    const QString name = suffix.isEmpty()
                             ? info.fileName() + QStringLiteral(".1")
                             : info.completeBaseName() + QStringLiteral(".1.") + suffix;
    return info.dir().filePath(name);
}

void addLog(const QString &lineArg) {
    const QString line = cutLogText(lineArg);
    QMutexLocker lock(&gPendingMutex);
    gPending.append(line);
    if (gPending.size() > kMaxPendingLogLines) {
        const qsizetype drop = gPending.size() - kMaxPendingLogLines;
        gPending.remove(0, drop);
        gPendingFront += drop;
    }
}

QStringList pendingLogLines() {
    QMutexLocker lock(&gPendingMutex);
    return gPending;
}

void clearPendingLog() {
    QMutexLocker lock(&gPendingMutex);
    gPendingFront += gPending.size();
    gPending.clear();
}

bool writeLog(const QString &mess, const QStringList &lines, const QString &file,
              const QString &tag) {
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

    const QDateTime now = clockNow();
    // Not QLocale's long time format: on Linux it carries the time zone name.
    const QString entry = cutLogText(now.time().toString(QStringLiteral("HH:mm:ss")) +
                                     QLatin1Char('-') + tag + QLatin1Char('=') + mess);
    QString error;
    if (!writeEntry(file, now.date(), entry, lines, error)) {
        echoToStderr(file, error, entry, lines, flushFront, flushCount);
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

bool clearLogFile(const QString &file) {
    return writeFileAtomically(file, QByteArray());
}

void setLogFile(const QString &file) {
    QMutexLocker lock(&gConfigMutex);
    gLogFile = file;
}

QString logFile() {
    QMutexLocker lock(&gConfigMutex);
    return gLogFile;
}

void setLogClock(std::function<QDateTime()> clock) {
    QMutexLocker lock(&gConfigMutex);
    gClock = std::move(clock);
}
