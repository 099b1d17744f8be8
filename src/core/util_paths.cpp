#include "core/util_paths.h"

#include "core/text_codec.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kNone = QStringLiteral("None");

// Either separator: names in files written on Windows use "\".
qsizetype LastSeparator(const QString &aPath) {
    return std::max(aPath.lastIndexOf(QLatin1Char('/')), aPath.lastIndexOf(QLatin1Char('\\')));
}

QString NameOf(const QString &aPath) {
    return aPath.mid(LastSeparator(aPath) + 1);
}

// The trimmed parts of the file name before its last ".", or nothing when it has no ".".
QStringList NamePartsNoExt(const QString &aPath) {
    const QString name = NameOf(aPath);
    if (!name.contains(QLatin1Char('.')))
        return {};
    QStringList parts = name.split(QLatin1Char('.'));
    parts.removeLast();
    for (QString &part : parts)
        part = TrimmedText(part);
    return parts;
}

// Date and time as the user reads them, to the 2 seconds the file dates have always shown.
QString DateText(const QDateTime &aTime, const QLocale &aLocale) {
    const QDateTime local = aTime.toLocalTime();
    QTime time = local.time();
    time = QTime(time.hour(), time.minute(), time.second() - time.second() % 2);
    return aLocale.toString(local.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

QString FolderSeparator() {
    return QString(QDir::separator());
}

QString IncludeTrailing(const QString &aText, const QString &aSep, bool aAdd) {
    if (aText.isEmpty() || aSep.isEmpty())
        return aText;
    if (aAdd)
        return aText.endsWith(aSep) ? aText : aText + aSep;
    return aText.endsWith(aSep) ? aText.left(aText.size() - aSep.size()) : aText;
}

int FieldCount(const QString &aText, const QString &aSep) {
    if (aText.isEmpty())
        return 0;
    return aSep.isEmpty() ? 1 : int(aText.count(aSep)) + 1;
}

QString GetField(const QString &aText, int aIndex, const QString &aSep) {
    if (aSep.isEmpty() || !aText.contains(aSep))
        return aIndex == 1 ? aText : kNone;
    const QStringList fields = aText.split(aSep);
    if (aIndex < 1 || aIndex > fields.size())
        return kNone;
    const QString &field = fields.at(aIndex - 1);
    if (field.isEmpty() && aIndex < fields.size())
        return kNone;
    return field;
}

QString GetFieldTrim(const QString &aText, int aIndex, const QString &aSep) {
    return TrimmedText(GetField(IncludeTrailing(aText, aSep, false), aIndex, aSep));
}

QString LastField(const QString &aText, const QString &aSep) {
    const QString text = IncludeTrailing(aText, aSep, false);
    if (aSep.isEmpty())
        return text;
    const qsizetype at = text.lastIndexOf(aSep);
    return at < 0 ? text : text.mid(at + aSep.size());
}

QString FileNameNoExt(const QString &aPath) {
    return NamePartsNoExt(aPath).join(QLatin1Char('.'));
}

QString JoinNameParts(const QString &aPath) {
    return NamePartsNoExt(aPath).join(QString());
}

QString UrlHost(const QString &aUrl) {
    const qsizetype at = aUrl.indexOf(QStringLiteral("//"));
    if (at < 0)
        return aUrl;
    const qsizetype from = at + 2;
    const qsizetype to = aUrl.indexOf(QLatin1Char('/'), from);
    return to < 0 ? aUrl.mid(from) : aUrl.mid(from, to - from);
}

QString PathKind(const QString &aPath) {
    if (aPath.isEmpty())
        return kNone;
    const QFileInfo info(aPath);
    if (info.isDir())
        return QStringLiteral("FOLDER");
    if (info.exists())
        return QStringLiteral("ARQUIVO");
    const qsizetype sep = LastSeparator(aPath);
    const QString name = aPath.mid(sep + 1);
    if (sep >= 0 && name.isEmpty())
        return QStringLiteral("FOLDER");
    if (sep < 0 && name.contains(QLatin1Char('.')))
        return QStringLiteral("ARQUIVO");
    return kNone;
}

QString FileDatesText(const QString &aPath, const QLocale &aLocale) {
    const QFileInfo info(aPath);
    if (aPath.isEmpty() || !info.exists() || info.isDir())
        return kNone;
    // Not every file system keeps a birth time; the status change time is the nearest we have.
    QDateTime created = info.birthTime();
    if (!created.isValid())
        created = info.metadataChangeTime();
    return QStringLiteral("Criação\t ") + DateText(created, aLocale) +
           QStringLiteral("; Último acesso\t ") + DateText(info.lastRead(), aLocale) +
           QStringLiteral("; Última atualização\t ") + DateText(info.lastModified(), aLocale);
}

bool ForceFolders(const QString &aPath) {
    if (aPath.isEmpty())
        return false;
    return QDir().mkpath(aPath);
}

namespace {
qsizetype LastPathSeparator(const QString &aPath) {
    return std::max(aPath.lastIndexOf(QLatin1Char('/')), aPath.lastIndexOf(QLatin1Char('\\')));
}
} // namespace

QString FileNamePart(const QString &aPath) { return aPath.mid(LastPathSeparator(aPath) + 1); }

QString FolderPart(const QString &aPath) { return aPath.left(LastPathSeparator(aPath) + 1); }
