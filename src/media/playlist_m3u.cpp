#include "media/playlist_m3u.h"

void TKPLUm3u::parse(const QString &, const QString &folder) {
    for (const QString &line : std::as_const(m_origem)) {
        const QStringView text = trimText(line);
        if (!text.isEmpty() && !text.startsWith(u'#'))
            addRead(text.toString(), folder);
    }
}

QStringList TKPLUm3u::renderLines(const QStringList &items) {
    QStringList lines;
    lines.reserve(1 + 2 * items.size());
    lines.append(QLatin1String(kFirstLine));
    const QString inf = QLatin1String(kLineInf) + QLatin1String("0,");
    for (const QString &item : items) {
        lines.append(inf + playlist_text::itemTitle(item));
        // Other players read an absolute path as a proper URI; anything else as written.
        lines.append(item.startsWith(u'/') ? playlist_text::fileUri(item) : item);
    }
    return lines;
}
