/*
 * Converts the program's text files between bytes and QString and splits and joins their lines.
 * decodeText runs detectEncoding, which checks byte-order marks first, then whole-file UTF-8
 * validity, then whether any valid multi-byte UTF-8 sequence appears at all. It then takes the
 * mark off and picks the matching decoder, or hands the whole buffer to decodeMixed for mixed
 * files. encodeText goes the other way and may change the caller's encoding to Utf8 when
 * Windows-1252 cannot round-trip the text. utf8SequenceAt and k1252High are shared by detection,
 * mixed decoding and encoding, so all of them agree on which bytes count as UTF-8.
 */
#include "core/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the page equals Latin-1. Unassigned bytes map to
// the C1 control of the same value, so every byte reads back as it was.
constexpr char16_t k1252High[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Inverse of decode1252: codes below 0x80 and from 0xA0 to 0xFF are their own byte, and the rest
// are searched for in k1252High. -1 means the character has no byte in this page.
int byteOf1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (k1252High[i] == c)
            return 0x80 + i;
    return -1;
}

// A buffer shorter than the mark never matches, so an empty or one-byte file is not taken for
// UTF-16.
bool startsWith(QByteArrayView bytes, std::initializer_list<unsigned char> mark) {
    if (bytes.size() < qsizetype(mark.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char m : mark)
        if (static_cast<unsigned char>(bytes[i++]) != m)
            return false;
    return true;
}

} // namespace

// Without a mark the plain Qt UTF-8 decoder is enough.
QString decodeUtf8(QByteArrayView bytes) {
    if (!startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return QString::fromUtf8(bytes);
    // fromUtf8 would drop a leading U+FEFF; here it is text.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// Each byte yields exactly one UTF-16 unit, so the result is sized up front and filled in place.
QString decode1252(QByteArrayView bytes) {
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? k1252High[b - 0x80] : char16_t(b);
    }
    return out;
}

namespace {

// Length (2 to 4) of the valid UTF-8 sequence starting at bytes[at], or 0: no overlong forms,
// no surrogates, nothing past U+10FFFF.
int utf8SequenceAt(QByteArrayView bytes, qsizetype at) {
    // The lead byte fixes the length, and some leads narrow the second byte's range. For example,
    // ED A0 80 is rejected because A0 is above 9F, and F4 90 80 80 is rejected because 90 is above
    // 8F.
    const auto lead = static_cast<unsigned char>(bytes[at]);
    int length = 0;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the buffer is treated as invalid, and this is checked
    // before any continuation byte is read.
    if (at + length > bytes.size())
        return 0;
    const auto second = static_cast<unsigned char>(bytes[at + 1]);
    if (second < low || second > high)
        return 0;
    for (int k = 2; k < length; ++k) {
        const auto next = static_cast<unsigned char>(bytes[at + k]);
        if (next < 0x80 || next > 0xBF)
            return 0;
    }
    return length;
}

QString decodeUtf16(QByteArrayView bytes, bool bigEndian) {
    // The mark is already taken off: a second U+FEFF is text and must stay.
    QStringDecoder decoder(bigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           QStringConverter::Flag::Stateless |
                               QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

} // namespace

// Walks the bytes once: ASCII is copied, a valid sequence is decoded by hand, and any other byte
// is read as Windows-1252.
QString decodeMixed(QByteArrayView bytes) {
    QString out;
    out.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.append(QChar(b));
            ++i;
            continue;
        }
        const int length = utf8SequenceAt(bytes, i);
        if (length == 0) {
            // Only bytes from 0x80 to 0x9F need the table; 0xA0 and up are the same code point.
            out.append(QChar((b < 0xA0) ? k1252High[b - 0x80] : char16_t(b)));
            ++i;
            continue;
        }
        // The lead keeps its low (7 - length) bits. For example, C3 A9 gives 0xC3 & 0x1F = 0x03,
        // then (0x03 << 6) | 0x29 = 0xE9.
        char32_t code = b & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        // Code points above U+FFFF, which only four-byte sequences produce, need a surrogate pair
        // in QString.
        if (QChar::requiresSurrogates(code)) {
            out.append(QChar(QChar::highSurrogate(code)));
            out.append(QChar(QChar::lowSurrogate(code)));
        } else {
            out.append(QChar(char16_t(code)));
        }
        i += length;
    }
    return out;
}

// Leads below 0xC2 can never start a valid sequence, so the check skips calling utf8SequenceAt for
// them.
bool holdsUtf8Sequences(QByteArrayView bytes) {
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0xC2 && utf8SequenceAt(bytes, i) > 0)
            return true;
    return false;
}

