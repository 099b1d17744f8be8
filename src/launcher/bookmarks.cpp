/*
 * Reads and writes bookmark files in the Netscape HTML layout. Reading picks an encoding, then
 * runs htmlwalk::walk with TBookmarkReader as its handler: valid UTF-8 is walked as bytes, and
 * anything else is first decoded to 16-bit text. The reader keeps at most one open link, folder
 * name or description, closes it at each structural tag, and tracks the folder path through a
 * stack of DL tags. Writing turns a TBookmarkFolder tree into nested DL lists, escaping every
 * name, URL and description, and returns UTF-8 bytes.
 */
#include "launcher/bookmarks.h"

#include "core/text_codec.h"
#include "launcher/html_entities.h"
#include "launcher/html_walk.h"

#include <QRegularExpression>

#include <optional>
#include <type_traits>

QString decodeBookmarkBytes(const QByteArray &bytes, bool forceUtf8) {
    if (forceUtf8)
        return decodeUtf8(QByteArrayView(bytes).sliced(bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0));
    bool mixed = false;
    // mixed reports text that is not UTF-8 throughout.
    const TTextEncoding encoding = detectEncoding(bytes, &mixed);
    if (encoding == TTextEncoding::Utf8 && !mixed)
        return decodeUtf8(bytes); // checked already: no second look
    if (encoding != TTextEncoding::Windows1252 && !mixed)
        return decodeText(bytes).text; // a mark
    // Not UTF-8 throughout: the file's own word on its charset, then Windows-1252.
    static const QRegularExpression charset(
        QStringLiteral("charset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_.:-]+)"),
        QRegularExpression::CaseInsensitiveOption);
    // The head is read as Latin-1 so that each byte maps to one character, and the ASCII charset
    // name is found whatever the real encoding. A file declaring charset=UTF-8 gives "utf-8".
    const QString head = QString::fromLatin1(bytes.left(4096));
    const QString name = charset.match(head).captured(1).toLower();
    // A file that declares UTF-8 but is not valid UTF-8 throughout goes to decodeMixed. Any other
    // name, or none at all, means Windows-1252.
    if (name == QLatin1String("utf-8") || name == QLatin1String("utf8"))
        return decodeMixed(bytes);
    return decode1252(bytes);
}

