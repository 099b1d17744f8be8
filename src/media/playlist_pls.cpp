#include "media/playlist_pls.h"

namespace {

// "File" + digits, ASCII case ignored.
bool isFileKey(QStringView key) {
    if (key.size() < 5 || !key.startsWith(u"File", Qt::CaseInsensitive))
        return false;
    for (QChar c : key.mid(4))
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

void TKPLUpls::parse(const QString &, const QString &folder) {
    for (const QString &line : std::as_const(m_origem)) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && isFileKey(trimText(QStringView(line).left(eq))))
            addRead(line.mid(eq + 1), folder);
    }
}

QStringList TKPLUpls::renderLines(const QStringList &items) {
    QStringList lines;
    lines.reserve(4 + 4 * items.size());
    lines.append(QLatin1String(kFirstLine));
    // Numbered from 1, with the count and version lines other players look for.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString n = QString::number(i + 1);
        const QString &item = items.at(i);
        lines.append(QString());
        lines.append(QLatin1String(kLineFile) + n + u'=' + item);
        lines.append(QLatin1String(kLineTitle) + n + u'=' + playlist_text::itemTitle(item));
        lines.append(QLatin1String(kLineLen) + n + QLatin1String("=0"));
    }
    lines.append(QString());
    lines.append(QStringLiteral("NumberOfEntries=") + QString::number(items.size()));
    lines.append(QStringLiteral("Version=2"));
    return lines;
}
