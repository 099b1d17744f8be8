/*
 * Reads and writes WPL playlists. parse walks the text tag by tag using tagEnd, tagName and
 * attribute. Before the first "seq" element it only looks for the first Generator meta tag. Inside
 * that "seq" it hands the unescaped "src" of each "media" tag to addRead, together with the
 * folder, and it stops at the closing "/seq". renderTo writes a fixed SMIL layout: the generator,
 * the item count, a title taken from the file name and one media line per item. The two render
 * overloads both send their output through renderTo.
 */
#include "media/playlist_wpl.h"

#include <optional>

using playlist_text::equalsNoCase;
using playlist_text::TTextOut;
using playlist_text::TUtf8Out;
using playlist_text::xmlUnescape;

namespace {

// Index of the ">" closing the tag opened at lt, quoted values skipped; -1 when none.
qsizetype tagEnd(QStringView text, qsizetype lt) {
    // The search starts just after the "<". Each quoted value is skipped whole, so a ">" inside
    // quotes does not end the tag. For `<media src="a>b"/>` the search stops at the first quote,
    // jumps past the matching quote and then finds the final ">".
    qsizetype i = lt + 1;
    while (true) {
        i = playlist_text::indexOfAny(text, i, u">\"'");
        if (i < 0 || text[i] == u'>')
            return i;
        // The value has to close with the same quote character that opened it. An unclosed quote
        // gives -1, and parse stops there.
        const qsizetype close = text.indexOf(text[i], i + 1);
        if (close < 0)
            return -1;
        i = close + 1;
    }
}

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

// The element name of a tag's inside ("media", "/seq").
QStringView tagName(QStringView tag) {
    qsizetype n = 0;
    // A "/" ends the name only when it is not the first character. So "/seq" keeps its slash as a
    // closing tag name, while "seq/" gives "seq".
    while (n < tag.size() && !isBlank(tag[n]) && !(n > 0 && tag[n] == u'/'))
        ++n;
    return tag.left(n);
}

// The raw value of attribute name in a tag's inside.
std::optional<QStringView> attribute(QStringView tag, QLatin1String name) {
    // Scanning starts after the element name. Each pass skips blanks and slashes, then reads a key
    // up to a blank, "=" or "/", and then reads a quoted or bare value after the "=".
    qsizetype i = tagName(tag).size();
    const qsizetype n = tag.size();
    while (i < n) {
        while (i < n && (isBlank(tag[i]) || tag[i] == u'/'))
            ++i;
        const qsizetype from = i;
        while (i < n && !isBlank(tag[i]) && tag[i] != u'=' && tag[i] != u'/')
            ++i;
        const QStringView key = tag.mid(from, i - from);
        while (i < n && isBlank(tag[i]))
            ++i;
        // A key with no "=" after it is a valueless attribute, and it is passed over without
        // ending the search.
        if (i >= n || tag[i] != u'=') {
            if (key.isEmpty())
                ++i;
            continue;
        }
        ++i;
        while (i < n && isBlank(tag[i]))
            ++i;
        QStringView value;
        // A quoted value runs to the matching quote, or to the end of the tag when that quote
        // never closes. A bare value runs to the next blank.
        if (i < n && (tag[i] == u'"' || tag[i] == u'\'')) {
            const QChar quote = tag[i];
            const qsizetype close = tag.indexOf(quote, i + 1);
            const qsizetype end = close < 0 ? n : close;
            value = tag.mid(i + 1, end - i - 1);
            i = end + 1;
        } else {
            const qsizetype start = i;
            while (i < n && !isBlank(tag[i]))
                ++i;
            value = tag.mid(start, i - start);
        }
        // Only the first attribute whose name matches is returned. Its raw text is still escaped,
        // so callers pass it through xmlUnescape.
        if (equalsNoCase(key, name))
            return value;
    }
    return std::nullopt;
}

} // namespace

QString norvaGenerator() {
    return QStringLiteral("Norva Tools " NORVA_VERSION);
}

