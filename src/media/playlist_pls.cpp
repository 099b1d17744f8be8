#include "media/playlist_pls.h"

using namespace playlist_text;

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

void TKPLUpls::parse(QStringView text, const QString &folder) {
    forEachLine(text, [&](QStringView line) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && isFileKey(trimText(line.left(eq))))
            addRead(line.mid(eq + 1), folder);
    });
}

void TKPLUpls::render(const QStringList &items, QString &out) {
    const QLatin1String crLf("\r\n");
    out += QLatin1String(kFirstLine);
    out += crLf;
    // Numbered from 1, with the count and version lines other players look for.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString n = QString::number(i + 1);
        const QString &item = items.at(i);
        out += crLf;
        out += QLatin1String(kLineFile);
        out += n;
        out += u'=';
        out += item;
        out += crLf;
        out += QLatin1String(kLineTitle);
        out += n;
        out += u'=';
        appendItemTitle(out, item);
        out += crLf;
        out += QLatin1String(kLineLen);
        out += n;
        out += QLatin1String("=0\r\n");
    }
    out += crLf;
    out += QLatin1String("NumberOfEntries=");
    out += QString::number(items.size());
    out += QLatin1String("\r\nVersion=2\r\n");
}
