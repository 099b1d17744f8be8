/*
 * Reads, parses and writes playlist files for TKPLUCommon, and holds the text helpers of
 * playlist_text that the formats share. readPL loads the bytes; readPLBytes either decodes UTF-8
 * in line-aligned pieces (parseUtf8) or decodes the whole text, and parse passes each entry
 * through addRead and resolveItem into m_result. The source text is kept as pending bytes or as
 * m_text, and origem() decodes and splits it into lines only when first asked. renderPL drops
 * items that cannot be written, renders through TUtf8Out or TTextOut, and keeps the rendered text
 * as the new source; writePL saves it with writeFileAtomically. The helpers convert between file
 * URIs and paths, percent-decode, and escape and unescape XML.
 */
#include "media/playlist_common.h"

#include "core/atomic_file.h"
#include "core/util_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QVarLengthArray>

#include <array>
#include <bit>
#include <charconv>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Only the 52 ASCII letters, unlike QChar::isLetter, which also accepts letters of other scripts.
bool isAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Gives -1 for any byte that is not a hex digit. Callers check both digits before combining them,
// so "%G1" is left undecoded.
int hexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The UTF-8 bytes of text with each "%" and two hex digits made that byte; any other "%" stays
// as written.
QVarLengthArray<char, 1024> percentDecoded(QStringView text) {
    // Each UTF-16 unit yields at most three bytes, and a surrogate pair (two units) yields four,
    // so 3 * size bounds the output and no check is needed while writing.
    QVarLengthArray<char, 1024> out(3 * text.size());
    char *d = out.data();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = text[i].unicode();
        // A percent group needs two more units, both ASCII, so the char cast cannot turn a wider
        // unit into a hex digit. For example, "%C3%A9" gives the bytes C3 A9.
        if (c == u'%' && i + 2 < n && text[i + 1].unicode() < 0x80 &&
            text[i + 2].unicode() < 0x80) {
            const int hi = hexValue(char(text[i + 1].unicode()));
            const int lo = hexValue(char(text[i + 2].unicode()));
            if (hi >= 0 && lo >= 0) {
                *d++ = char(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        if (c < 0x80) {
            *d++ = char(c);
            continue;
        }
        // Non-ASCII units are encoded as UTF-8 by hand. A high surrogate followed by a low one
        // becomes one code point: U+1F600 gives F0 9F 98 80.
        char32_t u = c;
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate())
            u = QChar::surrogateToUcs4(char16_t(c), text[++i].unicode());
        else if (QChar::isSurrogate(c))
            u = 0xFFFD; // as toUtf8 writes half a pair
        if (u < 0x800) {
            *d++ = char(0xC0 | (u >> 6));
        } else if (u < 0x10000) {
            *d++ = char(0xE0 | (u >> 12));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
        } else {
            *d++ = char(0xF0 | (u >> 18));
            *d++ = char(0x80 | ((u >> 12) & 0x3F));
            *d++ = char(0x80 | ((u >> 6) & 0x3F));
        }
        *d++ = char(0x80 | (u & 0x3F));
    }
    // Shrinks to the bytes actually written. The inline storage of 1024 bytes covers paths of up
    // to 341 units without a heap allocation.
    out.resize(d - out.data());
    return out;
}

// percentDecoded(text) read as UTF-8, written straight as UTF-16 in one pass. Only for what
// needs no other decoding: false (out then unspecified) when a "%XX" byte above 0x7F does not
// start a whole UTF-8 sequence of "%XX" groups, or text holds half a surrogate pair.
bool percentDecodedUtf16(QStringView text, QString &out) {
    const qsizetype n = text.size();
    const char16_t *const p = text.utf16();
    // Each "%XX" group gives at most one unit, a four-byte sequence two: never more than n.
    out.resize(n);
    char16_t *const base = reinterpret_cast<char16_t *>(out.data());
    char16_t *d = base;
    const auto byteAt = [&](qsizetype i) {
        if (i + 2 >= n || p[i] != u'%' || p[i + 1] >= 0x80 || p[i + 2] >= 0x80)
            return -1;
        const int hi = hexValue(char(p[i + 1]));
        const int lo = hexValue(char(p[i + 2]));
        return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
    };
    for (qsizetype i = 0; i < n;) {
#if defined(__SSE2__)
        // Units that are neither "%" nor half of a pair are copied eight at a time (the output
        // never runs ahead of the input, so the store stays inside out).
        if (i + 8 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            // A unit is a surrogate when its top five bits are 11011, which is the range 0xD800 to
            // 0xDFFF.
            const __m128i surrogate = _mm_cmpeq_epi16(
                _mm_and_si128(v, _mm_set1_epi16(short(0xF800))), _mm_set1_epi16(short(0xD800)));
            const __m128i stop = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('%')), surrogate);
            // All eight units are stored before it is known how many are plain. d only advances by
            // plain, so the surplus is overwritten by the writes that follow.
            _mm_storeu_si128(reinterpret_cast<__m128i *>(d), v);
            const unsigned mask = unsigned(_mm_movemask_epi8(stop));
            // movemask sets two bits per 16-bit lane, so the lowest set bit divided by two is the
            // index of the first stop unit. For "ab%...", the mask is 0x30 and plain is 2; the
            // scalar code below then handles the "%".
            const int plain = mask ? std::countr_zero(mask) / 2 : 8;
            d += plain;
            i += plain;
            if (plain == 8)
                continue;
        }
#endif
        const char16_t c = p[i];
        // A "%" without two hex digits after it gives -1 and is copied as a literal unit.
        const int b = c == u'%' ? byteAt(i) : -1;
        if (b < 0) {
            // Only a high surrogate directly followed by a low one is copied. A lone or misordered
            // half returns false, and the caller falls back to the byte path.
            if (QChar::isSurrogate(c)) {
                if (!QChar::isHighSurrogate(c) || i + 1 >= n || !QChar::isLowSurrogate(p[i + 1]))
                    return false;
                *d++ = c;
                *d++ = p[i + 1];
                i += 2;
                continue;
            }
            *d++ = c;
            ++i;
            continue;
        }
        // Consumes the three units of the lead group; the loop below reads the continuation groups
        // from here on.
        i += 3;
        if (b < 0x80) {
            *d++ = char16_t(b);
            continue;
        }
        // The same sequences as isValidUtf8 takes: no overlong forms, no surrogates.
        int length = 0;
        int low = 0x80, high = 0xBF; // range of the second byte
        char32_t code = 0;
        // C0, C1, 80 to BF and F5 to FF cannot lead a sequence. E0 requires a second byte of at
        // least A0 (no overlong form), ED at most 9F (no surrogate), F0 at least 90, and F4 at
        // most 8F (nothing above U+10FFFF).
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
            code = b & 0x1F;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            code = b & 0x0F;
            low = b == 0xE0 ? 0xA0 : 0x80;
            high = b == 0xED ? 0x9F : 0xBF;
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            code = b & 0x07;
            low = b == 0xF0 ? 0x90 : 0x80;
            high = b == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // Each continuation must be a "%XX" group itself. byteAt gives -1 for a literal character,
        // which is below every range and fails. For example, "%C3%A9" builds (0x03 << 6) | 0x29 =
        // 0xE9.
        for (int k = 1; k < length; ++k, i += 3) {
            const int next = byteAt(i);
            if (next < (k == 1 ? low : 0x80) || next > (k == 1 ? high : 0xBF))
                return false;
            code = (code << 6) | char32_t(next & 0x3F);
        }
        // Only a four-byte sequence gives two units, and it consumed twelve input units, so the
        // output still cannot outgrow n.
        if (QChar::requiresSurrogates(code)) {
            *d++ = QChar::highSurrogate(code);
            *d++ = QChar::lowSurrogate(code);
        } else {
            *d++ = char16_t(code);
        }
    }
    // Drops the slack of the n units reserved at the start.
    out.truncate(d - base);
    return true;
}

