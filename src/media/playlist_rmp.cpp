/*
 * Reads and writes RMP: parsing takes, on each line, the text between the first "<FILENAME>" and
 * the next "</FILENAME>", XML-unescaped; rendering writes one escaped FILENAME element per item
 * inside a PLAYLIST element.
 */
#include "media/playlist_rmp.h"

using namespace playlist_text;

namespace {
constexpr QStringView kOpen = u"<FILENAME>";
constexpr QStringView kClose = u"</FILENAME>";
} // namespace

void TKPLUrmp::parse(QStringView text, const QString &folder) {
    forEachLine(text, [&](QStringView line) {
        const qsizetype open = line.indexOf(kOpen);
        if (open < 0)
            return;
        // The close tag is searched for only after the open tag, so an element split over lines,
        // or a line holding only one tag, adds nothing.
        const qsizetype from = open + kOpen.size();
        const qsizetype close = line.indexOf(kClose, from);
        if (close >= 0)
            addRead(xmlUnescape(line.sliced(from, close - from)), folder);
    });
}

template <class Out> void TKPLUrmp::renderTo(const QStringList &items, Out &out) {
    const QLatin1String crLf("\r\n");
    out.ascii(QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<PLAYLIST>\r\n"));
    for (const QString &item : items) {
        out.ascii(QLatin1String("  <FILENAME>"));
        out.xmlEscaped(item);
        out.ascii(QLatin1String("</FILENAME>"));
        out.ascii(crLf);
    }
    out.ascii(QLatin1String("</PLAYLIST>\r\n"));
}

void TKPLUrmp::render(const QStringList &items, TTextOut &out) {
    renderTo(items, out);
}

void TKPLUrmp::render(const QStringList &items, TUtf8Out &out) {
    renderTo(items, out);
}
