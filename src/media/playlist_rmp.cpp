#include "media/playlist_rmp.h"

namespace {
const QString kOpen = QStringLiteral("<FILENAME>");
const QString kClose = QStringLiteral("</FILENAME>");
} // namespace

void TKPLUrmp::parse(const QString &, const QString &folder) {
    for (const QString &line : std::as_const(m_origem)) {
        const qsizetype open = line.indexOf(kOpen);
        if (open < 0)
            continue;
        const qsizetype from = open + kOpen.size();
        const qsizetype close = line.indexOf(kClose, from);
        if (close >= 0)
            addRead(playlist_text::xmlUnescape(line.mid(from, close - from)), folder);
    }
}

QStringList TKPLUrmp::renderLines(const QStringList &items) {
    QStringList lines;
    lines.reserve(3 + items.size());
    lines.append(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    lines.append(QStringLiteral("<PLAYLIST>"));
    for (const QString &item : items)
        lines.append(QLatin1String("  ") + kOpen + playlist_text::xmlEscape(item) + kClose);
    lines.append(QStringLiteral("</PLAYLIST>"));
    return lines;
}