QString readError(const QString &fileName, const QFile &file) {
    return QStringLiteral("não foi possível ler %1 (%2)").arg(fileName, file.errorString());
}

} // namespace

// A missing file is not an error: the result stays empty, true is returned, and plsEmptyNoFile is
// recorded when readingSetsFlags(). A failed open or read sets m_error and returns false, with
// m_result already cleared.
bool TKPLUCommon::readPL(const QString &fileName) {
    m_result.clear();
    m_error.clear();
    if (!QFileInfo::exists(fileName)) {
        if (readingSetsFlags())
            m_state.include(plsEmptyNoFile);
        return true;
    }
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = readError(fileName, file);
        return false;
    }
    const QByteArray bytes = file.readAll();
    // readAll reports no failure of its own, so the device error is checked; a file that was only
    // partly read is never parsed.
    if (file.error() != QFileDevice::NoError) {
        m_error = readError(fileName, file);
        return false;
    }
    readPLBytes(bytes, fileName);
    return true;
}

// Resets the result and the lazy origem() state. Relative entries are resolved against the folder
// of playlistPath.
void TKPLUCommon::readPLBytes(const QByteArray &bytes, const QString &playlistPath) {
    m_fullFileName = playlistPath;
    m_result.clear();
    m_origemSplit = false;
    const QString folder = QFileInfo(playlistPath).absolutePath();
    bool mixed = false;
    // When parsesByLine() is false this value goes unused: the test below fails, and decodeText
    // picks the encoding in the else branch.
    const TTextEncoding encoding =
        parsesByLine() ? detectEncoding(bytes, &mixed) : TTextEncoding::Utf16LE;
    if (parsesByLine() && !mixed &&
        (encoding == TTextEncoding::Utf8 || encoding == TTextEncoding::Utf8Bom)) {
        // Decoded a piece of whole lines at a time into one small buffer that stays in the
        // cache, not as one text twice the file's size; the whole text only if asked for.
        m_encoding = encoding;
        m_text.clear();
        // A null array means nothing is pending. An empty file is therefore kept as a non-null
        // empty array, so that origem() still decodes it.
        m_pendingBytes = bytes.isNull() ? QByteArray("") : bytes;
        // The byte-order mark is cut off by markSize before parsing; the full bytes, mark
        // included, stay pending.
        parseUtf8(QByteArrayView(bytes).sliced(markSize(encoding)), folder);
    } else {
        TDecodedText decoded = decodeText(bytes);
        m_encoding = decoded.encoding;
        m_text = std::move(decoded.text);
        // m_text already holds the whole decoded text, so origem() has nothing to decode.
        m_pendingBytes = QByteArray();
        parse(m_text, folder);
    }
    if (readingSetsFlags())
        m_state.include(m_result.isEmpty() ? plsEmptyWithFile : plsFullWithFile);
}

