#include "media/playlist_m3u.h"

using namespace playlist_text;

void TKPLUm3u::parse(QStringView text, const QString &folder) {
    forEachLine(text, [&](QStringView line) {
        const QStringView entry = trimText(line);
        if (!entry.isEmpty() && !entry.startsWith(u'#'))
            addRead(entry, folder);
    });
}

void TKPLUm3u::render(const QStringList &items, QString &out) {
    const QLatin1String crLf("\r\n");
    out += QLatin1String(kFirstLine);
    out += crLf;
    for (const QString &item : items) {
        out += QLatin1String(kLineInf);
        out += QLatin1String("0,");
        appendItemTitle(out, item);
        out += crLf;
        // Other players read an absolute path as a proper URI; anything else as written.
        if (item.startsWith(u'/'))
            appendFileUri(out, item);
        else
            out += item;
        out += crLf;
    }
}