// The marks are tested before UTF-8 validity, so EF BB BF is reported as Utf8Bom rather than plain
// Utf8. An empty buffer is valid UTF-8 and comes out as Utf8.
TTextEncoding detectEncoding(QByteArrayView bytes, bool *mixed) {
    if (mixed)
        *mixed = false;
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return TTextEncoding::Utf8Bom;
    if (startsWith(bytes, {0xFF, 0xFE}))
        return TTextEncoding::Utf16LE;
    if (startsWith(bytes, {0xFE, 0xFF}))
        return TTextEncoding::Utf16BE;
    if (bytes.isValidUtf8())
        return TTextEncoding::Utf8;
    // Invalid UTF-8 with no valid multi-byte sequence at all is taken as pure Windows-1252. A
    // single valid sequence anywhere makes the file mixed instead.
    if (!holdsUtf8Sequences(bytes))
        return TTextEncoding::Windows1252;
    if (mixed)
        *mixed = true;
    return TTextEncoding::Utf8;
}

TTextEncoding detectEncoding(QByteArrayView bytes) {
    return detectEncoding(bytes, nullptr);
}

qsizetype markSize(TTextEncoding encoding) {
    switch (encoding) {
    case TTextEncoding::Utf8Bom:
        return 3;
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE:
        return 2;
    default:
        return 0;
    }
}

// A mixed result has no mark, so the whole buffer goes to decodeMixed.
TDecodedText decodeText(QByteArrayView bytes) {
    bool mixed = false;
    const TTextEncoding encoding = detectEncoding(bytes, &mixed);
    if (mixed)
        return {decodeMixed(bytes), encoding};
    // The mark is removed here, which is why the UTF-8 and UTF-16 decoders keep any further U+FEFF
    // as text.
    const QByteArrayView body = bytes.sliced(markSize(encoding));
    switch (encoding) {
    case TTextEncoding::Utf16LE:
        return {decodeUtf16(body, false), encoding};
    case TTextEncoding::Utf16BE:
        return {decodeUtf16(body, true), encoding};
    case TTextEncoding::Windows1252:
        return {decode1252(body), encoding};
    default:
        return {decodeUtf8(body), encoding};
    }
}

bool isRepresentableIn1252(QStringView text) {
    for (QChar c : text)
        if (byteOf1252(c.unicode()) < 0)
            return false;
    return true;
}

// encoding is an in/out argument: on return it names what was actually written, and only the
// Windows-1252 case can change it.
QByteArray encodeText(QStringView text, TTextEncoding &encoding) {
    switch (encoding) {
    case TTextEncoding::Utf8:
        return text.toUtf8();
    case TTextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
        const bool be = encoding == TTextEncoding::Utf16BE;
        QStringEncoder encoder(be ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                               QStringConverter::Flag::Stateless);
        // The mark is written by hand and the encoder is stateless, so exactly one mark leads the
        // output.
        QByteArray out = be ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
        out += QByteArray(encoder.encode(text));
        return out;
    }
    case TTextEncoding::Windows1252: {
        QByteArray out(text.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < text.size(); ++i) {
            const int b = byteOf1252(text[i].unicode());
            // The first character outside the page abandons the partial buffer and re-encodes all
            // of the text as UTF-8.
            if (b < 0) {
                encoding = TTextEncoding::Utf8;
                return text.toUtf8();
            }
            out[i] = static_cast<char>(b);
        }
        // Bytes that happen to form UTF-8 sequences would read back as UTF-8, as other text:
        // such a file is written as UTF-8, which reads back as written.
        if (holdsUtf8Sequences(out)) {
            encoding = TTextEncoding::Utf8;
            return text.toUtf8();
        }
        return out;
    }
    }
    return text.toUtf8();
}

// Example: "a\r\nb\n" gives ["a", "b"], while "a\n\nb" gives ["a", "", "b"]. Empty text gives an
// empty list.
QStringList splitLines(QStringView text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.sliced(start, i - start).toString());
        // A CR directly followed by LF is one break, not two.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.sliced(start).toString());
    return lines;
}

// The last line also gets CR LF, so splitLines on the result returns the same list. An empty list
// gives empty text.
QString joinLinesCrLf(const QStringList &lines) {
    qsizetype size = 0;
    for (const QString &line : lines)
        size += line.size() + 2;
    QString out;
    out.reserve(size);
    for (const QString &line : lines) {
        out += line;
        out += QLatin1String("\r\n");
    }
    return out;
}

// Returns a view into text, so the view must not outlive the string it came from.
QStringView trimText(QStringView text) {
    qsizetype b = 0, e = text.size();
    while (b < e && text[b].unicode() <= 32)
        ++b;
    while (e > b && text[e - 1].unicode() <= 32)
        --e;
    return text.sliced(b, e - b);
}