// Hands parse one decoded piece of whole lines at a time, reusing one buffer. A view parse
// receives is overwritten by the next piece, so it must not be kept past the call.
void TKPLUCommon::parseUtf8(QByteArrayView body, const QString &folder) {
    // A U+FEFF is text here as anywhere in the body (decodeUtf8 keeps it too).
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    // Stateless decoding works because a cut just after a line feed never falls inside a UTF-8
    // sequence.
    constexpr qsizetype kPiece = 16 * 1024;
    QString buffer;
    qsizetype from = 0;
    while (from < body.size()) {
        // Cut just after a line feed: no line, no CR LF and no UTF-8 sequence is split.
        qsizetype end = body.size();
        if (from + kPiece < body.size()) {
            const void *lf =
                std::memchr(body.data() + from + kPiece, '\n', size_t(body.size() - from - kPiece));
            if (lf)
                end = static_cast<const char *>(lf) - body.data() + 1;
        }
        const QByteArrayView piece = body.sliced(from, end - from);
        // requiredSpace gives the worst-case number of units for this piece. The buffer only ever
        // grows, so later pieces reuse it.
        const qsizetype room = decoder.requiredSpace(piece.size());
        if (buffer.size() < room)
            buffer.resize(room);
        QChar *const start = buffer.data();
        const QChar *const stop = decoder.appendToBuffer(start, piece);
        parse(QStringView(start, stop - start), folder);
        from = end;
    }
}

// Lazy: the first call after a read or render decodes any pending UTF-8 bytes into m_text and
// splits it into lines. Later calls return the cached list until readPLBytes, renderPL or
// setOrigem resets it.
const QStringList &TKPLUCommon::origem() const {
    if (!m_origemSplit) {
        if (!m_pendingBytes.isNull()) {
            m_text = decodeText(m_pendingBytes).text;
            m_pendingBytes.clear();
        }
        m_origem = splitLines(m_text);
        m_origemSplit = true;
    }
    return m_origem;
}

// Replaces the source lines and rebuilds m_text with CR LF line ends. m_result is not touched, so
// the parsed items and these lines can differ until the next read.
void TKPLUCommon::setOrigem(const QStringList &lines) {
    m_origem = lines;
    m_origemSplit = true;
    m_pendingBytes.clear();
    m_text = joinLinesCrLf(lines);
}

