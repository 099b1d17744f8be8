/*
 * Runs the shared htmlwalk pass over HTML text and turns its events into THTMLParser's callbacks,
 * while filing the href, src and META values of tags into TParsed. execute() joins the held lines
 * with line feeds, parses the result through execute(text), and then sets the line counts from the
 * held lines. execute(text) clears the link lists, runs the pass through a local Sink, and calls
 * sortTag for each tag when sortLinks is set. classifyLink files each href twice: by file
 * extension into a local or remote pair, and by scheme into the email, ftp, http or local list, or
 * hands it to onFoundHyperlink.
 */
#include "launcher/html_parser.h"

#include "launcher/html_entities.h"
#include "launcher/html_walk.h"

using htmlwalk::View;

namespace {

// Views the QString's UTF-16 units in place, so the char16_t instances of the htmlwalk templates
// read them without a copy.
View<char16_t> wide(QStringView text) {
    return View<char16_t>(text.utf16(), static_cast<size_t>(text.size()));
}

// Lines of text: its line feeds plus one.
qsizetype countLines(QStringView text) {
    // Empty text still counts as one line. For "a\nb" the loop finds one line feed, giving 2.
    qsizetype lines = 1;
    for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1))
        ++lines;
    return lines;
}

// The size check comes first, so a case-insensitive match of unequal lengths never counts: "a"
// equals "A", but "ab" does not equal "A".
bool sameAscii(QStringView a, QStringView b) {
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Returns text itself when there is nothing to change, otherwise a view into scratch. That view
// stays valid only until scratch is cleared again, at the next text event. For example, "a\r\nb"
// gives "a b" and "a\r\rb" gives "a  b".
QStringView htmlwalk::cleanText(QStringView text, QString &scratch) {
    const bool breaks = text.contains(u'\n') || text.contains(u'\r');
    if (!breaks && !holdsEntity(text))
        return text;
    scratch.clear();
    scratch.reserve(text.size());
    if (!breaks) {
        appendDecoded(scratch, text);
        return scratch;
    }
    const qsizetype n = text.size();
    qsizetype from = 0;
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] != u'\n' && text[i] != u'\r')
            continue;
        appendDecoded(scratch, text.mid(from, i - from));
        scratch += u' ';
        // CR LF is one break: skipping the LF keeps it from adding a second blank.
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        from = i + 1;
    }
    appendDecoded(scratch, text.mid(from));
    return scratch;
}

// For example, "a href=x" gives "A" and "/title" gives "/TITLE".
QString tagName(QStringView tag) {
    return htmlwalk::qview(htmlwalk::nameOf(wide(tag))).toString().toUpper();
}

std::optional<QStringView> tagAttribute(QStringView tag, QStringView name) {
    const auto value = htmlwalk::attribute(wide(tag), name);
    if (!value)
        return std::nullopt;
    return htmlwalk::qview(*value);
}

std::optional<QString> tagAttributeText(QStringView tag, QStringView name) {
    const auto raw = tagAttribute(tag, name);
    if (!raw)
        return std::nullopt;
    return decodeEntities(*raw);
}

// execute(text) sets m_totalLines from the joined text, which differs from the held count for an
// empty list (one line) or for held lines that contain line feeds. The held count is restored
// afterwards, and onParsing sees the joined count during the pass. m_parsedLines then counts only
// the non-empty held lines.
void THTMLParser::execute() {
    m_totalLines = static_cast<int>(m_raw.size());
    const QString text = m_raw.join(u'\n');
    const int total = m_totalLines;
    execute(text);
    m_totalLines = total;
    int nonEmpty = 0;
    for (const QString &line : m_raw)
        nonEmpty += line.isEmpty() ? 0 : 1;
    m_parsedLines = nonEmpty;
}

void THTMLParser::execute(QStringView text) {
    m_parsed.hyperlinks.clear();
    m_parsed.images.clear();
    m_parsed.emails.clear();
    m_parsed.httpLinks.clear();
    m_parsed.ftpLinks.clear();
    m_parsed.localLinks.clear();
    m_parsed.framePages.clear();
    m_totalLines = static_cast<int>(countLines(text));
    m_parsedLines = 0;
    m_currentLine = 1;

    // The line number reported for a line feed is the line that the feed ends, because the
    // increment comes after the call.
    if (onParsing) {
        // Only when someone watches: once per character.
        int line = 1;
        for (const QChar c : text) {
            onParsing(line, m_totalLines);
            if (c == u'\n')
                ++line;
        }
    }

    // The pass's events become the callbacks; sorting happens at each tag.
    struct Sink {
        THTMLParser &p;
        // The cleaned view may point into m_scratch, which the next text event overwrites. This is
        // why a callback must copy what it keeps.
        void text(View<char16_t> text) {
            if (p.onFoundText)
                p.onFoundText(htmlwalk::cleanText(htmlwalk::qview(text), p.m_scratch));
        }
        // The pass already sends tags that start with "!--" to comment; this test also keeps tags
        // holding "!--" anywhere else away from onFoundTag. Such tags are still sorted.
        void tag(View<char16_t> tag, View<char16_t> name) {
            if (p.onFoundTag && !htmlwalk::holdsCommentMark(tag))
                p.onFoundTag(htmlwalk::qview(tag));
            if (p.sortLinks)
                p.sortTag(htmlwalk::qview(name), htmlwalk::qview(tag));
        }
        void comment(View<char16_t> body) {
            if (p.onFoundComment)
                p.onFoundComment(htmlwalk::qview(body));
        }
        // Each "/TITLE" replaces the title, so the last title in the text wins.
        void title(View<char16_t> raw) { p.m_parsed.title = decodeEntities(htmlwalk::qview(raw)); }
    } sink{*this};
    htmlwalk::walk(wide(text), sink);
    m_currentLine = m_totalLines;
    m_parsedLines = m_totalLines;
}

