/*
 * Checks text helpers: shortening in the middle, repeated replacing, upper-casing Latin letters,
 * attribute lookup, line search, e-mail checks, GUID text and multiples.
 */
#include "core/util_text.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

TEST(UtilText, ShortenMiddle) {
    QString hundred;
    for (int i = 0; i < 100; ++i)
        hundred += QChar('a' + i % 26);
    // With a limit of 55, the "... ..." mark takes 7 characters, leaving 23 from the start and 25
    // from the end. Text no longer than the limit is returned as is.
    const QString shortened = shortenMiddle(hundred, 55);
    EXPECT_EQ(shortened, hundred.left(23) + "... ..." + hundred.right(25));
    EXPECT_EQ(shortened.size(), 55);

    EXPECT_EQ(shortenMiddle("curto", 55), "curto");
    EXPECT_EQ(shortenMiddle(hundred, 100), hundred);
    EXPECT_EQ(shortenMiddle("0123456789", 9), "... ...89");
    EXPECT_EQ(shortenMiddle("0123456789", 12 - 1), "0123456789");
    EXPECT_EQ(shortenMiddle("0123456789abcdef", 12), "01... ...cdef");
    EXPECT_EQ(shortenMiddle("0123456789", 2), "... ...") << "a tiny limit keeps only the marks";
}

TEST(UtilText, ReplaceAll) {
    // The pattern comes first and the text last.
    EXPECT_EQ(replaceAll("  ", " ", "a     b"), "a b") << "repeated until none is left";
    EXPECT_EQ(replaceAll("x", "", "axbxc"), "abc");
    EXPECT_EQ(replaceAll("a", "aa", "banana"), "baanaanaa") << "one pass when it would never end";
    EXPECT_EQ(replaceAll("", "z", "abc"), "abc");
}

TEST(UtilText, UpperCaseLatin) {
    // ÿ and ý are left in lower case.
    EXPECT_EQ(upperCaseLatin("ação é útil, ÿ ý"), "AÇÃO É ÚTIL, ÿ ý");
    EXPECT_EQ(upperCaseLatin("ABC 123 ["), "ABC 123 [");
}

// The attribute name is matched ignoring case and as a whole word, so XNome is skipped. A missing
// name gives "None", an unclosed quote runs to the end of the line, and nothing after = gives "".
TEST(UtilText, AttrValue) {
    struct Case {
        QString line, name, value;
    } cases[] = {
        {"  <Key Nome=\"Intervalo\" Tipo=\"Integer\">", "Nome", "Intervalo"},
        {"<Key Nome=\"Intervalo\" Tipo=\"Integer\">", "tipo", "Integer"},
        {"<Key Nome=\"Intervalo\">", "Desc", "None"},
        {"<Key Nome=\"sem fim", "Nome", "sem fim"},
        {"<Key Nome=", "Nome", ""},
        {"<Key XNome=\"a\" Nome=\"b\">", "Nome", "b"},
        {"Nome=\"início\"", "NOME", "início"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(attrValue(c.line, c.name), c.value) << c.line.toStdString();
}

// Matches any line that contains the text, so "alfa" also finds "alfabeto". The start line is
// included, a negative forward start reads from 0, and a start past the end gives -1 in either
// direction.
TEST(UtilText, FindLineContaining) {
    const QStringList lines = {"alfa", "beta", "gama", "alfabeto"};
    struct Case {
        QString text;
        int start;
        bool forward;
        int index;
    } cases[] = {
        {"alfa", 0, true, 0},  {"alfa", 1, true, 3},    {"alfa", -5, true, 0},
        {"alfa", 2, false, 0}, {"alfa", 99, false, -1}, {"beto", 10, true, -1},
        {"gama", 3, false, 2}, {"zeta", 0, true, -1},   {"alfa", 4, true, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(findLineContaining(lines, c.text, c.start, c.forward), c.index)
            << c.text.toStdString() << " from " << c.start << (c.forward ? " fwd" : " back");
    EXPECT_EQ(findLineContaining({}, "a", 0, true), -1);
    EXPECT_EQ(findLineContaining({}, "a", 0, false), -1);
}

// Needs one @ with a name before it, no spaces, and a domain of at least 5 characters whose "." is
// not among its last two. Letters outside ASCII pass.
TEST(UtilText, Email) {
    struct Case {
        QString text;
        bool valid;
    } cases[] = {
        {"joao@exemplo.com", true},
        {"j.silva_2-x@mail.com.br", true},
        {"ab.cd@ab.cd", true},
        {"@exemplo.com", false},
        {"joao", false},
        {"joao@a.bc", false},   // domain under 5 characters
        {"joao@abcd.e", false}, // first "." among the last two characters
        {"joao@abcde", false},  // no "."
        {"jo ao@exemplo.com", false},
        {"joao@exem@plo.com", false},
        {"joão@exemplo.com", true},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isValidEmail(c.text), c.valid) << c.text.toStdString();
    EXPECT_TRUE(isValidNameChars("a-b_c.9"));
    EXPECT_FALSE(isValidNameChars("a/b"));
}

// The text is braced upper-case hex in 8-4-4-4-12 groups, and each call gives a new one.
TEST(UtilText, NewGuidText) {
    const QString a = newGuidText();
    EXPECT_TRUE(
        QRegularExpression("^\\{[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\}$").match(a).hasMatch())
        << a.toStdString();
    EXPECT_NE(a, newGuidText());
}

TEST(UtilText, IsMultiple) {
    EXPECT_TRUE(isMultiple(10, 5));
    EXPECT_TRUE(isMultiple(0, 3));
    EXPECT_FALSE(isMultiple(10, 4));
    EXPECT_TRUE(isMultiple(7.5, 2.5));
    // A zero divisor gives false, and fractional values such as 7.5 and 2.5 work.
    EXPECT_FALSE(isMultiple(10, 0));
}

} // namespace
