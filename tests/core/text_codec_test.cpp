/*
 * Checks the text codec. decodeText picks an encoding from a byte order mark or from valid UTF-8,
 * and otherwise falls back to Windows-1252, reading mixed input piece by piece. encodeText writes
 * text back; it takes the encoding by reference and switches it to UTF-8 when Windows-1252 bytes
 * would read back differently. Most cases decode, encode again with the reported encoding and
 * compare bytes. Line splitting, CRLF joining and trimming are checked last.
 */
#include "core/text_codec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, DetectsEncodings) {
    // Literals are split after a hex escape so the escape cannot swallow the hex letters that
    // follow, such as the a of "ação". The UTF-16 cases pass a length of 6 because their zero
    // bytes would end a plain C string.
    struct Case {
        QByteArray bytes;
        TTextEncoding encoding;
        QString text;
    } cases[] = {
        {QByteArray("\xEF\xBB\xBF"
                    "ação"),
         TTextEncoding::Utf8Bom, "ação"},
        {QByteArray("\xFF\xFE"
                    "a\0\xE7\0",
                    6),
         TTextEncoding::Utf16LE, "aç"},
        {QByteArray("\xFE\xFF\0a\0\xE7", 6), TTextEncoding::Utf16BE, "aç"},
        {QByteArray("a\xC3\xA7\xC3\xA3o"), TTextEncoding::Utf8, "ação"},
        {QByteArray("a\xE7\xE3o \x80 \x93x\x94"), TTextEncoding::Windows1252, "ação € “x”"},
        {QByteArray("plain"), TTextEncoding::Utf8, "plain"},
        {QByteArray(), TTextEncoding::Utf8, ""},
    };
    for (const Case &c : cases) {
        const TDecodedText d = decodeText(c.bytes);
        EXPECT_EQ(d.encoding, c.encoding) << c.bytes.toHex().toStdString();
        EXPECT_EQ(d.text, c.text);
        // A copy is passed, since encodeText may rewrite the encoding it is given; for these
        // inputs the encoding must come back unchanged.
        TTextEncoding enc = d.encoding;
        EXPECT_EQ(encodeText(d.text, enc), c.bytes) << "written back byte for byte";
        EXPECT_EQ(enc, c.encoding);
    }
}

// In a round trip only the added mark is removed, so both leading U+FEFF characters of the text
// come back.
TEST(TextCodec, TextStartingWithAByteOrderMarkCharacterKeepsIt) {
    const QString text = QStringLiteral("\uFEFF\uFEFFa");
    for (TTextEncoding e :
         {TTextEncoding::Utf8Bom, TTextEncoding::Utf16LE, TTextEncoding::Utf16BE}) {
        TTextEncoding enc = e;
        const TDecodedText d = decodeText(encodeText(text, enc));
        EXPECT_EQ(d.encoding, e);
        EXPECT_EQ(d.text, text) << int(e);
    }
}

TEST(TextCodec, Every1252ByteReadsBack) {
    QByteArray all;
    for (int b = 1; b < 256; ++b)
        all.append(char(b));
    all.append('\xFF'); // keep it invalid as UTF-8
    const TDecodedText d = decodeText(all);
    ASSERT_EQ(d.encoding, TTextEncoding::Windows1252);
    TTextEncoding enc = d.encoding;
    EXPECT_EQ(encodeText(d.text, enc), all);
}

TEST(TextCodec, AnsiTextThatWouldReadAsUtf8IsWrittenAsUtf8) {
    // "CafÃ©" in Windows-1252 is the UTF-8 of "Café": written so, it would read back changed.
    const QString text = QStringLiteral("CafÃ©");
    TTextEncoding enc = TTextEncoding::Windows1252;
    const QByteArray bytes = encodeText(text, enc);
    EXPECT_EQ(enc, TTextEncoding::Utf8);
    EXPECT_EQ(decodeText(bytes).text, text);
    TTextEncoding plain = TTextEncoding::Windows1252;
    EXPECT_EQ(encodeText(u"Caf\u00e9 \u20ac", plain), QByteArray("Caf\xE9 \x80"));
    EXPECT_EQ(plain, TTextEncoding::Windows1252);
}

TEST(TextCodec, MixedUtf8And1252ReadsEachAsWhatItIsAndIsWrittenAsUtf8) {
    const struct Case {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray("A\xC3\xA7\xC3\xA3o\r\nCaf\xE9\r\n"), "Ação\r\nCafé\r\n"},
        {QByteArray("\xF0\x9F\x98\x80 \x80"), "😀 €"},
        // Not UTF-8: overlong forms, surrogates, cut sequences are Windows-1252 bytes.
        {QByteArray("\xC0\x80 \xED\xA0\x80 \xE2\x82 \xC3\xA9"), "À€ í\u00A0€ â‚ é"},
    };
    for (const Case &c : cases) {
        const TDecodedText d = decodeText(c.bytes);
        EXPECT_EQ(d.text, c.text) << c.bytes.toHex().toStdString();
        EXPECT_EQ(d.encoding, TTextEncoding::Utf8);
        TTextEncoding enc = d.encoding;
        EXPECT_EQ(encodeText(d.text, enc), c.text.toUtf8());
    }
    // Windows-1252 text whose bytes would form a UTF-8 sequence next to other bytes is written
    // as UTF-8, so that it reads back as written.
    const QString text = QStringLiteral("CafÃ© ç");
    TTextEncoding enc = TTextEncoding::Windows1252;
    const QByteArray bytes = encodeText(text, enc);
    EXPECT_EQ(enc, TTextEncoding::Utf8);
    EXPECT_EQ(decodeText(bytes).text, text);
}

// A final line break adds no empty last line, but a blank line before it stays, so joinLinesCrLf
// on the split rebuilds "a\r\n\r\n". trimText also drops control characters such as \x01.
TEST(TextCodec, LinesAndTrimming) {
    EXPECT_EQ(splitLines(u"a\r\nb\nc\rd"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(splitLines(u"a\r\n\r\n"), QStringList({"a", ""}));
    EXPECT_TRUE(splitLines(u"").isEmpty());
    EXPECT_EQ(joinLinesCrLf({"a", ""}), "a\r\n\r\n");
    EXPECT_EQ(trimText(u" \t\x01 a b \r\n"), u"a b");
    EXPECT_EQ(trimText(u"  "), u"");
}

} // namespace