// The reservation estimate is 512 overall plus 3 units per character and 64 per item. Two items of
// 10 characters reserve 512 + 2 * 94 = 700.
QByteArray TKPLUCommon::renderPL() {
    // An item that would break the lines is left out, as reading skips such entries; the list
    // is copied only then.
    qsizetype size = 512;
    qsizetype firstUnwritable = -1;
    for (qsizetype i = 0; i < m_result.size(); ++i) {
        const QString &item = m_result.at(i);
        if (firstUnwritable < 0 && playlist_text::isUnwritable(item))
            firstUnwritable = i;
        size += 3 * item.size() + 64;
    }
    // Normally a copy of m_result that shares its data. A filtered list is built only when some
    // item is unwritable; m_result itself keeps every item.
    QStringList items = m_result;
    if (firstUnwritable >= 0) {
        items.clear();
        items.reserve(m_result.size());
        for (const QString &item : std::as_const(m_result))
            if (!playlist_text::isUnwritable(item))
                items.append(item);
    }
    // The rendered text becomes the new source, so origem() must split it again on its next call.
    m_origemSplit = false;
    if (m_encoding == TTextEncoding::Utf8 || m_encoding == TTextEncoding::Utf8Bom) {
        QByteArray bytes;
        bytes.reserve(size);
        if (m_encoding == TTextEncoding::Utf8Bom)
            bytes.append("\xEF\xBB\xBF");
        {
            playlist_text::TUtf8Out out(bytes);
            render(items, out);
        }
        m_text.clear();
        // The same non-null marker as in readPLBytes, so that an empty render still counts as
        // pending.
        m_pendingBytes = bytes.isNull() ? QByteArray("") : bytes;
        return bytes;
    }
    m_pendingBytes = QByteArray();
    m_text.clear();
    m_text.reserve(size);
    playlist_text::TTextOut out(m_text);
    render(items, out);
    // Other encodings are rendered as UTF-16 into m_text, which origem() will split, and then
    // encoded in m_encoding.
    return encodeText(m_text, m_encoding);
}

// Writes to the file name of the last read. m_error holds the reason when false is returned.
bool TKPLUCommon::writePL() {
    m_error.clear();
    return writeFileAtomically(m_fullFileName, renderPL(), &m_error);
}

// Refuses an exact, case-sensitive duplicate. The linear search makes adding n items cost on the
// order of n² comparisons.
bool TKPLUCommon::plAdd(const QString &item) {
    if (isInList(item))
        return false;
    m_result.append(item);
    return true;
}

bool TKPLUCommon::isInList(const QString &item) const {
    return m_result.contains(item);
}

// Blank entries, and entries whose result is unwritable, give an empty string and are dropped.
void TKPLUCommon::addRead(QStringView raw, const QString &folder) {
    QString item = playlist_text::resolveItem(raw, folder);
    if (!item.isEmpty())
        m_result.append(std::move(item));
}

// Passing raw as whole lets an entry that is kept unchanged share raw's data instead of copying
// it.
void TKPLUCommon::addRead(const QString &raw, const QString &folder) {
    QString item = playlist_text::resolveItem(raw, folder, &raw);
    if (!item.isEmpty())
        m_result.append(std::move(item));
}

namespace playlist_text {

// Gives the first index at or after from (a negative from counts as 0) holding any unit of set, or
// -1. The vector loop tests every unit of set against eight text units per step; the scalar loop
// covers the last, shorter stretch.
qsizetype indexOfAny(QStringView text, qsizetype from, QStringView set) {
    const char16_t *const p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = std::max<qsizetype>(from, 0);
#if defined(__SSE2__)
    // Eight units at a time: one pass for the whole set.
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        __m128i hit = _mm_setzero_si128();
        for (QChar c : set)
            hit = _mm_or_si128(hit, _mm_cmpeq_epi16(v, _mm_set1_epi16(short(c.unicode()))));
        // Two mask bits per lane, so halving the count of trailing zeros gives the lane of the
        // first hit.
        if (const int mask = _mm_movemask_epi8(hit))
            return i + std::countr_zero(unsigned(mask)) / 2;
    }
#endif
    for (; i < n; ++i)
        if (set.contains(QChar(p[i])))
            return i;
    return -1;
}

// Folds only A to Z on both sides by hand. The first non-ASCII unit in text hands the whole
// comparison to Qt's case-insensitive startsWith.
bool startsWithNoCase(QStringView text, QLatin1String ascii) {
    if (text.size() < ascii.size())
        return false;
    for (qsizetype i = 0; i < ascii.size(); ++i) {
        char16_t c = text[i].unicode();
        if (c >= 0x80)
            return text.startsWith(ascii, Qt::CaseInsensitive);
        char a = ascii.data()[i];
        if (c >= u'A' && c <= u'Z')
            c += 32;
        if (a >= 'A' && a <= 'Z')
            a += 32;
        if (c != char16_t(a))
            return false;
    }
    return true;
}

bool equalsNoCase(QStringView text, QLatin1String ascii) {
    return text.size() == ascii.size() && startsWithNoCase(text, ascii);
}

