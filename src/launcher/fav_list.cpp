/*
 * Reads and writes the launcher's small list files. Input goes through readSmall, which refuses
 * unreadable or oversized files, then through decodeText and splitLines. Each ".fav" line splits
 * at its last "|", and renderFavList writes the same shape back with fields flattened to one line.
 * Both kinds of file are replaced through writeFileAtomically.
 */
#include "launcher/fav_list.h"

#include "core/atomic_file.h"
#include "core/text_codec.h"

#include <QDir>
#include <QFile>

namespace {

// Files of links are small; a bigger one is not one of them.
constexpr qint64 kMaxListBytes = qint64(64) << 20;

// nullopt when the file cannot be opened or is over 64 MiB; an empty file gives an empty array.
std::optional<QByteArray> readSmall(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly) || f.size() > kMaxListBytes)
        return std::nullopt;
    return f.readAll();
}

QString oneLine(QString text) {
    // CR and LF each become a space, so a field cannot break its line apart when it is read back.
    return text.replace(u'\r', u' ').replace(u'\n', u' ');
}

} // namespace

TFavList parseFavList(const QByteArray &bytes) {
    TFavList list;
    for (const QString &line : splitLines(decodeText(bytes).text)) {
        const qsizetype bar = line.lastIndexOf(u'|');
        if (bar < 0) {
            // Blank lines are passed over without being counted as skipped.
            list.skipped += trimText(line).isEmpty() ? 0 : 1;
            continue;
        }
        const QString url = trimmedText(QStringView(line).mid(bar + 1));
        if (url.isEmpty()) {
            ++list.skipped;
            continue;
        }
        QString name = trimmedText(QStringView(line).left(bar));
        if (name.isEmpty())
            name = url;
        list.links.append({name, url});
    }
    return list;
}

std::optional<TFavList> readFavList(const QString &file) {
    const auto bytes = readSmall(file);
    if (!bytes)
        return std::nullopt;
    return parseFavList(*bytes);
}

QByteArray renderFavList(const QList<TFavListLink> &links) {
    QString out;
    // The address's own "|" becomes "%7C", so on reading the last bar is always the separator.
    for (const TFavListLink &link : links)
        out += oneLine(link.name) + u'|' + oneLine(link.url).replace(u'|', QStringLiteral("%7C")) +
               QStringLiteral("\r\n");
    // A first name starting with U+FEFF would be read back as the byte-order mark and lose it:
    // then the file gets a mark of its own.
    if (out.startsWith(QChar(0xFEFF)))
        out.prepend(QChar(0xFEFF));
    return out.toUtf8();
}

bool writeFavList(const QString &file, const QList<TFavListLink> &links, QString *error) {
    return writeFileAtomically(file, renderFavList(links), error);
}

QString defBrowserListPath(const QString &dataManagerAppFolder) {
    return QDir(dataManagerAppFolder).filePath(kDefBrowserFile);
}

QString readDefBrowser(const QString &file) {
    const auto bytes = readSmall(file);
    if (!bytes)
        return {};
    const QStringList lines = splitLines(decodeText(*bytes).text);
    // Only the first line is used; any later lines are ignored.
    return lines.isEmpty() ? QString() : trimmedText(lines.first());
}

bool writeDefBrowser(const QString &file, const QString &browserPath) {
    // The path is flattened to one line, so readDefBrowser gets all of it back from the first
    // line.
    return writeFileAtomically(file, (oneLine(browserPath) + QStringLiteral("\r\n")).toUtf8());
}