namespace {

using htmlwalk::View;
using namespace Qt::Literals::StringLiterals;

// Builds the links from the parser's tags and texts, over 16-bit text or valid UTF-8 bytes; only
// what a link keeps is decoded.
template <typename Char> class TBookmarkReader {
public:
    // Filled as tags arrive; complete only after finish().
    TBookmarks result;

    void tag(View<Char> tag, View<Char> name) {
        if (htmlwalk::holdsCommentMark(tag))
            return; // as the parser: such a tag is reported to no one
        auto is = [&](QLatin1StringView word) { return htmlwalk::sameNoCase(name, word); };
        if (is("A"_L1)) {
            // An open link or description ends where the next A starts, so files without /A or
            // other closing tags still give one item per link.
            finishLink();
            finishDescription();
            m_inLink = true;
            m_link = TBookmarkLink();
            m_hasHref = false;
            // The first HREF and the first ADD_DATE, in one pass over the tag.
            std::optional<View<Char>> href, added;
            htmlwalk::forEachAttribute(tag, [&](View<Char> attr, View<Char> value) {
                if (!href && htmlwalk::sameNoCase(attr, "href"_L1))
                    href = value;
                else if (!added && htmlwalk::sameNoCase(attr, "add_date"_L1))
                    added = value;
                // True once both attributes are held.
                return href && added;
            });
            if (href) {
                QStringView url = wide(*href, m_raw);
                // References are decoded only when present. They go into m_decoded, which the url
                // view then points into.
                if (holdsEntity(url)) {
                    m_decoded.truncate(0);
                    appendDecoded(m_decoded, url);
                    url = m_decoded;
                }
                url = url.trimmed();
                // An HREF that is empty after trimming leaves m_hasHref false, and finishLink then
                // drops the link.
                m_hasHref = !url.isEmpty();
                if (m_hasHref)
                    m_link.url = url.toString();
            }
            if (added)
                m_link.addDate = number(*added);
            resetText();
        } else if (is("/A"_L1)) {
            finishLink();
        } else if (is("H3"_L1)) {
            finishLink();
            finishDescription();
            m_lastLink = -1; // a DD after the folder describes the folder
            m_inFolderName = true;
            resetText();
        } else if (is("/H3"_L1)) {
            if (m_inFolderName) {
                // The name waits for the next DL, which opens the folder's list.
                m_pendingFolder = m_text.trimmed();
                m_hasPendingFolder = true;
            }
            m_inFolderName = false;
        } else if (is("DL"_L1)) {
            finishLink();
            finishDescription();
            m_lastLink = -1;
            // Each DL records whether it opened a folder, so its /DL removes a folder name only in
            // that case. For example, <H3>Work</H3><DL><p><DT><A HREF="x">X</A></DL> gives link X
            // with folders ["Work"], and an untitled DL leaves the path as it is.
            m_opened.push_back(m_hasPendingFolder);
            if (m_hasPendingFolder)
                m_folders << m_pendingFolder;
            m_hasPendingFolder = false;
        } else if (is("/DL"_L1)) {
            finishLink();
            finishDescription();
            m_lastLink = -1;
            // A /DL with no open DL is ignored.
            if (!m_opened.empty()) {
                if (m_opened.back() && !m_folders.isEmpty())
                    m_folders.removeLast();
                m_opened.pop_back();
            }
        } else if (is("DD"_L1)) {
            finishLink();
            finishDescription();
            // A DD describes only the link just finished. After a folder name, a DL or another
            // description, m_lastLink is -1 and the DD text is not kept.
            m_inDescription = m_lastLink >= 0;
            resetText();
        } else if (is("DT"_L1)) {
            finishLink();
            finishDescription();
        }
    }

    void text(View<Char> text) {
        // Text outside a link, folder name or description, such as the H1 heading, is not
        // collected.
        if (m_inLink || m_inFolderName || m_inDescription)
            m_text += htmlwalk::cleanText(wide(text, m_raw), m_decoded);
    }

    void comment(View<Char>) {}

    // The title is decoded on its own, apart from m_text.
    void title(View<Char> raw) { result.title = decodeEntities(wide(raw, m_raw)); }

    void finish() {
        finishLink();
        finishDescription();
    }

private:
    // 16-bit text as it is; UTF-8 decoded into scratch.
    QStringView wide(View<Char> piece, QString &scratch) {
        // For char16_t views no copy is made; scratch is written only for UTF-8.
        if constexpr (std::is_same_v<Char, char16_t>) {
            Q_UNUSED(scratch);
            return htmlwalk::qview(piece);
        } else {
            return m_utf8.decode(piece, scratch);
        }
    }

    // A number as QString::toLongLong reads it; plain digits without its help.
    qint64 number(View<Char> digits) {
        // Up to 18 digits stay below 10^18 and so fit in qint64, and the fast loop cannot
        // overflow. Longer or empty texts and any non-digit go to toLongLong, which gives 0 for
        // text it cannot read.
        if (digits.empty() || digits.size() > 18)
            return wide(digits, m_raw).toLongLong();
        qint64 value = 0;
        for (const Char c : digits) {
            if (c < Char('0') || c > Char('9'))
                return wide(digits, m_raw).toLongLong();
            value = value * 10 + (c - Char('0'));
        }
        return value;
    }

    // Emptied, its room kept for the next text.
    void resetText() { m_text.truncate(0); }

    void finishLink() {
        if (!m_inLink)
            return;
        m_inLink = false;
        if (!m_hasHref)
            return;
        m_link.name = QStringView(m_text).trimmed().toString(); // m_text keeps its room
        // A link with no text is named by its URL.
        if (m_link.name.isEmpty())
            m_link.name = m_link.url;
        // Each link gets a copy of the folder path as it stands when the link closes.
        m_link.folders = m_folders;
        result.links.push_back(std::move(m_link));
        // Kept so that a following DD can find this link.
        m_lastLink = static_cast<qsizetype>(result.links.size()) - 1;
        resetText();
    }

    void finishDescription() {
        if (!m_inDescription)
            return;
        m_inDescription = false;
        // m_inDescription is set only when m_lastLink is at least 0, so the index is valid here.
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
    QString m_raw;     // a UTF-8 piece decoded
    QString m_decoded; // a piece with its references decoded
    htmlwalk::TUtf8Pieces m_utf8;
    QStringList m_folders;
    std::vector<bool> m_opened; // whether each open DL opened a folder
    // -1 means there is no link for a DD to describe.
    qsizetype m_lastLink = -1;
};

// At least the number of links: "<" followed by "a" or "A".
template <typename Char> size_t linkTagsIn(View<Char> text) {
    // Tags such as ABBR are counted too; the count only sizes the reserve for links.
    size_t count = 0;
    for (size_t lt = htmlwalk::findChar(text, Char('<'), 0); lt != View<Char>::npos;
         lt = htmlwalk::findChar(text, Char('<'), lt + 1))
        count += lt + 1 < text.size() && (text[lt + 1] == Char('a') || text[lt + 1] == Char('A'));
    return count;
}

template <typename Char> TBookmarks readWalking(View<Char> text) {
    TBookmarkReader<Char> reader;
    // Reserving up front avoids regrowing the link vector during the walk.
    reader.result.links.reserve(linkTagsIn(text));
    htmlwalk::walk(text, reader);
    // finish closes a link or description that is still open at the end of the text.
    reader.finish();
    return std::move(reader.result);
}

// The bytes after a UTF-8 mark when they are the whole text as valid UTF-8, as
// decodeBookmarkBytes would take them.
std::optional<QByteArrayView> utf8Body(const QByteArray &bytes, bool forceUtf8) {
    const bool mark = bytes.startsWith("\xEF\xBB\xBF");
    // UTF-16 byte-order marks, without a UTF-8 mark, are left to decodeBookmarkBytes unless UTF-8
    // is forced.
    if (!forceUtf8 && !mark && (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")))
        return std::nullopt; // UTF-16
    const QByteArrayView body = QByteArrayView(bytes).sliced(mark ? 3 : 0);
    // Invalid UTF-8 gives nothing, and readBookmarks then decodes the whole file instead.
    if (!body.isValidUtf8())
        return std::nullopt;
    return body;
}

void writeFolder(QString &out, const TBookmarkFolder &folder, int depth) {
    // Four spaces per level. Links, each with its DD, come before subfolders, and each subfolder
    // is an H3 line followed by its own DL one level deeper.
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
    return readWalking(View<char16_t>(text.utf16(), static_cast<size_t>(text.size())));
}

TBookmarks readBookmarks(const QByteArray &bytes, bool forceUtf8) {
    // Valid UTF-8 is read as it is: no decoded copy of the whole file.
    if (const auto body = utf8Body(bytes, forceUtf8))
        return readWalking(View<char>(body->data(), static_cast<size_t>(body->size())));
    // Reached for UTF-16, invalid UTF-8 and other encodings, which are decoded to a full string
    // first.
    return readBookmarksText(decodeBookmarkBytes(bytes, forceUtf8));
}

QString escapeHtml(QStringView text) {
    QString out;
    // Reserves the input size, the least the output can be, since every character yields at least
    // one.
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
    // The root folder gets no H3 line; the title goes into TITLE and H1 instead.
    QString out =
        QStringLiteral("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                       "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n");
    out += QStringLiteral("<TITLE>") + escapeHtml(title) + QStringLiteral("</TITLE>\n<H1>") +
           escapeHtml(title) + QStringLiteral("</H1>\n");
    writeFolder(out, root, 0);
    // Encoded as UTF-8, matching the charset the META line declares.
    return out.toUtf8();
}
