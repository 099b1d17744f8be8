#include "launcher/html_parser.h"

#include "launcher/html_entities.h"

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

bool isLineBreak(QChar c) {
    return c == u'\n' || c == u'\r';
}

// Whether a tag holds "!--" anywhere; most tags hold no "!" at all.
bool holdsCommentMark(QStringView tag) {
    for (qsizetype i = tag.indexOf(u'!'); i >= 0; i = tag.indexOf(u'!', i + 1))
        if (tag.mid(i + 1, 2) == u"--")
            return true;
    return false;
}

// Lines of text: its line feeds plus one.
qsizetype countLines(QStringView text) {
    qsizetype lines = 1;
    for (qsizetype i = text.indexOf(u'\n'); i >= 0; i = text.indexOf(u'\n', i + 1))
        ++lines;
    return lines;
}

bool sameAscii(QStringView a, QStringView b) {
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// Text as reported: references decoded, each line break (CR LF, CR or LF) one blank. No
// reference spans a blank, so the pieces between line breaks decode on their own.
QStringView cleanText(QStringView text, QString &scratch) {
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
        if (!isLineBreak(text[i]))
            continue;
        appendDecoded(scratch, text.mid(from, i - from));
        scratch += u' ';
        if (text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        from = i + 1;
    }
    appendDecoded(scratch, text.mid(from));
    return scratch;
}

} // namespace

QString tagName(QStringView tag) {
    qsizetype end = 0;
    while (end < tag.size() && !isBlank(tag[end]))
        ++end;
    return tag.left(end).toString().toUpper();
}

std::optional<QStringView> tagAttribute(QStringView tag, QStringView name) {
    const qsizetype n = tag.size();
    qsizetype i = 0;
    while (i < n && !isBlank(tag[i])) // the tag's own name
        ++i;
    while (i < n) {
        while (i < n && (isBlank(tag[i]) || tag[i] == u'/'))
            ++i;
        const qsizetype nameFrom = i;
        while (i < n && !isBlank(tag[i]) && tag[i] != u'=' && tag[i] != u'/')
            ++i;
        const QStringView attr = tag.mid(nameFrom, i - nameFrom);
        qsizetype j = i;
        while (j < n && isBlank(tag[j]))
            ++j;
        std::optional<QStringView> value;
        if (j < n && tag[j] == u'=') {
            ++j;
            while (j < n && isBlank(tag[j]))
                ++j;
            if (j < n && (tag[j] == u'"' || tag[j] == u'\'')) {
                const QChar quote = tag[j];
                const qsizetype close = tag.indexOf(quote, j + 1);
                const qsizetype end = close < 0 ? n : close;
                value = tag.mid(j + 1, end - j - 1);
                j = close < 0 ? n : close + 1;
            } else {
                const qsizetype from = j;
                while (j < n && !isBlank(tag[j]))
                    ++j;
                value = tag.mid(from, j - from);
            }
            i = j;
        } else {
            value = QStringView();
        }
        if (!attr.isEmpty() && sameAscii(attr, name))
            return value;
        if (i == nameFrom && i < n) // nothing taken: step over what stopped the name
            ++i;
    }
    return std::nullopt;
}

std::optional<QString> tagAttributeText(QStringView tag, QStringView name) {
    const auto raw = tagAttribute(tag, name);
    if (!raw)
        return std::nullopt;
    return decodeEntities(*raw);
}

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

    if (onParsing) {
        // Only when someone watches: once per character.
        int line = 1;
        for (const QChar c : text) {
            onParsing(line, m_totalLines);
            if (c == u'\n')
                ++line;
        }
    }

    const qsizetype n = text.size();
    qsizetype pos = 0;
    while (pos < n) {
        const qsizetype lt = text.indexOf(u'<', pos);
        if (lt < 0)
            break; // text after the last tag is not reported
        if (lt > pos)
            handleText(text.mid(pos, lt - pos));
        const qsizetype gt = text.indexOf(u'>', lt + 1);
        if (gt < 0)
            break; // an unclosed tag at the end
        // The tag is what follows its last "<" (searched forwards: the next "<" is near).
        qsizetype from = lt;
        for (qsizetype inner = text.indexOf(u'<', lt + 1); inner >= 0 && inner < gt;
             inner = text.indexOf(u'<', inner + 1))
            from = inner;
        handleTag(text.mid(from + 1, gt - from - 1));
        pos = gt + 1;
    }
    m_currentLine = m_totalLines;
    m_parsedLines = m_totalLines;
}

void THTMLParser::handleText(QStringView text) {
    if (m_buffering) {
        m_buffer = text.toString();
        return;
    }
    if (onFoundText)
        onFoundText(cleanText(text, m_scratch));
}

void THTMLParser::handleTag(QStringView tag) {
    if (m_buffering && !tag.contains(m_bufferingTT, Qt::CaseInsensitive)) {
        m_buffer += u'<' + tag.toString() + u'>';
        return;
    }
    const bool comment = tag.startsWith(u"!--");
    if (!comment && onFoundTag && !holdsCommentMark(tag))
        onFoundTag(tag);
    if (comment) {
        QStringView body = tag.mid(3);
        if (body.endsWith(QLatin1String("--")))
            body.chop(2);
        if (body.startsWith(u' '))
            body = body.mid(1);
        if (body.endsWith(u' '))
            body.chop(1);
        if (onFoundComment)
            onFoundComment(body);
        return;
    }
    qsizetype end = 0;
    while (end < tag.size() && !isBlank(tag[end]))
        ++end;
    const QStringView name = tag.left(end);
    if (sameAscii(name, u"TITLE")) {
        m_buffering = true;
        m_bufferingTT = QStringLiteral("/TITLE");
    } else if (sameAscii(name, u"/TITLE")) {
        m_buffering = false;
        m_parsed.title = decodeEntities(m_buffer);
        m_buffer.clear();
    } else if (sortLinks) {
        sortTag(name, tag);
    }
}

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
