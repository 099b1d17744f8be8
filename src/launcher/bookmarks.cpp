#include "launcher/bookmarks.h"

#include "core/text_codec.h"
#include "launcher/html_parser.h"

#include <QRegularExpression>

QString decodeBookmarkBytes(const QByteArray &bytes, bool forceUtf8) {
    if (forceUtf8)
        return decodeUtf8(QByteArrayView(bytes).sliced(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0));
    bool mixed = false;
    const TTextEncoding encoding = detectEncoding(bytes, &mixed);
    if (encoding == TTextEncoding::Utf8 && !mixed)
        return decodeUtf8(bytes); // checked already: no second look
    if (encoding != TTextEncoding::Windows1252 && !mixed)
        return decodeText(bytes).text; // a mark
    // Not UTF-8 throughout: the file's own word on its charset, then Windows-1252.
    static const QRegularExpression charset(
        QStringLiteral("charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    const QString head = QString::fromLatin1(bytes.left(4096));
    const QString name = charset.match(head).captured(1).toLower();
    if (name == QLatin1String("utf-8") || name == QLatin1String("utf8"))
        return decodeMixed(bytes);
    return decode1252(bytes);
}

namespace {

// Builds the links from the parser's tag and text events.
class TBookmarkReader {
public:
    TBookmarks result;

    void tag(QStringView tag) {
        qsizetype end = 0;
        while (end < tag.size() && tag[end] != u' ' && tag[end] != u'\t' && tag[end] != u'\n' &&
               tag[end] != u'\r' && tag[end] != u'\f')
            ++end;
        const QStringView name = tag.left(end);
        auto is = [&](QStringView word) {
            return name.size() == word.size() && name.compare(word, Qt::CaseInsensitive) == 0;
        };
        if (is(u"A")) {
            finishLink();
            finishDescription();
            const auto href = tagAttributeText(tag, u"href");
            m_inLink = true;
            m_link = TBookmarkLink();
            m_hasHref = href && !href->trimmed().isEmpty();
            if (m_hasHref)
                m_link.url = href->trimmed();
            if (const auto added = tagAttribute(tag, u"add_date"))
                m_link.addDate = added->toLongLong();
            resetText();
        } else if (is(u"/A")) {
            finishLink();
        } else if (is(u"H3")) {
            finishLink();
            finishDescription();
            m_lastLink = -1; // a DD after the folder describes the folder
            m_inFolderName = true;
            resetText();
        } else if (is(u"/H3")) {
            if (m_inFolderName) {
                m_pendingFolder = m_text.trimmed();
                m_hasPendingFolder = true;
            }
            m_inFolderName = false;
        } else if (is(u"DL")) {
            finishLink();
            finishDescription();
            m_lastLink = -1;
            m_opened.push_back(m_hasPendingFolder);
            if (m_hasPendingFolder)
                m_folders << m_pendingFolder;
            m_hasPendingFolder = false;
        } else if (is(u"/DL")) {
            finishLink();
            finishDescription();
            m_lastLink = -1;
            if (!m_opened.empty()) {
                if (m_opened.back() && !m_folders.isEmpty())
                    m_folders.removeLast();
                m_opened.pop_back();
            }
        } else if (is(u"DD")) {
            finishLink();
            finishDescription();
            m_inDescription = m_lastLink >= 0;
            resetText();
        } else if (is(u"DT")) {
            finishLink();
            finishDescription();
        }
    }

    void text(QStringView text) {
        if (m_inLink || m_inFolderName || m_inDescription)
            m_text += text;
    }

    void finish() {
        finishLink();
        finishDescription();
    }

private:
    // Emptied, its room kept for the next text.
    void resetText() { m_text.truncate(0); }

    void finishLink() {
        if (!m_inLink)
            return;
        m_inLink = false;
        if (!m_hasHref)
            return;
        m_link.name = QStringView(m_text).trimmed().toString(); // m_text keeps its room
        if (m_link.name.isEmpty())
            m_link.name = m_link.url;
        m_link.folders = m_folders;
        result.links.push_back(std::move(m_link));
        m_lastLink = static_cast<qsizetype>(result.links.size()) - 1;
        resetText();
    }

    void finishDescription() {
        if (!m_inDescription)
            return;
        m_inDescription = false;
        result.links[static_cast<size_t>(m_lastLink)].description = m_text.trimmed();
        m_lastLink = -1;
        resetText();
    }

    TBookmarkLink m_link;
    bool m_inLink = false;
    bool m_hasHref = false;
    bool m_inFolderName = false;
    bool m_inDescription = false;
    bool m_hasPendingFolder = false;
    QString m_pendingFolder;
    QString m_text;
    QStringList m_folders;
    std::vector<bool> m_opened; // whether each open DL opened a folder
    qsizetype m_lastLink = -1;
};

void writeFolder(QString &out, const TBookmarkFolder &folder, int depth) {
    const QString indent(depth * 4, u' ');
    out += indent + QStringLiteral("<DL><p>\n");
    for (const auto &link : folder.links) {
        out += indent + QStringLiteral("    <DT><A HREF=\"") + escapeHtml(link.url) +
               QStringLiteral("\">") + escapeHtml(link.name) + QStringLiteral("</A>\n");
        if (!link.description.isEmpty())
            out += indent + QStringLiteral("    <DD>") + escapeHtml(link.description) + u'\n';
    }
    for (const auto &sub : folder.folders) {
        out += indent + QStringLiteral("    <DT><H3>") + escapeHtml(sub.name) +
               QStringLiteral("</H3>\n");
        writeFolder(out, sub, depth + 1);
    }
    out += indent + QStringLiteral("</DL><p>\n");
}

} // namespace

TBookmarks readBookmarksText(QStringView text) {
    TBookmarkReader reader;
    THTMLParser parser;
    parser.sortLinks = false;
    parser.onFoundTag = [&](QStringView tag) { reader.tag(tag); };
    parser.onFoundText = [&](QStringView t) { reader.text(t); };
    parser.execute(text);
    reader.finish();
    reader.result.title = parser.parsed().title;
    return std::move(reader.result);
}

TBookmarks readBookmarks(const QByteArray &bytes, bool forceUtf8) {
    return readBookmarksText(decodeBookmarkBytes(bytes, forceUtf8));
}

QString escapeHtml(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\r':
        case '\n':
            out += u' '; // one line per item
            break;
        default:
            out += c;
        }
    }
    return out;
}

QByteArray writeBookmarks(const TBookmarkFolder &root, const QString &title) {
    QString out =
        QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n");
    out += QStringLiteral("<TITLE>") + escapeHtml(title) + QStringLiteral("</TITLE>\n<H1>") +
           escapeHtml(title) + QStringLiteral("</H1>\n");
    writeFolder(out, root, 0);
    return out.toUtf8();
}
