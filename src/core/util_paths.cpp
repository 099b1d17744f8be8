/*
 * Splits and joins path and field texts with plain string searches, and asks the file system only
 * in pathKind, fileDatesText and forceFolders. File names are found after the last "/" or "\", and
 * the name-part helpers cut at dots: fileNameNoExt through namePartsNoExt, joinNameParts through
 * the header's forEachNamePart. The field helpers share one convention: fields count from 1, and
 * "None" stands for a missing field, file or path kind.
 */
#include "core/util_paths.h"

#include "core/text_codec.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

// Returned by getField, pathKind and fileDatesText wherever there is no value to give.
const QString kNone = QStringLiteral("None");

// Either separator: names in files written on Windows use "\".
qsizetype lastSeparator(const QString &path) {
    // lastIndexOf gives -1 for a missing separator, so the max is -1 only when neither kind
    // occurs, and a caller's +1 then starts at 0.
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}

QString nameOf(const QString &path) {
    return path.mid(lastSeparator(path) + 1);
}

// The trimmed parts of the file name before its last ".", or nothing when it has no ".".
QStringList namePartsNoExt(const QString &path) {
    const QString name = nameOf(path);
    // Without a dot there is no extension to drop, so "archive" gives an empty list rather than
    // one part.
    if (!name.contains(QLatin1Char('.')))
        return {};
    QStringList parts = name.split(QLatin1Char('.'));
    // Drops only the extension: "a. b .txt" splits into "a", " b " and "txt", and keeps "a" and
    // "b" after trimming. A name such as ".bashrc" keeps one empty part.
    parts.removeLast();
    for (QString &part : parts)
        part = trimmedText(part);
    return parts;
}

// Date and time as the user reads them, to the 2 seconds the file dates have always shown.
QString dateText(const QDateTime &timeArg, const QLocale &locale) {
    const QDateTime local = timeArg.toLocalTime();
    QTime time = local.time();
    // Seconds are rounded down to an even number: 14:05:31 shows as 14:05:30.
    time = QTime(time.hour(), time.minute(), time.second() - time.second() % 2);
    return locale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

QString folderSeparator() {
    return QString(QDir::separator());
}

QString includeTrailing(const QString &text, const QString &sep, bool add) {
    if (text.isEmpty() || sep.isEmpty())
        return text;
    if (add)
        return text.endsWith(sep) ? text : text + sep;
    // Only one sep is removed, so "dir//" becomes "dir/".
    return text.endsWith(sep) ? text.left(text.size() - sep.size()) : text;
}

int fieldCount(const QString &text, const QString &sep) {
    if (text.isEmpty())
        return 0;
    // An empty sep cannot split anything, so any non-empty text is one field. "a,b," with ","
    // counts 3 fields.
    return sep.isEmpty() ? 1 : int(text.count(sep)) + 1;
}

QString getField(const QString &text, int index, const QString &sep) {
    // When text holds no sep, the whole text is field 1. For this reason an empty text gives an
    // empty field 1.
    if (sep.isEmpty() || !text.contains(sep))
        return index == 1 ? text : kNone;
    const QStringList fields = text.split(sep);
    if (index < 1 || index > fields.size())
        return kNone;
    const QString &field = fields.at(index - 1);
    // With "a,,b" and ",", field 2 is empty and not the last field, so it gives "None". With "a,",
    // field 2 is empty but last, so it comes back as the empty text.
    if (field.isEmpty() && index < fields.size())
        return kNone;
    return field;
}

QString getFieldTrim(const QString &text, int index, const QString &sep) {
    // The final sep is stripped first. "a;b;" then gives "b" for field 2 and "None" for field 3,
    // rather than an empty third field.
    return trimmedText(getField(includeTrailing(text, sep, false), index, sep));
}

QString lastField(const QString &textArg, const QString &sep) {
    // "a/b/" with "/" becomes "a/b" and gives "b"; a text without sep comes back whole.
    const QString text = includeTrailing(textArg, sep, false);
    if (sep.isEmpty())
        return text;
    const qsizetype at = text.lastIndexOf(sep);
    return at < 0 ? text : text.mid(at + sep.size());
}

QString fileNameNoExt(const QString &path) {
    // The parts are joined with "." again, so "a.b.tar" gives "a.b".
    return namePartsNoExt(path).join(QLatin1Char('.'));
}

QString joinNameParts(const QString &path) {
    QString out;
    appendJoinedNameParts(out, path);
    return out;
}

// Uses the same piece splitting as forEachNamePart, so "a. b .txt" gives "ab".
void appendJoinedNameParts(QString &out, QStringView path) {
    forEachNamePart(path, [&out](QStringView part) { out += part; });
}

QString urlHost(const QString &url) {
    const qsizetype at = url.indexOf(QStringLiteral("//"));
    if (at < 0)
        return url;
    const qsizetype from = at + 2;
    const qsizetype to = url.indexOf(QLatin1Char('/'), from);
    return to < 0 ? url.mid(from) : url.mid(from, to - from);
}

QString pathKind(const QString &path) {
    if (path.isEmpty())
        return kNone;
    // The file system decides first. Only a path that exists as neither a folder nor a file falls
    // back to reading the text.
    const QFileInfo info(path);
    if (info.isDir())
        return QStringLiteral("FOLDER");
    if (info.exists())
        return QStringLiteral("ARQUIVO");
    const qsizetype sep = lastSeparator(path);
    const QString name = path.mid(sep + 1);
    // A path ending in a separator, such as "out/", names a folder. A missing "dir/a.txt" has both
    // a separator and a name, so it stays "None".
    if (sep >= 0 && name.isEmpty())
        return QStringLiteral("FOLDER");
    if (sep < 0 && name.contains(QLatin1Char('.')))
        return QStringLiteral("ARQUIVO");
    return kNone;
}

QString fileDatesText(const QString &path, const QLocale &locale) {
    const QFileInfo info(path);
    // Folders and missing files give "None" before any time is read.
    if (path.isEmpty() || !info.exists() || info.isDir())
        return kNone;
    // Not every file system keeps a birth time; the status change time is the nearest we have.
    QDateTime created = info.birthTime();
    if (!created.isValid())
        created = info.metadataChangeTime();
    return QStringLiteral("Criação\t ") + dateText(created, locale) +
           QStringLiteral("; Último acesso\t ") + dateText(info.lastRead(), locale) +
           QStringLiteral("; Última atualização\t ") + dateText(info.lastModified(), locale);
}

bool forceFolders(const QString &path) {
    if (path.isEmpty())
        return false;
    // QDir::mkpath also returns true when the folder already exists.
    return QDir().mkpath(path);
}

namespace {
qsizetype lastPathSeparator(const QString &path) {
    return std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
}
} // namespace

QString fileNamePart(const QString &path) {
    // With no separator the index is -1, so mid(0) returns the whole path.
    return path.mid(lastPathSeparator(path) + 1);
}

QString folderPart(const QString &path) {
    // The separator stays in the result: "dir/a.txt" gives "dir/", and a bare "a.txt" gives the
    // empty text, since left(0) is empty.
    return path.left(lastPathSeparator(path) + 1);
}
