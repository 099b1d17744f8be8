#include "media/playlist_pls.h"

using namespace playlist_text;

namespace {

// "File" + digits, ASCII case ignored.
bool isFileKey(QStringView key) {
    if (key.size() < 5 || !startsWithNoCase(key, QLatin1String("File")))
        return false;
    for (QChar c : key.mid(4))
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

void TKPLUpls::parse(QStringView text, const QString &folder) {
    forEachLine(text, [&](QStringView line) {
        // Most lines are Title and Length lines: a key that cannot start with "File" is passed
        // over without looking for its "=".
        qsizetype first = 0;
        while (first < line.size() && line[first].unicode() <= 32)
            ++first;
        if (first == line.size() ||
            (line[first].unicode() < 0x80 && line[first] != u'F' && line[first] != u'f'))
            return;
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && isFileKey(trimText(line.left(eq))))
            addRead(line.mid(eq + 1), folder);
    });
}

template <class Out> void TKPLUpls::renderTo(const QStringList &items, Out &out) {
    const QLatin1String crLf("\r\n");
    out.ascii(QLatin1String(kFirstLine));
    out.ascii(crLf);
    // Numbered from 1, with the count and version lines other players look for.
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString &item = items.at(i);
        out.ascii(crLf);
        out.ascii(QLatin1String(kLineFile));
        out.number(i + 1);
        out.ascii(QLatin1String("="));
        out.text(item);
        out.ascii(crLf);
        out.ascii(QLatin1String(kLineTitle));
        out.number(i + 1);
        out.ascii(QLatin1String("="));
        out.title(item);
        out.ascii(crLf);
        out.ascii(QLatin1String(kLineLen));
        out.number(i + 1);
        out.ascii(QLatin1String("=0\r\n"));
    }
    out.ascii(crLf);
    out.ascii(QLatin1String("NumberOfEntries="));
    out.number(items.size());
    out.ascii(QLatin1String("\r\nVersion=2\r\n"));
}

void TKPLUpls::render(const QStringList &items, TTextOut &out) {
    renderTo(items, out);
}

void TKPLUpls::render(const QStringList &items, TUtf8Out &out) {
    renderTo(items, out);
}
