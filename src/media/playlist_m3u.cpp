/*
 * Reads and writes M3U: parsing keeps trimmed lines that are neither blank nor "#" comments, and
 * rendering writes the header, then for each item an EXTINF line with duration 0 and its title,
 * followed by the item itself.
 */
#include "media/playlist_m3u.h"

using namespace playlist_text;

void TKPLUm3u::parse(QStringView text, const QString &folder) {
    forEachLine(text, [&](QStringView line) {
        const QStringView entry = trimText(line);
        if (!entry.isEmpty() && !entry.startsWith(u'#'))
            addRead(entry, folder);
    });
}

// One template serves both outputs, so text rendering and direct UTF-8 rendering produce the same
// lines.
template <class Out> void TKPLUm3u::renderTo(const QStringList &items, Out &out) {
    const QLatin1String crLf("\r\n");
    out.ascii(QLatin1String(kFirstLine));
    out.ascii(crLf);
    for (const QString &item : items) {
        out.ascii(QLatin1String(kLineInf));
        out.ascii(QLatin1String("0,"));
        out.title(item);
        out.ascii(crLf);
        // Other players read an absolute path as a proper URI; anything else as written.
        if (item.startsWith(u'/'))
            out.fileUri(item);
        else
            out.text(item);
        out.ascii(crLf);
    }
}

void TKPLUm3u::render(const QStringList &items, TTextOut &out) {
    renderTo(items, out);
}

void TKPLUm3u::render(const QStringList &items, TUtf8Out &out) {
    renderTo(items, out);
}