// True for a "\\\\" prefix, or for a drive letter, a colon and either slash, such as "C:/x" or
// "d:\\x". "C:x" is not taken as absolute.
bool isWindowsAbsolute(QStringView path) {
    if (path.startsWith(u"\\\\"))
        return true;
    return path.size() >= 3 && isAsciiLetter(path[0]) && path[1] == u':' &&
           (path[2] == u'\\' || path[2] == u'/');
}

bool hasUrlScheme(QStringView text) {
    if (text.isEmpty() || !isAsciiLetter(text[0]))
        return false;
    qsizetype i = 1;
    while (i < text.size() && (isAsciiLetter(text[i]) || text[i].isDigit() || text[i] == u'+' ||
                               text[i] == u'-' || text[i] == u'.'))
        ++i;
    return i >= 2 && text.mid(i).startsWith(u"://");
}

bool isUnwritable(QStringView text) {
    const qsizetype n = text.size();
    // A branch-free pass first, eight units at a time where SSE2 is there: nearly every item has
    // none of these.
    const auto suspect = [](unsigned u) {
        // Unsigned wrap-around makes each range a single compare: u - 0x7F < 0x21 holds for 0x7F
        // to 0x9F, and u - 0xD800 < 0x800 holds for any surrogate.
        return unsigned(u < 0x20) | unsigned(u - 0x7F < 0x21) | unsigned(u - 0xD800 < 0x800);
    };
    const char16_t *p = text.utf16();
    qsizetype i = 0;
    unsigned any = 0;
#if defined(__SSE2__)
    // x - low saturates to 0 exactly when x <= low (unsigned).
    const __m128i zero = _mm_setzero_si128();
    const auto atMost = [&](__m128i x, short low) {
        return _mm_cmpeq_epi16(_mm_subs_epu16(x, _mm_set1_epi16(low)), zero);
    };
    for (; i + 8 <= n && !any; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        // The same three ranges as suspect. Subtracting in 16 bits wraps values below the base up
        // high, so they fail the "at most" test.
        const __m128i hit = _mm_or_si128(
            _mm_or_si128(atMost(v, 0x1F), atMost(_mm_sub_epi16(v, _mm_set1_epi16(0x7F)), 0x20)),
            atMost(_mm_sub_epi16(v, _mm_set1_epi16(short(0xD800))), 0x7FF));
        any = unsigned(_mm_movemask_epi8(hit));
    }
#else
    // Without SSE2, sixteen units at a time with no branch inside the block.
    for (; i + 16 <= n && !any; i += 16)
        for (int k = 0; k < 16; ++k)
            any |= suspect(p[i + k]);
#endif
    for (; i < n && !any; ++i)
        any |= suspect(p[i]);
    // The fast pass flags every surrogate, valid pairs included. The exact pass below then rejects
    // controls and lone or misordered halves while accepting a high half followed by a low one, as
    // in D83D DE00.
    if (!any)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            return true;
        if (u >= 0xD800 && u <= 0xDFFF) {
            if (u >= 0xDC00 || i + 1 >= n || !QChar::isLowSurrogate(text[i + 1].unicode()))
                return true;
            ++i;
        }
    }
    return false;
}

QString fileUriPath(QStringView uri) {
    if (!startsWithNoCase(uri, QLatin1String("file:")))
        return QString();
    QStringView rest = uri.mid(5);
    if (rest.startsWith(u"///"))
        rest = rest.mid(2);
    else if (startsWithNoCase(rest, QLatin1String("//localhost/")))
        rest = rest.mid(11);
    else
        return QString();
    // file:///C:/x names a Windows drive; "%3A" is a colon in a local name.
    const bool drive = rest.size() >= 3 && isAsciiLetter(rest[1]) && rest[2] == u':';
    QString path;
    // A path without "%" is taken as written. Otherwise the one-pass decoder is tried first. When
    // it refuses, the bytes are decoded and checked, and decodeMixed handles bytes that are not
    // valid UTF-8.
    if (!rest.contains(u'%')) {
        path = rest.toString();
    } else if (!percentDecodedUtf16(rest, path)) {
        const auto bytes = percentDecoded(rest);
        const QByteArrayView view(bytes.data(), bytes.size());
        path = view.isValidUtf8() ? QString::fromUtf8(view) : decodeMixed(view);
    }
    if (drive && isWindowsAbsolute(QStringView(path).mid(1)))
        path.remove(0, 1);
    return path;
}