// The generator stays "Norva Tools " plus the version until a parsed file supplies its own.
TKPLUwpl::TKPLUwpl() : m_generator(norvaGenerator()) {}

void TKPLUwpl::parse(QStringView text, const QString &folder) {
    bool inSeq = false;
    bool generatorRead = false;
    qsizetype pos = 0;
    while (true) {
        const qsizetype lt = text.indexOf(u'<', pos);
        if (lt < 0)
            break;
        // Comments are skipped whole, so tags inside them are never read. A comment that is never
        // closed ends parsing.
        if (text.mid(lt).startsWith(u"<!--")) {
            const qsizetype close = text.indexOf(u"-->", lt + 4);
            if (close < 0)
                break;
            pos = close + 3;
            continue;
        }
        const qsizetype gt = tagEnd(text, lt);
        if (gt < 0)
            break;
        pos = gt + 1;
        const QStringView tag = text.mid(lt + 1, gt - lt - 1);
        const QStringView name = tagName(tag);
        // Before the sequence only one tag counts. The first "meta" tag that has name="Generator"
        // and a content attribute sets m_generator, and any later one is ignored.
        if (!inSeq) {
            if (equalsNoCase(name, QLatin1String("seq"))) {
                if (tag.endsWith(u'/'))
                    break; // an empty sequence
                inSeq = true;
            } else if (!generatorRead && equalsNoCase(name, QLatin1String("meta")) &&
                       equalsNoCase(attribute(tag, QLatin1String("name")).value_or(QStringView()),
                                    QLatin1String("Generator"))) {
                const std::optional<QStringView> content = attribute(tag, QLatin1String("content"));
                if (content) {
                    m_generator = xmlUnescape(*content);
                    generatorRead = true;
                }
            }
            continue;
        }
        // Only the first sequence is read. Its closing tag ends the parse, so media in any later
        // "seq" are dropped.
        if (equalsNoCase(name, QLatin1String("/seq")))
            break;
        if (equalsNoCase(name, QLatin1String("media"))) {
            // A media tag with no "src" adds nothing.
            if (const std::optional<QStringView> src = attribute(tag, QLatin1String("src")))
                addRead(xmlUnescape(*src), folder);
        }
    }
}

template <class Out> void TKPLUwpl::renderTo(const QStringList &items, Out &out) {
    // The title is recomputed from m_fullFileName on every write, so title() always shows the name
    // used by the last render.
    m_title = playlist_text::itemTitle(m_fullFileName);
    out.ascii(QLatin1String("<?wpl version=\"1.0\"?>\r\n<smil>\r\n    <head>\r\n"
                            "        <meta name=\"Generator\" content=\""));
    out.xmlEscaped(m_generator);
    out.ascii(QLatin1String("\"/>\r\n        <meta name=\"ItemCount\" content=\""));
    // ItemCount is the number of strings passed in, with duplicates and empty entries counted.
    out.number(items.size());
    out.ascii(QLatin1String("\"/>\r\n        <author/>\r\n        <title>"));
    out.xmlEscaped(m_title);
    out.ascii(QLatin1String("</title>\r\n    </head>\r\n    <body>\r\n        <seq>\r\n"));
    // Each item is escaped and placed between kLineBegin and kLineEnd. Every line in the output
    // ends with CRLF.
    for (const QString &item : items) {
        out.ascii(QLatin1String(kLineBegin));
        out.xmlEscaped(item);
        out.ascii(QLatin1String(kLineEnd));
        out.ascii(QLatin1String("\r\n"));
    }
    out.ascii(QLatin1String("        </seq>\r\n    </body>\r\n</smil>\r\n"));
}

// Both overloads run the same template, so the two kinds of output get identical text.
void TKPLUwpl::render(const QStringList &items, TTextOut &out) {
    renderTo(items, out);
}

void TKPLUwpl::render(const QStringList &items, TUtf8Out &out) {
    renderTo(items, out);
}
