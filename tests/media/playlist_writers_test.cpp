/*
 * Checks the four playlist writers (m3u, pls, rmp, wpl) through their common base, using the
 * `kFormats` table of extensions and factories so that every test can loop over all formats. Each
 * writer is given items with `setResult` and a name with `setFullFileName`. It then either writes
 * with `writePL`, to be read back by a fresh instance through `readPL` or `readPLBytes` and
 * `result()`, or renders with `renderPL` for byte comparison. The tests cover a round trip of
 * awkward paths, exact golden output, XML escaping, keeping the encoding found on reading,
 * identical text across encodings, and leaving out items that contain line breaks.
 */
#include "media/playlist_m3u.h"
#include "media/playlist_pls.h"
#include "media/playlist_rmp.h"
#include "media/playlist_wpl.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QByteArray>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace norva::test;

namespace {

// `ext` includes the leading dot. `make` builds a new instance on each call, so the reader never
// shares state with the writer.
struct Format {
    const char *ext;
    std::function<std::unique_ptr<TKPLUCommon>()> make;
};

// The order must match the `golden` array in GoldenText, which is indexed in parallel with this
// table.
const Format kFormats[] = {
    {".m3u", [] { return std::make_unique<TKPLUm3u>(); }},
    {".pls", [] { return std::make_unique<TKPLUpls>(); }},
    {".rmp", [] { return std::make_unique<TKPLUrmp>(); }},
    {".wpl", [] { return std::make_unique<TKPLUwpl>(); }},
};

// The items cover percent, hash, ampersand, markup and CDATA-closing text, quotes and '=',
// non-ASCII text, a 300-character path, Windows drive and UNC paths, a URL with a query, and a
// duplicate. Every format must return the exact list.
TEST(PlaylistWriters, AwkwardItemsReadBackEqualInEveryFormat) {
    const QStringList items = {
        "/home/u/100% puro.mp3",
        "/home/u/#1 hit.mp3",
        "/home/u/Rock & Roll.mp3",
        "/home/u/<tag> ]]>.mp3",
        "/home/u/\"aspas\" 'simples' a=b.mp3",
        QStringLiteral("/home/u/Música/Ação ñ 日本 € 🎵.mp3"),
        "/home/u/" + QString(292, u'x'),
        "C:\\Música\\a.mp3",
        "\\\\server\\share\\b.mp3",
        "http://radio.example/stream?x=1&y=2",
        "/home/u/a.mp3", // the same path twice stays twice
        "/home/u/a.mp3",
    };
    // "/home/u/" is 8 characters, and 8 + 292 = 300.
    ASSERT_EQ(items[6].size(), 300);
    const QString dir = newTestDir("writers");
    for (const Format &f : kFormats) {
        auto writer = f.make();
        writer->setResult(items);
        writer->setFullFileName(dir + "/lista" + f.ext);
        // On failure, the writer's error text is added to the message.
        ASSERT_TRUE(writer->writePL()) << f.ext << writer->error().toStdString();
        auto reader = f.make();
        ASSERT_TRUE(reader->readPL(dir + "/lista" + f.ext));
        EXPECT_EQ(reader->result(), items) << f.ext;
    }
}

TEST(PlaylistWriters, GoldenText) {
    const QStringList items = {QStringLiteral("/home/u/Música/a b.mp3"), "C:\\M\\x..y.mp3"};
    const QByteArray m3u = "#EXTM3U\r\n"
                           "#EXTINF:0,a b\r\n"
                           "file:///home/u/M%C3%BAsica/a%20b.mp3\r\n"
                           "#EXTINF:0,xy\r\n"
                           "C:\\M\\x..y.mp3\r\n";
    // In pls, entries are numbered from 1, each with File, Title and Length and a blank line after
    // it, followed by the entry count and the version.
    const QByteArray pls = "[playlist]\r\n"
                           "\r\n"
                           "File1=/home/u/M\xC3\xBAsica/a b.mp3\r\n"
                           "Title1=a b\r\n"
                           "Length1=0\r\n"
                           "\r\n"
                           "File2=C:\\M\\x..y.mp3\r\n"
                           "Title2=xy\r\n"
                           "Length2=0\r\n"
                           "\r\n"
                           "NumberOfEntries=2\r\n"
                           "Version=2\r\n";
    const QByteArray rmp = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                           "<PLAYLIST>\r\n"
                           "  <FILENAME>/home/u/M\xC3\xBAsica/a b.mp3</FILENAME>\r\n"
                           "  <FILENAME>C:\\M\\x..y.mp3</FILENAME>\r\n"
                           "</PLAYLIST>\r\n";
    const QByteArray wpl =
        "<?wpl version=\"1.0\"?>\r\n"
        "<smil>\r\n"
        "    <head>\r\n"
        "        <meta name=\"Generator\" content=\"Norva Tools " NORVA_VERSION "\"/>\r\n"
        "        <meta name=\"ItemCount\" content=\"2\"/>\r\n"
        "        <author/>\r\n"
        "        <title>Festa</title>\r\n"
        "    </head>\r\n"
        "    <body>\r\n"
        "        <seq>\r\n"
        "            <media src=\"/home/u/M\xC3\xBAsica/a b.mp3\"/>\r\n"
        "            <media src=\"C:\\M\\x..y.mp3\"/>\r\n"
        "        </seq>\r\n"
        "    </body>\r\n"
        "</smil>\r\n";
    const QByteArray golden[] = {m3u, pls, rmp, wpl};
    // The bound 4 is the length of both `kFormats` and `golden`.
    for (int i = 0; i < 4; ++i) {
        auto writer = kFormats[i].make();
        writer->setResult(items);
        // `renderPL` only builds bytes, so this path is never created; it matters only for the wpl
        // title.
        writer->setFullFileName(QStringLiteral("/home/u/Listas/Festa") + kFormats[i].ext);
        EXPECT_EQ(writer->renderPL(), golden[i]) << kFormats[i].ext;
    }
}

// `&`, `"`, `<` and `>` become entities in both the generator and the title. `title()` returns the
// plain file name without the ".wpl" extension.
TEST(PlaylistWriters, WplEscapesTitleAndGenerator) {
    TKPLUwpl wpl;
    wpl.setGenerator("A & \"B\" <C>");
    wpl.setFullFileName("/l/Rock & Roll.wpl");
    const QByteArray bytes = wpl.renderPL();
    EXPECT_TRUE(bytes.contains("content=\"A &amp; &quot;B&quot; &lt;C&gt;\""));
    EXPECT_TRUE(bytes.contains("<title>Rock &amp; Roll</title>"));
    EXPECT_EQ(wpl.title(), "Rock & Roll");
}

TEST(PlaylistWriters, EncodingIsKept) {
    // `readPLBytes` detects the encoding of `bytes`, and `renderPL` writes back in that same
    // encoding, including any byte-order mark. In the first case, the single non-ASCII byte comes
    // back as that same byte.
    struct Case {
        const char *name;
        QByteArray bytes;
        QByteArray start; // what the written file starts with
    } cases[] = {
        {"Windows-1252", "C:\\M\xFAsica\\a.mp3\r\n", "#EXTM3U\r\n#EXTINF:0,a\r\nC:\\M\xFAsica"},
        {"UTF-16 LE", QByteArray("\xFF\xFE#\0", 4), QByteArray("\xFF\xFE#\0E\0", 6)},
        {"UTF-8 with a mark", "\xEF\xBB\xBF/a.mp3", "\xEF\xBB\xBF#EXTM3U"},
        {"UTF-8", "/a.mp3", "#EXTM3U"},
    };
    for (const Case &c : cases) {
        TKPLUm3u m3u;
        m3u.readPLBytes(c.bytes, "/l/x.m3u");
        EXPECT_TRUE(m3u.renderPL().startsWith(c.start)) << c.name;
    }
    // With nothing read, the default output is UTF-8 without a mark.
    TKPLUm3u fresh;
    fresh.setResult({QStringLiteral("C:\\Música")});
    EXPECT_EQ(fresh.renderPL(), "#EXTM3U\r\n#EXTINF:0,\r\nC:\\M\xC3\xBAsica\r\n");
}

TEST(PlaylistWriters, EveryEncodingHoldsTheSameText) {
    // UTF-8 is rendered straight into bytes, the other encodings from the text: both must say
    // the same, also for a generator holding a control character or half a surrogate pair.
    const QStringList items = {
        QStringLiteral("/home/u/Música/Ação ñ 日本 € 🎵 & <x>.mp3"),
        QStringLiteral("rel/é.ogg"),
        "/a/100% b.mp3",
    };
    // The generator mixes a tab, an ampersand and a lone high surrogate, which the existing
    // comment explains.
    const QString generator = QStringLiteral("Gér\t&") + QChar(0xD800) + "x";
    const TTextEncoding encodings[] = {TTextEncoding::Utf8, TTextEncoding::Utf8Bom,
                                       TTextEncoding::Utf16LE, TTextEncoding::Utf16BE};
    for (const Format &f : kFormats) {
        QString first;
        for (TTextEncoding encoding : encodings) {
            auto writer = f.make();
            writer->setResult(items);
            // `f.ext + 1` skips the dot, giving names such as "Lista ü.m3u".
            writer->setFullFileName(QStringLiteral("/l/Lista ü.") + (f.ext + 1));
            // Only wpl has a generator.
            if (auto *wpl = dynamic_cast<TKPLUwpl *>(writer.get()))
                wpl->setGenerator(generator);
            writer->setEncoding(encoding);
            const QByteArray bytes = writer->renderPL();
            // Rendering leaves the encoding that was chosen.
            EXPECT_EQ(writer->encoding(), encoding) << f.ext;
            const QString text = decodeText(bytes).text;
            // Half a pair has no UTF-8 form: toUtf8 writes "?" for it.
            const QString expected =
                encoding == TTextEncoding::Utf16LE || encoding == TTextEncoding::Utf16BE
                    ? QString(text).replace(QChar(0xD800), u'?')
                    : text;
            // The first encoding's text is the reference that the other three must equal.
            if (first.isNull())
                first = expected;
            EXPECT_EQ(expected, first) << f.ext << " encoding " << int(encoding);
            // `origem()` must match the rendered text split into lines.
            EXPECT_EQ(writer->origem(), splitLines(text)) << f.ext;
        }
        // The emoji, which lies outside the BMP, must survive in every format.
        EXPECT_TRUE(first.contains(QStringLiteral("🎵"))) << f.ext;
    }
}

TEST(PlaylistWriters, ItemsWithControlCharactersAreLeftOut) {
    TKPLUpls pls;
    // The newline would start a line that reads as its own File2 entry. Rendering leaves that item
    // out, so only "/b.mp3" is read back.
    pls.setResult({"/a\nFile2=/etc/passwd", "/b.mp3"});
    TKPLUpls back;
    back.readPLBytes(pls.renderPL(), "/l/x.pls");
    EXPECT_EQ(back.result(), QStringList({"/b.mp3"}));
}

} // namespace