namespace {

// Built at compile time: letters, digits, "-", ".", "_", "~" and "/" are written as they are, and
// every other ASCII byte is escaped.
constexpr auto kUriKept = [] {
    std::array<bool, 128> kept{};
    for (int c = 0; c < 128; ++c)
        kept[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '-' || c == '.' || c == '_' || c == '~' || c == '/';
    return kept;
}();

// Writes the URI of absolutePath at d (at most 7 + 9 units per UTF-16 unit); returns its end.
template <class C> C *writeFileUri(C *d, QStringView absolutePath) {
    static const char kHex[] = "0123456789ABCDEF";
    // Iterating over the literal includes its terminating zero, which the if skips.
    for (char c : "file://")
        if (c)
            *d++ = C(c);
    const auto escape = [&](unsigned b) {
        *d++ = C('%');
        *d++ = C(kHex[(b >> 4) & 15]);
        *d++ = C(kHex[b & 15]);
    };
    const qsizetype n = absolutePath.size();
    // A unit below 0x800 gives at most two escapes, a BMP unit three escapes (9 units), and a pair
    // twelve units for two input units. So 9 per unit is the bound.
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t c = absolutePath[i].unicode();
        // Unreserved characters and the separator stay; everything else is encoded as UTF-8.
        if (c < 0x80 && kUriKept[c]) {
            *d++ = C(c);
        } else if (c < 0x80) {
            escape(c);
        } else if (c < 0x800) {
            // For example, "é" (U+E9) gives "%C3%A9".
            escape(0xC0 | (c >> 6));
            escape(0x80 | (c & 0x3F));
        } else if (QChar::isHighSurrogate(c) && i + 1 < n &&
                   QChar::isLowSurrogate(absolutePath[i + 1].unicode())) {
            const char32_t u = QChar::surrogateToUcs4(char16_t(c), absolutePath[++i].unicode());
            escape(0xF0 | (u >> 18));
            escape(0x80 | ((u >> 12) & 0x3F));
            escape(0x80 | ((u >> 6) & 0x3F));
            escape(0x80 | (u & 0x3F));
        } else {
            // Half a surrogate pair has no UTF-8 form: U+FFFD (writers never get one).
            const char32_t u = QChar::isSurrogate(c) ? 0xFFFD : c;
            // A lone half is written as U+FFFD, which gives "%EF%BF%BD".
            escape(0xE0 | (u >> 12));
            escape(0x80 | ((u >> 6) & 0x3F));
            escape(0x80 | (u & 0x3F));
        }
    }
    return d;
}

} // namespace

void appendFileUri(QString &out, QStringView absolutePath) {
    const qsizetype start = out.size();
    out.resize(start + 7 + 9 * absolutePath.size());
    char16_t *const base = reinterpret_cast<char16_t *>(out.data());
    out.truncate(writeFileUri(base + start, absolutePath) - base);
}

QString fileUri(QStringView absolutePath) {
    QString out;
    appendFileUri(out, absolutePath);
    return out;
}

// Trims the entry. File URIs become local paths, while absolute paths and URLs are kept. Anything
// else is joined to folder, with backslashes made slashes and "." and ".." collapsed by cleanPath:
// "..\\m\\a.mp3" in "/x/y" gives "/x/m/a.mp3".
QString resolveItem(QStringView entry, const QString &folder, const QString *whole) {
    const QStringView text = trimText(entry);
    if (text.isEmpty())
        return QString();
    // The entry's own string when it is kept whole: shared, not copied.
    const auto kept = [&] {
        return whole && text.size() == whole->size() ? *whole : text.toString();
    };
    QString item;
    if (startsWithNoCase(text, QLatin1String("file:"))) {
        item = fileUriPath(text);
        if (item.isEmpty())
            item = kept(); // another host, or not a URI at all: kept as written
    } else if (text.startsWith(u'/') || isWindowsAbsolute(text) || hasUrlScheme(text)) {
        item = kept();
    } else {
        QString relative = text.toString();
        relative.replace(u'\\', u'/');
        item = QDir::cleanPath(folder + u'/' + relative);
    }
    // Blanks around a decoded or resolved path ("%20", "a /") would not survive every format.
    if (trimText(item).size() != item.size())
        item = trimmedText(item);
    // An unwritable result gives an empty string, so addRead drops the entry.
    return isUnwritable(item) ? QString() : item;
}

