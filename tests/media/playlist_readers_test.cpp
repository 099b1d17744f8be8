/*
 * Feeds each playlist format reader bytes in memory through readPLBytes, with kList as the
 * playlist path, and checks the items read and the state flags set. expectReads runs a table of
 * cases for one format, and utf16le builds UTF-16 input with its byte order mark. The cases cover
 * text encodings, file URIs and percent codes, relative paths, entities, and malformed entries
 * that are dropped. Two further tests compare long UTF-8 input with its UTF-16 form and read
 * missing files and folders from disk through readPL.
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

// Relative items are resolved against this playlist's folder.
const QString kList = QStringLiteral("/home/u/Listas/festa.lst");

// One table row: a label for failure messages, the raw input bytes, and the items expected, in
// order.
struct ReadCase {
    const char *name;
    QByteArray bytes;
    QStringList items;
};

// Writes the FF FE byte order mark, then each UTF-16 code unit low byte first. QString iterates
// code units, so a character outside the Basic Multilingual Plane becomes two units and four
// bytes, and a lone surrogate is written as given.
QByteArray utf16le(const QString &text) {
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : text) {
        out += char(c.unicode() & 0xFF);
        out += char(c.unicode() >> 8);
    }
    return out;
}

// Each case gets a fresh reader. With setsFlags, a non-empty result must set plsFullWithFile and
// an empty one plsEmptyWithFile, exactly one of the two. Without setsFlags, no state bit may be
// set at all.
template <class Format> void expectReads(const std::vector<ReadCase> &cases, bool setsFlags) {
    for (const ReadCase &c : cases) {
        Format format;
        format.readPLBytes(c.bytes, kList);
        EXPECT_EQ(format.result(), c.items) << c.name;
        const TPlayListStateSet state = format.state();
        if (setsFlags) {
            EXPECT_EQ(state.contains(plsFullWithFile), !c.items.isEmpty()) << c.name;
            EXPECT_EQ(state.contains(plsEmptyWithFile), c.items.isEmpty()) << c.name;
        } else {
            EXPECT_EQ(state.bits(), 0) << c.name;
        }
    }
}

TEST(PlaylistReaders, M3u) {
    expectReads<TKPLUm3u>(
        {
            {"plain paths are items",
             "#EXTM3U\r\n#EXTINF:0,a\r\n/home/u/a.mp3\r\n",
             {"/home/u/a.mp3"}},
            {"a file URI is a path", "file:///home/u/a.mp3\n", {"/home/u/a.mp3"}},
            {"scheme case-blind, localhost", "FILE://LocalHost/home/u/x.mp3", {"/home/u/x.mp3"}},
            {"Windows drive URI",
             "file:///C:/Minhas%20M\xC3\xBAsicas/%5Bao%20vivo%5D.mp3\r\n",
             {QStringLiteral("C:/Minhas Músicas/[ao vivo].mp3")}},
            {"an encoded colon is no drive",
             "file:///M%3A/x.mp3\n..\\M://x.mp3",
             {"/M:/x.mp3", "/home/u/M:/x.mp3"}},
            {"every code decoded",
             "file:///m/a%2Cb%C3%B1%D1.mp3",
             {QStringLiteral("/m/a,bñÑ.mp3")}},
            {"four-byte codes and letters as written",
             "file:///m/%F0%9F%8E%B5 \xC3\xA9%E2%82%AC.mp3",
             {QStringLiteral("/m/🎵 é€.mp3")}},
            {"an encoded surrogate is no UTF-8",
             "file:///m/%ED%A0%80.mp3",
             {QStringLiteral("/m/í\u00A0€.mp3")}},
            {"plain paths never decoded", "a%2Cb.mp3", {"/home/u/Listas/a%2Cb.mp3"}},
            {"relative, Windows separators",
             "..\\M\xC3\xBAsica\\a.mp3\r\n./b.mp3\r\nsub/../c.mp3",
             {QStringLiteral("/home/u/Música/a.mp3"), "/home/u/Listas/b.mp3",
              "/home/u/Listas/c.mp3"}},
            {"Windows paths and URLs as written",
             "C:\\Music\\a.mp3\n\\\\server\\share\\b.mp3\nhttp://radio.example/x?a=1",
             {"C:\\Music\\a.mp3", "\\\\server\\share\\b.mp3", "http://radio.example/x?a=1"}},
            {"blanks and comments", "\r\n   \r\n# nota\r\n  /a.mp3  \r\n", {"/a.mp3"}},
            {"no blanks around a decoded or resolved path",
             "file:///m/a%20\nC: \\",
             {"/m/a", "/home/u/Listas/C:"}},
            {"control characters skip the entry",
             "file:///a%0Ab.mp3\n/c\x01.mp3\n/d.mp3",
             {"/d.mp3"}},
            {"Windows-1252",
             "#EXTM3U\r\nC:\\M\xFAsica\\a.mp3\r\n",
             {QStringLiteral("C:\\Música\\a.mp3")}},
            {"UTF-16 LE with a mark",
             utf16le(QStringLiteral("#EXTM3U\r\nC:\\Música\\b.mp3\r\n")),
             {QStringLiteral("C:\\Música\\b.mp3")}},
            {"half a surrogate pair skips the entry",
             utf16le(QStringLiteral("/a") + QChar(0xDD23) + QStringLiteral(".mp3\r\n/b.mp3")),
             {"/b.mp3"}},
            {"a file named twice stays twice", "/a.mp3\n/a.mp3\n", {"/a.mp3", "/a.mp3"}},
            {"empty", "", {}},
        },
        true);
}

TEST(PlaylistReaders, Pls) {
    // Only keys made of File and digits with a non-empty value count, matched without regard to
    // case and with blanks allowed around =. Items keep the order in the file, not the order of
    // the key numbers. Only the first = splits, so /x=y.mp3 stays whole. Values resolve the same
    // way as M3U entries.
    expectReads<TKPLUpls>(
        {
            {"File and Title", "[playlist]\r\nFile1=C:\\a.mp3\r\nTitle1=A\r\n", {"C:\\a.mp3"}},
            {"only File + digits with a value",
             "Foo\r\nFoo=/x.mp3\r\nFile3=\r\nFileX=/y.mp3\r\nNumberOfEntries=2\r\nVersion=2\r\n",
             {}},
            {"keys case-blind, file order",
             "file2=/b.mp3\nFILE10 = /c.mp3\nFile1=/a.mp3\n",
             {"/b.mp3", "/c.mp3", "/a.mp3"}},
            {"relative and URI values",
             "File1=..\\a.mp3\nFile2=file:///m/a%20b.mp3\nFile3=/x=y.mp3",
             {"/home/u/a.mp3", "/m/a b.mp3", "/x=y.mp3"}},
            {"Windows-1252",
             "[playlist]\r\nFile1=C:\\M\xFAsica\\a.mp3\r\n",
             {QStringLiteral("C:\\Música\\a.mp3")}},
        },
        true);
}

TEST(PlaylistReaders, Rmp) {
    // Each complete FILENAME element gives one item, with &amp;, &lt; and &gt; decoded and
    // relative names resolved. An element without its closing tag gives no item. The false
    // argument means the RMP reader sets no state flags.
    expectReads<TKPLUrmp>(
        {
            {"one per line",
             "<PLAYLIST>\r\n    <FILENAME>C:\\a.mp3</FILENAME>\r\n</PLAYLIST>",
             {"C:\\a.mp3"}},
            {"entities decoded, relative resolved",
             "<FILENAME>Rock &amp; Roll &lt;1&gt;.mp3</FILENAME>",
             {"/home/u/Listas/Rock & Roll <1>.mp3"}},
            {"an element without its end is no item", "<FILENAME>/a.mp3\n", {}},
        },
        false);
}

TEST(PlaylistReaders, Wpl) {
    // Items are the src values of media elements inside the first seq, in single or double quotes,
    // with other attributes ignored. Numeric references in decimal or hex and &amp; are decoded,
    // while a bare & stays. Line breaks and blanks may sit inside the tag. A media element before
    // the first seq and any later seq are ignored. A seq that never closes reads on to the end of
    // the input.
    expectReads<TKPLUwpl>(
        {
            {"own layout",
             "<?wpl version=\"1.0\"?>\r\n<smil>\r\n    <head>\r\n        <meta "
             "name=\"Generator\" content=\"X\"/>\r\n    </head>\r\n    <body>\r\n        "
             "<seq>\r\n            <media src=\"/a.mp3\"/>\r\n\r\n            <media "
             "src=\"/b.mp3\"/>\r\n        </seq>\r\n    </body>\r\n</smil>\r\n",
             {"/a.mp3", "/b.mp3"}},
            {"one line",
             "<smil><body><seq><media src=\"/a.mp3\"/><media src='/b.mp3'/></seq>",
             {"/a.mp3", "/b.mp3"}},
            {"other attributes ignored, Windows separators",
             "<seq>\r\n<media src=\"..\\Music\\a.mp3\" tid=\"{1-2}\" cid=\"{3}\"/>\r\n</seq>",
             {"/home/u/Music/a.mp3"}},
            {"references decoded, a bare & kept",
             "<seq><media src=\"/Rock &amp; Roll &#233;&#xE9;.mp3\"/>"
             "<media src=\"/Rock & Roll.mp3\"/></seq>",
             {QStringLiteral("/Rock & Roll éé.mp3"), "/Rock & Roll.mp3"}},
            {"line breaks inside an element",
             "<seq><media\r\n  src = \"/a.mp3\"\r\n/></seq>",
             {"/a.mp3"}},
            {"no end of the sequence",
             "<seq>\n<media src=\"/a.mp3\"/>\n<media src=\"/b.mp3\"/>",
             {"/a.mp3", "/b.mp3"}},
            {"only the first sequence",
             "<media src=\"/0.mp3\"/><seq><media src=\"/a.mp3\"/></seq><seq><media "
             "src=\"/b.mp3\"/></seq>",
             {"/a.mp3"}},
            {"UTF-16 LE with a mark",
             utf16le(QStringLiteral("<seq>\r\n<media src=\"C:\\Música\\a.mp3\"/>\r\n</seq>")),
             {QStringLiteral("C:\\Música\\a.mp3")}},
        },
        true);
}

TEST(PlaylistReaders, WplKeepsTheGeneratorItNames) {
    // Before any read, the generator is the built-in default. After the read it is the meta
    // content with &amp; decoded.
    TKPLUwpl wpl;
    EXPECT_EQ(wpl.generator(), QStringLiteral("Norva Tools " NORVA_VERSION));
    wpl.readPLBytes("<head><meta name=\"Generator\" content=\"Outro &amp; Cia -- 12.0\"/></head>"
                    "<seq></seq>",
                    kList);
    EXPECT_EQ(wpl.generator(), "Outro & Cia -- 12.0");
}

TEST(PlaylistReaders, LongUtf8ListsReadAsTheirUtf16Form) {
    // UTF-8 is decoded a piece at a time; a list many pieces long, with every kind of line
    // break, letters of two to four bytes and a U+FEFF starting lines, reads as its UTF-16 form
    // (decoded whole).
    const char *const breaks[] = {"\r\n", "\n", "\r"};
    struct Layout {
        const char *name;
        std::function<QString(int)> line;
        std::function<std::unique_ptr<TKPLUCommon>()> make;
        int items; // a PLS key behind a U+FEFF is no File key
    } layouts[] = {
        {"m3u", [](int i) { return QStringLiteral("/m/Música %1 🎵 €.mp3").arg(i); },
         [] { return std::make_unique<TKPLUm3u>(); }, 3000},
        {"pls", [](int i) { return QStringLiteral("File%1=ção/%1.ogg").arg(i); },
         [] { return std::make_unique<TKPLUpls>(); }, 3000 - 429},
        {"rmp",
         [](int i) { return QStringLiteral("  <FILENAME>/r/%1 &amp; ñ.mp3</FILENAME>").arg(i); },
         [] { return std::make_unique<TKPLUrmp>(); }, 3000},
    };
    for (const Layout &layout : layouts) {
        QString text;
        for (int i = 0; i < 3000; ++i) {
            // i % 7 == 0 holds for i = 0, 7, ..., 2996, which is 429 values, so PLS expects 3000 -
            // 429 = 2571 items.
            if (i % 7 == 0)
                text += QChar(0xFEFF);
            // The line breaks rotate through CRLF, LF and CR by i % 3, so all three kinds appear
            // throughout the text.
            text += layout.line(i) + QLatin1String(breaks[i % 3]);
        }
        auto utf8 = layout.make();
        // The UTF-8 input starts with the EF BB BF mark, which encoding() must report as Utf8Bom.
        utf8->readPLBytes(QByteArray("\xEF\xBB\xBF") + text.toUtf8(), kList);
        auto utf16 = layout.make();
        utf16->readPLBytes(utf16le(text), kList);
        EXPECT_EQ(utf8->encoding(), TTextEncoding::Utf8Bom) << layout.name;
        EXPECT_EQ(utf8->result().size(), layout.items) << layout.name;
        EXPECT_EQ(utf8->result(), utf16->result()) << layout.name;
        // origem() is compared between the two reads as well as the items.
        EXPECT_EQ(utf8->origem(), utf16->origem()) << layout.name;
    }
}

// For M3U, PLS and WPL, reading a missing path succeeds, empties the result and sets
// plsEmptyNoFile. The path's .m3u extension does not choose the reader.
TEST(PlaylistReaders, MissingAndUnreadableFiles) {
    const QString dir = newTestDir("readers");
    std::vector<std::unique_ptr<TKPLUCommon>> formats;
    formats.push_back(std::make_unique<TKPLUm3u>());
    formats.push_back(std::make_unique<TKPLUpls>());
    formats.push_back(std::make_unique<TKPLUwpl>());
    for (auto &format : formats) {
        // The preset item shows that a read clears any earlier result.
        format->setResult({"/velho.mp3"});
        EXPECT_TRUE(format->readPL(dir + "/nada.m3u"));
        EXPECT_TRUE(format->result().isEmpty());
        EXPECT_TRUE(format->state().contains(plsEmptyNoFile));
        // A folder exists but is no file to read.
        EXPECT_FALSE(format->readPL(dir));
        EXPECT_FALSE(format->error().isEmpty());
    }
    // RMP also accepts a missing file, but it sets no state flag.
    TKPLUrmp rmp;
    EXPECT_TRUE(rmp.readPL(dir + "/nada.rmp"));
    EXPECT_EQ(rmp.state().bits(), 0);
}

} // namespace
