#include "core/text_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the page equals Latin-1. Unassigned bytes map to
// the C1 control of the same value, so every byte reads back as it was.
constexpr char16_t k1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int byteOf1252(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    for (int i = 0; i < 32; ++i)
        if (k1252High[i] == c)
            return 0x80 + i;
    return -1;
}

bool startsWith(QByteArrayView aBytes, std::initializer_list<unsigned char> aMark) {
    if (aBytes.size() < qsizetype(aMark.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char m : aMark)
        if (static_cast<unsigned char>(aBytes[i++]) != m)
            return false;
    return true;
}

} // namespace

QString DecodeUtf8(QByteArrayView aBytes) {
    if (!startsWith(aBytes, {0xEF, 0xBB, 0xBF}))
        return QString::fromUtf8(aBytes);
    // fromUtf8 would drop a leading U+FEFF; here it is text.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(aBytes);
}

QString Decode1252(QByteArrayView aBytes) {
    QString out(aBytes.size(), Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < aBytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(aBytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? k1252High[b - 0x80] : char16_t(b);
    }
    return out;
}

namespace {

// Length (2 to 4) of the valid UTF-8 sequence starting at aBytes[aAt], or 0: no overlong forms,
// no surrogates, nothing past U+10FFFF.
int utf8SequenceAt(QByteArrayView aBytes, qsizetype aAt) {
    const auto lead = static_cast<unsigned char>(aBytes[aAt]);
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
    if (aAt + length > aBytes.size())
        return 0;
    const auto second = static_cast<unsigned char>(aBytes[aAt + 1]);
    if (second < low || second > high)
        return 0;
    for (int k = 2; k < length; ++k) {
        const auto next = static_cast<unsigned char>(aBytes[aAt + k]);
        if (next < 0x80 || next > 0xBF)
            return 0;
    }
    return length;
}

QString decodeUtf16(QByteArrayView aBytes, bool aBigEndian) {
    // The mark is already taken off: a second U+FEFF is text and must stay.
    QStringDecoder decoder(aBigEndian ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                           QStringConverter::Flag::Stateless |
                               QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(aBytes);
}

} // namespace

QString DecodeMixed(QByteArrayView aBytes) {
    QString out;
    out.reserve(aBytes.size());
    for (qsizetype i = 0; i < aBytes.size();) {
        const auto b = static_cast<unsigned char>(aBytes[i]);
        if (b < 0x80) {
            out.append(QChar(b));
            ++i;
            continue;
        }
        const int length = utf8SequenceAt(aBytes, i);
        if (length == 0) {
            out.append(QChar((b < 0xA0) ? k1252High[b - 0x80] : char16_t(b)));
            ++i;
            continue;
        }
        char32_t code = b & (0xFF >> (length + 1));
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (static_cast<unsigned char>(aBytes[i + k]) & 0x3F);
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

bool HoldsUtf8Sequences(QByteArrayView aBytes) {
    for (qsizetype i = 0; i < aBytes.size(); ++i)
        if (static_cast<unsigned char>(aBytes[i]) >= 0xC2 && utf8SequenceAt(aBytes, i) > 0)
            return true;
    return false;
}

TTextEncoding DetectEncoding(QByteArrayView aBytes, bool *aMixed) {
    if (aMixed)
        *aMixed = false;
    if (startsWith(aBytes, {0xEF, 0xBB, 0xBF}))
        return TTextEncoding::Utf8Bom;
    if (startsWith(aBytes, {0xFF, 0xFE}))
        return TTextEncoding::Utf16LE;
    if (startsWith(aBytes, {0xFE, 0xFF}))
        return TTextEncoding::Utf16BE;
    if (aBytes.isValidUtf8())
        return TTextEncoding::Utf8;
    if (!HoldsUtf8Sequences(aBytes))
        return TTextEncoding::Windows1252;
    if (aMixed)
        *aMixed = true;
    return TTextEncoding::Utf8;
}

TTextEncoding DetectEncoding(QByteArrayView aBytes) { return DetectEncoding(aBytes, nullptr); }

qsizetype MarkSize(TTextEncoding aEncoding) {
    switch (aEncoding) {
    case TTextEncoding::Utf8Bom: return 3;
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: return 2;
    default: return 0;
    }
}

TDecodedText DecodeText(QByteArrayView aBytes) {
    bool mixed = false;
    const TTextEncoding encoding = DetectEncoding(aBytes, &mixed);
    if (mixed)
        return {DecodeMixed(aBytes), encoding};
    const QByteArrayView body = aBytes.sliced(MarkSize(encoding));
    switch (encoding) {
    case TTextEncoding::Utf16LE: return {decodeUtf16(body, false), encoding};
    case TTextEncoding::Utf16BE: return {decodeUtf16(body, true), encoding};
    case TTextEncoding::Windows1252: return {Decode1252(body), encoding};
    default: return {DecodeUtf8(body), encoding};
    }
}

bool IsRepresentableIn1252(QStringView aText) {
    for (QChar c : aText)
        if (byteOf1252(c.unicode()) < 0)
            return false;
    return true;
}

QByteArray EncodeText(QStringView aText, TTextEncoding &aEncoding) {
    switch (aEncoding) {
    case TTextEncoding::Utf8:
        return aText.toUtf8();
    case TTextEncoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + aText.toUtf8();
    case TTextEncoding::Utf16LE:
    case TTextEncoding::Utf16BE: {
        const bool be = aEncoding == TTextEncoding::Utf16BE;
        QStringEncoder encoder(be ? QStringConverter::Utf16BE : QStringConverter::Utf16LE,
                               QStringConverter::Flag::Stateless);
        QByteArray out = be ? QByteArray("\xFE\xFF", 2) : QByteArray("\xFF\xFE", 2);
        out += QByteArray(encoder.encode(aText));
        return out;
    }
    case TTextEncoding::Windows1252: {
        QByteArray out(aText.size(), Qt::Uninitialized);
        for (qsizetype i = 0; i < aText.size(); ++i) {
            const int b = byteOf1252(aText[i].unicode());
            if (b < 0) {
                aEncoding = TTextEncoding::Utf8;
                return aText.toUtf8();
            }
            out[i] = static_cast<char>(b);
        }
        // Bytes that happen to form UTF-8 sequences would read back as UTF-8, as other text:
        // such a file is written as UTF-8, which reads back as written.
        if (HoldsUtf8Sequences(out)) {
            aEncoding = TTextEncoding::Utf8;
            return aText.toUtf8();
        }
        return out;
    }
    }
    return aText.toUtf8();
}

QStringList SplitLines(QStringView aText) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = aText.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = aText[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(aText.sliced(start, i - start).toString());
        if (c == u'\r' && i + 1 < n && aText[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(aText.sliced(start).toString());
    return lines;
}

QString JoinLinesCrLf(const QStringList &aLines) {
    qsizetype size = 0;
    for (const QString &line : aLines)
        size += line.size() + 2;
    QString out;
    out.reserve(size);
    for (const QString &line : aLines) {
        out += line;
        out += QLatin1String("\r\n");
    }
    return out;
}

QStringView TrimText(QStringView aText) {
    qsizetype b = 0, e = aText.size();
    while (b < e && aText[b].unicode() <= 32)
        ++b;
    while (e > b && aText[e - 1].unicode() <= 32)
        --e;
    return aText.sliced(b, e - b);
}