// Only the first attribute of each name is read. An IMG or FRAME without src adds nothing. A META
// whose name is neither KEYWORD nor DESCRIPTION (any case) is ignored, and one without content
// sets an empty string.
void THTMLParser::sortTag(QStringView name, QStringView tag) {
    if (sameAscii(name, u"A")) {
        if (const auto href = tagAttributeText(tag, u"href"))
            classifyLink(*href);
    } else if (sameAscii(name, u"IMG")) {
        if (const auto src = tagAttributeText(tag, u"src"))
            m_parsed.images << *src;
    } else if (sameAscii(name, u"FRAME")) {
        if (const auto src = tagAttributeText(tag, u"src"))
            m_parsed.framePages << *src;
    } else if (sameAscii(name, u"META")) {
        const QString which = tagAttributeText(tag, u"name").value_or(QString()).toUpper();
        if (which == QLatin1String("KEYWORD"))
            m_parsed.keyword = tagAttributeText(tag, u"content").value_or(QString());
        else if (which == QLatin1String("DESCRIPTION"))
            m_parsed.description = tagAttributeText(tag, u"content").value_or(QString());
    }
}

namespace {

// Which markers a link holds anywhere, letter case ignored: "MAILTO:", "FTP://", "HTTP://",
// "HTTPS://", "://". One pass over its colons.
struct TLinkMarks {
    bool mailto = false, ftp = false, http = false, https = false, scheme = false;
};

TLinkMarks marksOf(QStringView link) {
    TLinkMarks m;
    for (qsizetype c = link.indexOf(u':'); c >= 0; c = link.indexOf(u':', c + 1)) {
        auto before = [&](QLatin1StringView word) {
            return c >= word.size() &&
                   link.mid(c - word.size(), word.size()).compare(word, Qt::CaseInsensitive) == 0;
        };
        if (before(QLatin1StringView("MAILTO")))
            m.mailto = true;
        if (link.mid(c + 1, 2) == u"//") {
            m.scheme = true;
            m.ftp = m.ftp || before(QLatin1StringView("FTP"));
            m.http = m.http || before(QLatin1StringView("HTTP"));
            m.https = m.https || before(QLatin1StringView("HTTPS"));
        }
    }
    return m;
}

} // namespace

void THTMLParser::classifyLink(const QString &link) {
    const TLinkMarks marks = marksOf(link);
    // Protocol, then path pieces up to each "/", then the file (before any "?").
    QStringView rest(link);
    const qsizetype proto = marks.scheme ? rest.indexOf(u"://") : -1;
    if (proto >= 0)
        rest = rest.mid(proto + 3);
    else if (marks.mailto)
        rest = rest.mid(7);
    // With no "/", lastIndexOf gives -1, so the whole rest is kept.
    rest = rest.mid(rest.lastIndexOf(u'/') + 1);
    QStringView file;
    if (rest.contains(u'.')) {
        const qsizetype q = rest.indexOf(u'?');
        file = q >= 0 ? rest.left(q) : rest;
    }
    const qsizetype dot = file.lastIndexOf(u'.');
    const QStringView ext = dot >= 0 ? file.mid(dot) : QStringView();
    const bool remote = marks.http || marks.https;
    auto is = [&](const char *e) {
        return ext.compare(QLatin1String(e), Qt::CaseInsensitive) == 0;
    };
    TLocalRemote *pair = nullptr;
    // A substring test, so ".htm", ".html" and ".shtml" all match; ".php3" matches the PHP test
    // further down.
    if (ext.contains(QLatin1String("HTM"), Qt::CaseInsensitive))
        pair = &m_parsed.html;
    else if (is(".JPG") || is(".JPEG") || is(".GIF") || is(".TIF") || is(".PCX") || is(".PNG") ||
             is(".BMP"))
        pair = &m_parsed.image;
    else if (is(".AVI") || is(".MP3") || is(".AU") || is(".MOV") || is(".MPG") || is(".MPEG"))
        pair = &m_parsed.media;
    else if (is(".JS") || is(".CLASS") || is(".JAVA"))
        pair = &m_parsed.java;
    else if (is(".ASP"))
        pair = &m_parsed.asp;
    else if (is(".PL") || is(".CGI"))
        pair = &m_parsed.perl;
    else if (ext.contains(QLatin1String("PHP"), Qt::CaseInsensitive))
        pair = &m_parsed.php;
    else if (is(".CAB"))
        pair = &m_parsed.activeX;
    if (pair)
        (remote ? pair->remote : pair->local) << link;

    // The order decides for links with several marks: mailto first, then ftp, then http(s). A link
    // without "://" is local, and any other scheme goes to the callback. Every link, whatever its
    // kind, is added to hyperlinks.
    if (marks.mailto)
        m_parsed.emails << link.mid(7);
    else if (marks.ftp)
        m_parsed.ftpLinks << link;
    else if (remote) // https is remote too
        m_parsed.httpLinks << link;
    else if (!marks.scheme)
        m_parsed.localLinks << link;
    else if (onFoundHyperlink)
        onFoundHyperlink(link);
    m_parsed.hyperlinks << link;
}