namespace {

// The reference for an XML special or control character; null for any other.
const char *xmlReference(char16_t c) {
    // Only the five named entities. Control characters get null here, and the callers write them
    // as "&#N;".
    switch (c) {
    case u'&':
        return "&amp;";
    case u'<':
        return "&lt;";
    case u'>':
        return "&gt;";
    case u'"':
        return "&quot;";
    case u'\'':
        return "&apos;";
    default:
        return nullptr;
    }
}

// Index of the first character at or after from that XML writes as a reference (& < > " ' and
// control characters); text.size() when none.
qsizetype nextXmlSpecial(QStringView text, qsizetype from) {
    // Bit k is set for each ASCII code k that must be escaped: all of 0 to 31 plus the five
    // specials, all of them below 64. One shift therefore tests a unit, and units of 64 and above
    // are never special.
    constexpr quint64 kSpecial = 0xFFFFFFFFull | (1ull << '&') | (1ull << '<') | (1ull << '>') |
                                 (1ull << '"') | (1ull << '\'');
    const char16_t *const p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = from;
#if defined(__SSE2__)
    // Eight units at a time while none is special, the usual case.
    const __m128i controls = _mm_set1_epi16(0x1F);
    const __m128i zero = _mm_setzero_si128();
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
        // subs_epu16(v, 0x1F) is zero exactly when a unit is at most 0x1F.
        __m128i hit = _mm_cmpeq_epi16(_mm_subs_epu16(v, controls), zero);
        for (short c : {'&', '<', '>', '"', '\''})
            hit = _mm_or_si128(hit, _mm_cmpeq_epi16(v, _mm_set1_epi16(c)));
        // On a hit, the scalar loop rescans this block from its start to find the exact index.
        if (_mm_movemask_epi8(hit))
            break;
    }
#endif
    for (; i < n; ++i)
        if (p[i] < 64 && (kSpecial >> p[i]) & 1)
            return i;
    return n;
}

} // namespace

// Appends each run between specials in one piece. "a<b" gives "a&lt;b", and a tab gives "&#9;".
void appendXmlEscaped(QString &out, QStringView text) {
    qsizetype from = 0;
    for (qsizetype i = nextXmlSpecial(text, 0); i < text.size(); i = nextXmlSpecial(text, from)) {
        const char16_t c = text[i].unicode();
        out += text.sliced(from, i - from);
        if (const char *reference = xmlReference(c))
            out += QLatin1String(reference);
        else
            out += QStringLiteral("&#%1;").arg(int(c));
        from = i + 1;
    }
    out += text.sliced(from);
}

// The 16 extra units leave room for a few references without regrowing.
QString xmlEscape(QStringView text) {
    QString out;
    out.reserve(text.size() + 16);
    appendXmlEscaped(out, text);
    return out;
}

namespace {

// The character of one reference body ("amp", "#233", "#xE9"); 0 when it is none.
char32_t referenceChar(QStringView body) {
    // The five named entities, compared case-sensitively.
    if (body == u"amp")
        return U'&';
    if (body == u"lt")
        return U'<';
    if (body == u"gt")
        return U'>';
    if (body == u"quot")
        return U'"';
    if (body == u"apos")
        return U'\'';
    // Numeric references need "#" and at least one more character. "#x" or "#X" selects hex.
    if (body.size() < 2 || body[0] != u'#')
        return 0;
    const bool hex = body[1] == u'x' || body[1] == u'X';
    const QStringView digits = body.mid(hex ? 2 : 1);
    // More than eight digits is refused before toUInt.
    if (digits.isEmpty() || digits.size() > 8)
        return 0;
    bool ok = false;
    const uint code = digits.toUInt(&ok, hex ? 16 : 10);
    // Zero, anything above U+10FFFF and surrogate code points give 0, so such references stay
    // literal. "#xE9" gives U+E9, but "#55296" (0xD800) is not replaced.
    if (!ok || code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return char32_t(code);
}

} // namespace

// Text without "&" is returned as it is. Otherwise only well-formed references are replaced, and
// anything else stays as written: "a&amp;b&x;" gives "a&b&x;".
QString xmlUnescape(QStringView text) {
    qsizetype amp = text.indexOf(u'&');
    if (amp < 0)
        return text.toString();
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    const qsizetype n = text.size();
    for (; amp >= 0; amp = text.indexOf(u'&', amp + 1)) {
        // A reference is short: looking further would make a run of "&" quadratic.
        qsizetype semi = amp + 1;
        // The ";" must fall within 12 units after "&", so a body is at most 11 units, which is
        // enough for "#x10FFFF".
        const qsizetype last = std::min(n, amp + 13);
        while (semi < last && text[semi] != u';')
            ++semi;
        // With no ";" in reach, or an empty "&;", this "&" stays as text and the search moves past
        // it.
        if (semi == last || semi == amp + 1)
            continue;
        // Plain ASCII names and digits only: toUInt would also take blanks and signs.
        const QStringView body = text.sliced(amp + 1, semi - amp - 1);
        const QStringView rest = body.startsWith(u'#') ? body.mid(1) : body;
        bool plain = !rest.isEmpty();
        for (QChar d : rest)
            plain = plain && d.unicode() < 0x80 && (isAsciiLetter(d) || (d >= u'0' && d <= u'9'));
        const char32_t c = plain ? referenceChar(body) : 0;
        if (c == 0)
            continue; // a bare "&" stays
        out += text.sliced(from, amp - from);
        if (QChar::requiresSurrogates(c)) {
            out += QChar(QChar::highSurrogate(c));
            out += QChar(QChar::lowSurrogate(c));
        } else {
            out += QChar(char16_t(c));
        }
        from = semi + 1;
        // Searching resumes after the reference just consumed.
        amp = semi;
    }
    out += text.sliced(from);
    return out;
}

QString itemTitle(const QString &path) {
    return joinNameParts(path);
}

void appendItemTitle(QString &out, QStringView path) {
    appendJoinedNameParts(out, path);
}

// Writes straight into out's spare capacity. The array is grown to its capacity, and m_size counts
// the bytes really written. The destructor cuts out back to m_size, so out must not be read while
// this object lives.
TUtf8Out::TUtf8Out(QByteArray &out) : m_out(out), m_size(out.size()) {
    m_out.resize(std::max(m_out.capacity(), m_size));
}

TUtf8Out::~TUtf8Out() {
    m_out.truncate(m_size);
}

void TUtf8Out::text(QStringView text) {
    const qsizetype n = text.size();
    const char16_t *const p = text.utf16();
    // Three bytes per unit covers any BMP character written by the loop.
    char *const base = room(3 * n);
    char *d = base;
    qsizetype i = 0;
    while (i < n) {
#if defined(__SSE2__)
        // Eight ASCII units at a time, the usual case, packed to bytes.
        if (i + 8 <= n) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + i));
            const __m128i over = _mm_subs_epu16(v, _mm_set1_epi16(0x7F));
            // subs_epu16(v, 0x7F) is zero exactly for units up to 0x7F. All 16 mask bits set means
            // the eight units are ASCII, and packus stores them as eight bytes.
            if (_mm_movemask_epi8(_mm_cmpeq_epi16(over, _mm_setzero_si128())) == 0xFFFF) {
                _mm_storel_epi64(reinterpret_cast<__m128i *>(d), _mm_packus_epi16(v, v));
                d += 8;
                i += 8;
                continue;
            }
        }
