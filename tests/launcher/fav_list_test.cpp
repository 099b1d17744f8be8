// ".fav" link lists and "DefBrowser.list": what is read from each kind of line, what is written,
// and that a list read back is the list written.

#include "launcher/fav_list.h"

#include "qt_print.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

// Lets gtest print a TFavListLink as "name|url" in failure messages, so a mismatched list shows
// readable entries instead of raw bytes.
void PrintTo(const TFavListLink &l, std::ostream *os) {
    *os << l.name.toStdString() << '|' << l.url.toStdString();
}

namespace {

using norva::test::newTestDir;
using norva::test::readFile;
using norva::test::writeFile;

TEST(FavList, ReadsLines) {
    // Each row holds raw file bytes, the links they must give and the count reported as skipped.
    // The rows show the rules: spaces around both parts are trimmed, the last "|" splits so a name
    // may hold " | ", an empty name takes the URL, a line with no bar or a blank URL is skipped
    // while a blank line is not counted (2 in the fifth row), non-UTF-8 bytes decode one character
    // per byte, a leading UTF-8 byte-order mark is dropped and a lone "\r" ends a line.
    const struct {
        QByteArray bytes;
        QList<TFavListLink> links;
        int skipped;
    } cases[] = {
        {"Exemplo|http://exemplo.com\r\n", {{"Exemplo", "http://exemplo.com"}}, 0},
        {"  Nome  |  http://a  \n", {{"Nome", "http://a"}}, 0},
        {"Título | com barra|http://a", {{"Título | com barra", "http://a"}}, 0},
        {"|http://sem-nome", {{"http://sem-nome", "http://sem-nome"}}, 0},
        {"sem barra\r\nsem endereço|  \r\n\r\nok|x", {{"ok", "x"}}, 2},
        {"A\xE7\xE3o|http://a", {{"Ação", "http://a"}}, 0},
        {"\xEF\xBB\xBF"
         "A|b\rC|d",
         {{"A", "b"}, {"C", "d"}},
         0},
    };
    for (const auto &c : cases) {
        const TFavList list = parseFavList(c.bytes);
        // The input bytes are streamed with each failure to tell the rows apart.
        EXPECT_EQ(list.links, c.links) << c.bytes.toStdString();
        EXPECT_EQ(list.skipped, c.skipped) << c.bytes.toStdString();
    }
}

TEST(FavList, WritesWhatReadsBack) {
    const QList<TFavListLink> links{{"Ação | Reação", "http://a/?x=1|2"},
                                    {"duas\nlinhas", "https://b"}};
    // Output is UTF-8 with CRLF line ends. A "|" inside the URL becomes "%7C" so the last bar
    // still splits the line, and a newline in a name becomes a space.
    EXPECT_EQ(renderFavList(links),
              QByteArray("A\xC3\xA7\xC3\xA3o | Rea\xC3\xA7\xC3\xA3o|http://a/?x=1%7C2\r\n"
                         "duas linhas|https://b\r\n"));
    const QString file = newTestDir(QStringLiteral("fav")) + "/lista.fav";
    ASSERT_TRUE(writeFavList(file, links));
    const auto back = readFavList(file);
    ASSERT_TRUE(back);
    // The list read back holds the written form, with "%7C" and the joined name, not the strings
    // first passed in.
    EXPECT_EQ(back->links, (QList<TFavListLink>{{"Ação | Reação", "http://a/?x=1%7C2"},
                                                {"duas linhas", "https://b"}}));
    // A file that does not exist reads as a false result.
    EXPECT_FALSE(readFavList(file + ".nada"));

    // A first name starting with U+FEFF is not taken for the file's byte-order mark.
    const QList<TFavListLink> marked{{QString(QChar(0xFEFF)) + "x", "https://c"}};
    EXPECT_EQ(parseFavList(renderFavList(marked)).links, marked);
}

TEST(FavList, DefaultBrowser) {
    const QString dir = newTestDir(QStringLiteral("browser"));
    const QString file = defBrowserListPath(dir);
    EXPECT_EQ(file, dir + "/DefBrowser.list");
    // The list file does not exist yet, so reading it gives an empty string.
    EXPECT_EQ(readDefBrowser(file), QString());
    ASSERT_TRUE(writeDefBrowser(file, QStringLiteral("/usr/bin/firefox")));
    // The browser path is written as one CRLF-terminated line.
    EXPECT_EQ(readFile(file), QByteArray("/usr/bin/firefox\r\n"));
    EXPECT_EQ(readDefBrowser(file), "/usr/bin/firefox");
    ASSERT_TRUE(writeFile(file, "  C:\\Program Files\\Browser\\b.exe  \r\nsegunda\r\n"));
    // Only the first line is taken, with spaces around it trimmed.
    EXPECT_EQ(readDefBrowser(file), "C:\\Program Files\\Browser\\b.exe");
}

} // namespace
