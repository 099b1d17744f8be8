/*
 * Matches names against masks made of plain text, "*" and "?". splitMask cuts a mask into parts,
 * and pieceMatch judges a text against those parts. TMatchName::compare splits a path and its mask
 * into folder, name and extension, asks the file system what the path is, and then takes one of
 * four branches: invalid characters, "*.*", wildcard mask or exact text. TMaskMatcher does the
 * mask work once, in its constructor: it upper-cases the parts, keeps an extension key for "*.EXT"
 * masks and byte copies of ASCII parts. That lets matchesBytes usually test raw UTF-8 names
 * without decoding them and fall back to matches otherwise.
 */
#include "core/mask_match.h"

#include "core/util_text.h"

#include <QFileInfo>

#include <string_view>

namespace {

// The left typographic double quote; bytesHaveInvalidChar looks for its three-byte UTF-8 form
// instead.
constexpr char16_t kTypographicQuote = u'\u201C';

// Both slash kinds count as separators, whatever the platform.
bool isSep(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Gives -1 when there is no separator, so callers taking mid(sep + 1) get the whole text.
qsizetype lastSep(QStringView text) {
    for (qsizetype i = text.size() - 1; i >= 0; --i)
        if (isSep(text[i]))
            return i;
    return -1;
}

// Extension of the last component: from its last "." on; empty without one.
QString extOf(QStringView text) {
    // The dot must come after the last separator: "a/b.tar.gz" gives ".gz", while "d.v/name" gives
    // empty.
    const qsizetype sep = lastSep(text);
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return dot > sep ? text.mid(dot).toString() : QString();
}

bool hasWildcard(QStringView mask) {
    return mask.contains(QLatin1Char('*')) || mask.contains(QLatin1Char('?'));
}

// Only a–z change; every other byte, including each byte of a multi-byte UTF-8 sequence, passes
// through unchanged.
char foldByte(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 32) : c;
}

// The byte form of hasInvalidNameChar with path delimiters not ignored, used on raw UTF-8 names.
bool bytesHaveInvalidChar(const char *p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        switch (p[i]) {
        case '\\':
        case '/':
        case '|':
        case '?':
        case '<':
        case '>':
        case '*':
        case ':':
            return true;
        case '\xE2':
            // The i + 2 < n test keeps both following bytes inside the buffer.
            if (i + 2 < n && p[i + 1] == '\x80' && p[i + 2] == '\x9C')
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace

bool hasInvalidNameChar(QStringView text, bool ignorePathDelimiter) {
    for (QChar ch : text) {
        switch (ch.unicode()) {
        case u'\\':
        case u'/':
        case u':':
            if (!ignorePathDelimiter)
                return true;
            break;
        case u'|':
        case u'?':
        case u'<':
        case u'>':
        case u'*':
        case kTypographicQuote:
            return true;
        default:
            break;
        }
    }
    return false;
}

std::vector<TMaskPart> splitMask(QStringView mask) {
    std::vector<TMaskPart> parts;
    qsizetype i = 0;
    while (i < mask.size()) {
        TMaskPart part;
        qsizetype j = i + 1;
        if (mask[i] == QLatin1Char('*')) {
            part.kind = TMaskPart::kAll;
        } else if (mask[i] == QLatin1Char('?')) {
            part.kind = TMaskPart::kInterr;
            while (j < mask.size() && mask[j] == QLatin1Char('?'))
                ++j;
        } else {
            part.kind = TMaskPart::kChar;
            while (j < mask.size() && mask[j] != QLatin1Char('*') && mask[j] != QLatin1Char('?'))
                ++j;
        }
        part.piece = mask.mid(i, j - i).toString();
        part.start = int(i) + 1;
        part.end = int(j);
        parts.push_back(std::move(part));
        i = j;
    }
    return parts;
}

QStringList maskPartTexts(QStringView mask) {
    // Indexed by the Kind value, so its order must stay kChar, kInterr, kAll.
    static const char *const kKind[] = {"char", "interr", "all"};
    QStringList out;
    for (const TMaskPart &p : splitMask(mask))
        out << QStringLiteral("%1;%2;%3;%4")
                   .arg(p.piece, QLatin1String(kKind[p.kind]))
                   .arg(p.start)
                   .arg(p.end);
    return out;
}

// A "*" part adds no test, so the mask "*" matches any non-empty text. A "?" run with no char
// piece beside it fails, so a mask of just "?" never matches. The "?" run does not count
// characters: "abc" and "ac" both pass "a?c", since the first "a" comes before the first "c".
bool pieceMatch(QStringView text, const std::vector<TMaskPart> &parts) {
    if (text.isEmpty() || parts.empty())
        return false;
    const auto charPiece = [&](std::size_t k) -> const QString * {
        return k < parts.size() && parts[k].kind == TMaskPart::kChar ? &parts[k].piece : nullptr;
    };
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const TMaskPart &part = parts[k];
        if (part.kind == TMaskPart::kChar) {
            if (!text.contains(part.piece))
                return false;
        } else if (part.kind == TMaskPart::kInterr) {
            // charPiece gives null when the neighbour is out of range or is not a char piece.
            const QString *prev = k > 0 ? charPiece(k - 1) : nullptr;
            const QString *next = charPiece(k + 1);
            if (prev) {
                const qsizetype p = text.indexOf(*prev);
                if (p < 0)
                    return false;
                // Only the order of the first occurrences is checked.
                if (next && text.indexOf(*next) <= p)
                    return false;
            } else if (!next || !text.contains(*next)) {
                return false;
            }
        }
    }
    // A single char part must be both the prefix and the suffix.
    if (parts.front().kind == TMaskPart::kChar && !text.startsWith(parts.front().piece))
        return false;
    if (parts.back().kind == TMaskPart::kChar && !text.endsWith(parts.back().piece))
        return false;
    return true;
}

bool pieceMatch(QStringView text, QStringView mask) {
    if (text.isEmpty() || mask.isEmpty())
        return false;
    return pieceMatch(text, splitMask(mask));
}

// ---------------------------------------------------------------------------------------------

TMatchName::TMatchName(const QString &string, const QString &mask, const QString &root)
    : m_string(string), m_root(root), m_mask(mask) {}

// Turning sensitivity back on does not bring back the original case.
void TMatchName::caseSensitive(bool value) {
    m_caseSensitive = value;
    if (!value) {
        m_string = asciiUpperCase(m_string);
        m_mask = asciiUpperCase(m_mask);
    }
}

// All result state is reset first, so compare can be called again after the mask changes.
TMatchResultSet TMatchName::compare() {
    m_result = {mrUndefined};
    m_match = m_fileMatch = m_extMatch = false;
    QString full = m_string;
    if (!m_root.isEmpty())
        full = (isSep(m_root.back()) ? m_root : m_root + QLatin1Char('/')) + m_string;

    // Folds text only when case-insensitive, so parts and comparisons see the same case.
    const auto fold = [this](const QString &t) { return m_caseSensitive ? t : asciiUpperCase(t); };

    // The name: without its last extension when there is a folder part, else the whole text.
    const qsizetype sep = lastSep(full);
    m_hasPath = sep >= 0;
    m_path = m_hasPath ? full.left(sep) : QString();
    const QString lastName = full.mid(sep + 1);
    m_fileExt = extOf(full);
    m_fileName = m_hasPath ? lastName.left(lastName.size() - m_fileExt.size()) : full;

    // The mask is split the same way; a mask such as "*.txt" with no separator keeps "*.txt" whole
    // as its name part.
    const qsizetype maskSep = lastSep(m_mask);
    const QString maskName = m_mask.mid(maskSep + 1);
    m_maskExt = extOf(m_mask);
    m_maskFile = maskSep >= 0 ? maskName.left(maskName.size() - m_maskExt.size()) : m_mask;
    m_hasMask = hasWildcard(m_mask);
    m_parts = maskPartTexts(fold(m_maskFile));
    m_count = int(m_parts.size());

    // A bare name is never looked up: relative to the working folder it would mean nothing.
    m_fileRes = frNoIsFile;
    // isDir is tested before exists, so an existing folder gets frIsFolder rather than
    // frIsFileAndExist.
    if (m_hasPath) {
        const QFileInfo info(full);
        m_fileRes = info.isDir()    ? frIsFolder
                    : info.exists() ? frIsFileAndExist
                                    : frIsFileButDontExist;
    }
    m_isFileName = m_fileRes == frIsFileAndExist;

    // An empty mask reports both mrNoMask and mrNoMatch; m_isValid is not recomputed on this path.
    if (full.isEmpty() || m_mask.isEmpty()) {
        m_result =
            m_mask.isEmpty() ? TMatchResultSet{mrNoMask, mrNoMatch} : TMatchResultSet{mrNoMatch};
        m_fileResult = m_result;
        return m_result;
    }

    const QString name = fold(m_fileName), ext = fold(m_fileExt);
    const QString maskFile = fold(m_maskFile), maskExt = fold(m_maskExt);
    const bool fileKind = m_fileRes == frIsFileAndExist || m_fileRes == frIsFileButDontExist;

    // Even with invalid characters a match is still worked out, and the result holds
    // mrHasInvalidchar together with mrMatch or mrNoMatch; the extension is tested only for file
    // kinds.
    m_isValid = !hasInvalidNameChar(full, m_ignorePathDelimiter);
    if (!m_isValid) {
        m_fileMatch = pieceMatch(name, maskFile);
        m_extMatch = !fileKind || pieceMatch(ext, maskFile);
        m_match = m_fileMatch && m_extMatch;
        m_result = {mrHasInvalidchar, m_match ? mrMatch : mrNoMatch};
    } else if (m_mask.trimmed() == QLatin1String("*.*")) {
        m_match = true;
        m_result = {mrMatch};
    } else if (m_hasMask) {
        m_fileMatch = pieceMatch(name, maskFile);
        switch (m_fileRes) {
        case frNoIsFile:
            m_extMatch = true;
            break;
        case frIsFileAndExist:
        case frIsFileButDontExist:
            m_extMatch = pieceMatch(ext, maskExt);
            break;
        case frIsFolder:
            m_extMatch = maskExt.isEmpty() || pieceMatch(fold(extOf(m_fileName)), maskExt);
            break;
        }
        m_match = m_fileMatch && m_extMatch;
        m_result = {m_match ? mrMatch : mrNoMatch};
    } else {
        // The folder part followed by the mask's name is the whole text.
        const QString expected = m_hasPath ? m_path + QLatin1Char('/') + maskName : maskName;
        QString given = full;
        given.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QString wanted = expected;
        wanted.replace(QLatin1Char('\\'), QLatin1Char('/'));
        m_match = fold(given) == fold(wanted);
        m_result = {m_match ? mrMatch : mrNoMatch};
    }
    m_fileResult = m_result;
    return m_result;
}

// ---------------------------------------------------------------------------------------------

TMaskMatcher::TMaskMatcher(const QString &mask)
    : m_mask(asciiUpperCase(mask)), m_parts(splitMask(m_mask)),
      m_all(mask.trimmed() == QLatin1String("*.*")), m_hasWildcard(hasWildcard(mask)) {
    // The extension key is set only for "*" followed by one char piece whose only dot is its first
    // character. For example, "*.txt" gives ".TXT" (m_mask is already upper-cased), while
    // "*.tar.gz" gets no key.
    if (m_parts.size() == 2 && m_parts[0].kind == TMaskPart::kAll &&
        m_parts[1].kind == TMaskPart::kChar && m_parts[1].piece.startsWith(QLatin1Char('.')) &&
        m_parts[1].piece.lastIndexOf(QLatin1Char('.')) == 0 && !m_all)
        m_extKey = m_parts[1].piece.toStdString();
    // Byte parts are built only when every piece is ASCII; otherwise they stay empty and
    // matchesBytes decodes the name instead.
    bool ascii = true;
    for (const TMaskPart &part : m_parts)
        for (QChar ch : part.piece)
            ascii = ascii && ch.unicode() < 0x80;
    if (ascii)
        for (const TMaskPart &part : m_parts)
            m_byteParts.emplace_back(part.kind, part.piece.toStdString());
}

namespace {

// pieceMatch over the bytes of an upper-cased name, for ASCII parts.
bool bytePieceMatch(std::string_view text,
                    const std::vector<std::pair<TMaskPart::Kind, std::string>> &parts) {
    // Follows pieceMatch step by step on bytes.
    if (text.empty() || parts.empty())
        return false;
    const auto charPiece = [&](std::size_t k) -> const std::string * {
        return k < parts.size() && parts[k].first == TMaskPart::kChar ? &parts[k].second : nullptr;
    };
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const auto &[kind, piece] = parts[k];
        if (kind == TMaskPart::kChar) {
            if (text.find(piece) == std::string_view::npos)
                return false;
        } else if (kind == TMaskPart::kInterr) {
            const std::string *prev = k > 0 ? charPiece(k - 1) : nullptr;
            const std::string *next = charPiece(k + 1);
            if (prev) {
                const std::size_t p = text.find(*prev);
                if (p == std::string_view::npos)
                    return false;
                // npos is the largest size_t, so a missing next piece has to be rejected
                // explicitly; in pieceMatch the -1 from indexOf already fails the <= p test.
                const std::size_t n = next ? text.find(*next) : std::string_view::npos;
                if (next && (n == std::string_view::npos || n <= p))
                    return false;
            } else if (!next || text.find(*next) == std::string_view::npos) {
                return false;
            }
        }
    }
    if (parts.front().first == TMaskPart::kChar && !text.starts_with(parts.front().second))
        return false;
    if (parts.back().first == TMaskPart::kChar && !text.ends_with(parts.back().second))
        return false;
    return true;
}

} // namespace

// The checks run in the same order as compare's branches for a bare name: invalid characters, then
// "*.*", then wildcards, then plain equality with the upper-cased mask.
bool TMaskMatcher::matches(QStringView nameArg) const {
    if (nameArg.isEmpty() || m_mask.isEmpty())
        return false;
    const QString name = asciiUpperCase(nameArg);
    if (hasInvalidNameChar(name))
        return pieceMatch(name, m_parts);
    if (m_all)
        return true;
    if (m_hasWildcard)
        return pieceMatch(name, m_parts);
    return name == m_mask;
}

// The "*.EXT" path compares only the folded tail. For example, with key ".TXT", "notes.txt" has
// tail ".txt", which folds to ".TXT" and matches; a name shorter than the key fails.
bool TMaskMatcher::matchesBytes(const char *name, std::size_t length) const {
    if (length == 0 || m_mask.isEmpty())
        return false;
    if (!m_extKey.empty()) {
        // "*.EXT": the piece match asks exactly for a name ending in ".EXT".
        const std::size_t k = m_extKey.size();
        if (length < k)
            return false;
        const char *tail = name + length - k;
        for (std::size_t i = 0; i < k; ++i)
            if (foldByte(tail[i]) != m_extKey[i])
                return false;
        return true;
    }
    // A "*.*" name that holds an invalid byte falls through to matches, which applies the piece
    // match.
    if (m_all && !bytesHaveInvalidChar(name, length))
        return true;
    if (m_hasWildcard && !m_byteParts.empty() && !m_all) {
        // Names up to 256 bytes are folded into a stack buffer; longer ones use the heap.
        char local[256];
        std::string heap;
        char *folded = local;
        if (length > sizeof local) {
            heap.resize(length);
            folded = heap.data();
        }
        for (std::size_t i = 0; i < length; ++i)
            folded[i] = foldByte(name[i]);
        return bytePieceMatch(std::string_view(folded, length), m_byteParts);
    }
    // Any other mask, or non-ASCII parts, decodes the name as UTF-8.
    return matches(QString::fromUtf8(name, qsizetype(length)));
}

// Searches back for the last dot, without stopping at separators. For example, "a.b.txt" gives
// ".TXT"; with no dot, dot stays at length and out stays empty. The result has the same form as
// TMaskMatcher::extKey, so the two can be compared.
void foldedExtKey(const char *name, std::size_t length, std::string &out) {
    out.clear();
    std::size_t dot = length;
    for (std::size_t i = length; i > 0; --i)
        if (name[i - 1] == '.') {
            dot = i - 1;
            break;
        }
    for (std::size_t i = dot; i < length; ++i)
        out.push_back(foldByte(name[i]));
}
