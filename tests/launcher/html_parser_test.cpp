// The bookmark parser: its events and lists on the edge cases of bookmark files, attributes read
// as tokens, character references; and bookmark exports of two browsers read into links.

#include "launcher/bookmarks.h"
#include "launcher/html_entities.h"
#include "launcher/html_parser.h"

#include "qt_print.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

namespace {

// Every event in order: "tag:", "text:", "comment:", "link:".
struct Recorder {
    // Each callback appends a prefixed entry, so one list keeps the order of all event kinds.
    QStringList events;
    THTMLParser parser;
    Recorder() {
        parser.onFoundTag = [this](QStringView t) { events << "tag:" + t.toString(); };
        parser.onFoundText = [this](QStringView t) { events << "text:" + t.toString(); };
        parser.onFoundComment = [this](QStringView t) { events << "comment:" + t.toString(); };
        parser.onFoundHyperlink = [this](QStringView t) { events << "link:" + t.toString(); };
    }
};

TEST(HtmlParser, EdgeCases) {
    // Each case feeds its lines to the parser, compares the whole event list in order, and checks
    // totalLines against the number of lines given.
    const struct {
        const char *what;
        QStringList lines;
        QStringList events;
    } cases[] = {
        {"title collected, no text event",
         {"<title>Favoritos</title>"},
         {"tag:title", "tag:/title"}},
        {"a line break is a blank", {"<b>Bom", "dia</b>"}, {"tag:b", "text:Bom dia", "tag:/b"}},
        {"text after the last tag is not reported",
         {"<p>dito</p>sobra"},
         {"tag:p", "text:dito", "tag:/p"}},
        {"a comment is no tag", {"<!-- nota -->x<br>"}, {"comment:nota", "text:x", "tag:br"}},
        {"\"<A\" ending a line keeps its link",
         {"<A", "HREF=\"news://x\">x</A>"},
         {"tag:A\nHREF=\"news://x\"", "link:news://x", "text:x", "tag:/A"}},
        {"a tag is what follows its last \"<\"", {"<a <b>"}, {"tag:b"}},
        {"texts decoded, tags raw",
         {"<a href=\"x&amp;y\">a &lt;b&gt; &eacute;</a>"},
         {"tag:a href=\"x&amp;y\"", "text:a <b> é", "tag:/a"}},
    };
    for (const auto &c : cases) {
        // Names the case in any failure message from this iteration.
        SCOPED_TRACE(c.what);
        Recorder r;
        r.parser.setHtml(c.lines);
        r.parser.execute();
        EXPECT_EQ(r.events, c.events);
        EXPECT_EQ(r.parser.totalLines(), c.lines.size());
    }
}

// Tag and attribute names match regardless of case. Values may be double-quoted, single-quoted or
// bare. The title and meta content are entity-decoded. keyword comes from the NAME=keyword tag
// with "x &amp; y". img src and frame src each fill their own list.
TEST(HtmlParser, TitleAndMeta) {
    THTMLParser parser;
    parser.execute(u"<TITLE>&lt;Meus&gt; favoritos</TITLE><meta name=\"keywords\" content=\"a\">"
                   u"<META NAME=keyword CONTENT='x &amp; y'><meta name=Description "
                   u"content=\"d\"><img src=\"i.png\"><frame src=f.html>");
    EXPECT_EQ(parser.parsed().title, "<Meus> favoritos");
    EXPECT_EQ(parser.parsed().keyword, "x & y");
    EXPECT_EQ(parser.parsed().description, "d");
    EXPECT_EQ(parser.parsed().images, QStringList{"i.png"});
    EXPECT_EQ(parser.parsed().framePages, QStringList{"f.html"});
}

// Each case is a tag's text without brackets. Only a whole attribute name matches, so DATA-HREF
// and text inside TITLE's quotes do not count. The first of duplicates wins. Entities in the value
// are decoded. A bare HREF gives "". No HREF gives nullopt. An unclosed quote runs to the end.
TEST(HtmlParser, AttributesAreTokens) {
    const struct {
        QString tag;
        std::optional<QString> href;
    } cases[] = {
        {"A HREF=\"x\"", "x"},
        {"A href='x y'", "x y"},
        {"A HREF=http://x/a ADD_DATE=1", "http://x/a"},
        {"A HREF = \"x\"", "x"},
        {"A\nHREF=\"x\"", "x"},
        {"A DATA-HREF=\"no\" HREF=\"yes\"", "yes"},
        {"A TITLE=\"HREF=no\" HREF=\"yes\"", "yes"},
        {"A HREF=\"first\" HREF=\"second\"", "first"},
        {"A HREF=\"a&amp;b&#33;\"", "a&b!"},
        {"A HREF", ""},
        {"A NAME=\"x\"", std::nullopt},
        {"A = \"x\" HREF=y", "y"},
        {"A HREF=\"unclosed", "unclosed"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(tagAttributeText(c.tag, u"href"), c.href) << c.tag.toStdString();
}

// Numeric references in decimal and hex (x or X) decode. Names are case-sensitive, and a reference
// without its semicolon stays as is. Code points 0, a surrogate, one past U+10FFFF, and an
// overflowing number each become U+FFFD. Empty "&#;" and "&#x;" stay literal.
TEST(HtmlParser, CharacterReferences) {
    const struct {
        QString text, decoded;
    } cases[] = {
        {"a &amp; b", "a & b"},
        {"&#233;&#xE9;&#XE9;&eacute;&Eacute;", "ééééÉ"},
        {"&#128512;", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"&unknown; &amp &", "&unknown; &amp &"},
        {"&#0;&#xD800;&#1114112;&#99999999999;", "\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"&#; &#x;", "&#; &#x;"},
        {"&euro;&hellip;&nbsp;&thetasym;&diams;", "€…\u00A0ϑ♦"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(decodeEntities(c.text), c.decoded) << c.text.toStdString();
    QString twice = QStringLiteral("x &amp; y");
    // The result is the original text followed by its decoded copy.
    appendDecoded(twice, twice); // the text may lie in the buffer it is appended to
    EXPECT_EQ(twice, "x &amp; yx & y");
    // entityCode returns 0 for an unknown name. "AMP" is unknown because names are case-sensitive.
    EXPECT_EQ(entityCode(u"yuml"), char32_t(255));
    EXPECT_EQ(entityCode(u"AMP"), char32_t(0));
}

TEST(HtmlParser, LinkClassification) {
    Recorder r;
    r.parser.execute(u"<a href=\"https://x.com/p.html\"><a href=\"http://a.com/x.JPG\">"
                     u"<a href=\"pagina.php?x=1\"><a href=\"mailto:a@b.com\">"
                     u"<a href=\"ftp://x/y.mp3\"><a href=\"news://x\"><a href=\"https://x/a.cgi\">"
                     u"<a href=\"pasta/\">");
    const TParsed &p = r.parser.parsed();
    EXPECT_EQ(p.html.remote, QStringList{"https://x.com/p.html"});
    EXPECT_EQ(p.image.remote, QStringList{"http://a.com/x.JPG"});
    EXPECT_EQ(p.php.local, QStringList{"pagina.php?x=1"});
    EXPECT_EQ(p.media.local, QStringList{"ftp://x/y.mp3"});
    EXPECT_EQ(p.perl.remote, QStringList{"https://x/a.cgi"});
    EXPECT_EQ(p.emails, QStringList{"a@b.com"});
    EXPECT_EQ(p.ftpLinks, QStringList{"ftp://x/y.mp3"});
    EXPECT_EQ(p.httpLinks,
              (QStringList{"https://x.com/p.html", "http://a.com/x.JPG", "https://x/a.cgi"}));
    EXPECT_EQ(p.localLinks, (QStringList{"pagina.php?x=1", "pasta/"}));
    EXPECT_EQ(p.hyperlinks.size(), 8);
    EXPECT_EQ(r.events.filter(QStringLiteral("link:")), QStringList{"link:news://x"});
}

// Flattens each link as folders|name|url|description|date. addDate goes through a second arg()
// because it is not a string.
QStringList links(const TBookmarks &b) {
    QStringList out;
    for (const TBookmarkLink &l : b.links)
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(l.folders.join(u'/'), l.name, l.url, l.description)
                   .arg(l.addDate);
    return out;
}

TEST(Bookmarks, ReadsBrowserExports) {
    // The two exports are read from the test data folder. A link outside any folder has an empty
    // folder path before its first bar.
    const QString dir = norva::test::testDataDir() + "/launcher/";
    const TBookmarks chrome =
        readBookmarks(norva::test::readFile(dir + "chrome_export.html"), false);
    EXPECT_EQ(links(chrome),
              (QStringList{
                  "Barra de favoritos|Exemplo & Cia|https://www.exemplo.com.br/||1600000002",
                  "Barra de favoritos/Notícias|Jornal — edição de domingo|"
                  "http://jornal.com/?a=1&b=2||1600000004",
                  "Barra de favoritos|Bookmarklet|javascript:alert(document.cookie)||1600000005",
                  "|Outros <favoritos>|https://outro.com||1600000006",
              }));
    EXPECT_EQ(chrome.title, "Bookmarks");
    const TBookmarks firefox =
        readBookmarks(norva::test::readFile(dir + "firefox_export.html"), false);
    EXPECT_EQ(links(firefox),
              (QStringList{
                  "|Recentes|place:parent=toolbar_____&sort=12&excludeQueries=1&maxResults=10||"
                  "1600000000",
                  "Ação & Reação|Café – Wikipédia|https://pt.wikipedia.org/wiki/Caf%C3%A9|"
                  "Bebida feita de grãos \"torrados\"|1600000002",
                  "Ação & Reação|Fulano|mailto:fulano@exemplo.com||0",
                  "Outros favoritos|FTP|ftp://ftp.exemplo.com/pub/arquivo.zip||0",
                  "Outros favoritos|https://semnome.com/|https://semnome.com/||0",
              }));
}

// Each byte form must yield one link. Valid UTF-8 with or without a BOM reads as "Ação", and so do
// the bytes that are not valid UTF-8. The meta charset case reads as UTF-8. forceUtf8 turns each
// of the two invalid bytes into U+FFFD.
TEST(Bookmarks, Encodings) {
    const QByteArray utf8 = "<a href=\"http://x\">Ação</a>";
    const QByteArray w1252 = "<a href=\"http://x\">A\xE7\xE3o</a>";
    const QByteArray metaUtf8 =
        "<meta charset=\"utf-8\"><a href=\"http://x\">A\xC3\xA7\xC3\xA3o \x96 x</a>";
    const struct {
        QByteArray bytes;
        bool forceUtf8;
        QString name;
    } cases[] = {
        {utf8, false, "Ação"},  {"\xEF\xBB\xBF" + utf8, false, "Ação"},
        {w1252, false, "Ação"}, {metaUtf8, false, "Ação – x"},
        {utf8, true, "Ação"},   {w1252, true, "A\uFFFD\uFFFDo"},
    };
    for (const auto &c : cases) {
        const TBookmarks b = readBookmarks(c.bytes, c.forceUtf8);
        ASSERT_EQ(b.links.size(), 1u);
        EXPECT_EQ(b.links[0].name, c.name) << c.bytes.toStdString();
    }
}

// Valid UTF-8 is walked as bytes, any other text as 16 bits: both give the same links.
TEST(Bookmarks, BytesAndTextReadAlike) {
    // Each file is read four ways that must agree on links and title: as its UTF-8 bytes, as
    // UTF-16LE with a BOM, as text, and with UTF-8 forced.
    const QString dir = norva::test::testDataDir() + "/launcher/";
    QList<QByteArray> files = {
        norva::test::readFile(dir + "chrome_export.html"),
        norva::test::readFile(dir + "firefox_export.html"),
        norva::test::readFile(dir + "names_export.html"),
        "<TITLE>Meus <b>favoritos</b> &amp; mais</TITLE><DL><DT><H3>Pasta&nbsp;</H3><DL>"
        "<DT><A HREF=\"\xE2\x80\x83http://a/&#32;\" ADD_DATE=\" 12\">\xEF\xBB\xBFNome &am\r\np; "
        "&eacute\n;</A><DD>\xC2\xA0"
        "Descri\xC3\xA7\xC3\xA3o\xC2\xA0</DL></DL>",
        "<A x !-- HREF=a>escondido</A><a <A HREF='b'>b</A><A HREF=c>Cachorro-quente</A><A HREF=d",
        "<T\xC4\xB0TLE>t</T\xC4\xB0TLE><A H\xE2\x84\xAAREF=e \xC5\xBFHREF=f HREF=g>\xC3\xA9</A>",
    };
    for (const QByteArray &bytes : files) {
        const QString text = QString::fromUtf8(bytes);
        // Each input must be valid UTF-8, so its QString copy holds the same text.
        ASSERT_TRUE(QByteArrayView(bytes).isValidUtf8());
        const TBookmarks fromBytes = readBookmarks(bytes, false);
        // FF FE is the UTF-16LE byte order mark. The raw 16-bit units of the text follow it,
        // size*2 bytes in all.
        QByteArray utf16 = "\xFF\xFE";
        utf16.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        for (const TBookmarks &other :
             {readBookmarks(utf16, false), readBookmarksText(text), readBookmarks(bytes, true)}) {
            EXPECT_EQ(links(other), links(fromBytes)) << bytes.left(80).toStdString();
            EXPECT_EQ(other.title, fromBytes.title);
        }
    }
}

// A written tree must read back with the same links. The newline in the description comes back as
// a blank, the root link has an empty folder path, and both dates read as 0.
TEST(Bookmarks, WrittenFileReadsBack) {
    TBookmarkFolder root;
    root.links.push_back({"A & <b> \"c\"", "http://a/?x=1&y=2", "desc\nmais"});
    TBookmarkFolder sub;
    sub.name = QStringLiteral("Pasta <1>");
    sub.links.push_back({"B", "https://b", ""});
    root.folders.push_back(sub);
    const QByteArray bytes = writeBookmarks(root, QStringLiteral("Favoritos"));
    // The output starts with the Netscape bookmark header, carries the given title, and declares
    // UTF-8.
    EXPECT_TRUE(bytes.startsWith("<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"));
    EXPECT_TRUE(bytes.contains("<TITLE>Favoritos</TITLE>"));
    EXPECT_TRUE(bytes.contains("charset=UTF-8"));
    const TBookmarks back = readBookmarks(bytes, false);
    EXPECT_EQ(links(back), (QStringList{"|A & <b> \"c\"|http://a/?x=1&y=2|desc mais|0",
                                        "Pasta <1>|B|https://b||0"}));
}

} // namespace