#endif
        const char16_t c = p[i];
        if (c < 0x80) {
            *d++ = char(c);
        } else if (c < 0x800) {
            *d++ = char(0xC0 | (c >> 6));
            *d++ = char(0x80 | (c & 0x3F));
        } else if (!QChar::isSurrogate(c)) {
            *d++ = char(0xE0 | (c >> 12));
            *d++ = char(0x80 | ((c >> 6) & 0x3F));
            *d++ = char(0x80 | (c & 0x3F));
        } else {
            // Pairs and halves of pairs as toUtf8 gives them.
            m_size += d - base;
            // The bytes written so far are committed before room() is asked for more. Qt then
            // converts the rest of the text, from the first surrogate on, in one go, so a valid
            // pair becomes four bytes.
            const QByteArray rest = text.sliced(i).toUtf8();
            std::copy_n(rest.constData(), rest.size(), room(rest.size()));
            m_size += rest.size();
            return;
        }
        ++i;
    }
    m_size += d - base;
}

// 24 characters hold any 64-bit value with its sign (at most 20 characters).
void TUtf8Out::number(qsizetype n) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    ascii(QLatin1String(digits, end - digits));
}

// Writes each name part that forEachNamePart yields as UTF-8, with nothing in between.
void TUtf8Out::title(QStringView path) {
    forEachNamePart(path, [this](QStringView part) { text(part); });
}

// Reserves the worst case of writeFileUri, then commits only the bytes it actually wrote.
void TUtf8Out::fileUri(QStringView absolutePath) {
    char *const base = room(7 + 9 * absolutePath.size());
    m_size += writeFileUri(base, absolutePath) - base;
}

// The same walk as appendXmlEscaped, but writing UTF-8. A control character goes through number,
// so a tab becomes "&#9;".
void TUtf8Out::xmlEscaped(QStringView text) {
    qsizetype from = 0;
    for (qsizetype i = nextXmlSpecial(text, 0); i < text.size(); i = nextXmlSpecial(text, from)) {
        const char16_t c = text[i].unicode();
        this->text(text.sliced(from, i - from));
        if (const char *reference = xmlReference(c)) {
            ascii(QLatin1String(reference));
        } else {
            ascii(QLatin1String("&#"));
            number(c);
            ascii(QLatin1String(";"));
        }
        from = i + 1;
    }
    this->text(text.sliced(from));
}

} // namespace playlist_text
