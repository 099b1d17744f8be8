/*
 * Tests wildcard matching at four levels. pieceMatch works on raw pieces, and maskPartTexts splits
 * a mask into typed tokens. TMatchName matches a name or path against a mask and reports result
 * flags and file status. TMaskMatcher is a prepared mask that must answer as TMatchName does on
 * bare names, through both its QString and byte entry points. The tables record the rules: "*" is
 * any run, "?" is also a run but needs a piece beside it, and names compare case-blind unless told
 * otherwise.
 */
#include "core/mask_match.h"

#include "support/test_env.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

struct TPieceCase {
    const char *text;
    const char *mask;
    bool match;
};

// The first piece anchors the start and the last the end unless a "*" stands there. Empty text or
// an empty mask never matches.
const TPieceCase kPieceCases[] = {
    {"SONG.MP3", "*.MP3", true},
    {"SONG.MP3X", "*.MP3", false}, // must end with the last piece
    {"ACBC", "A*B*C", true},       // pieces in any order
    {"ABC", "A*B*C", true},
    {"CBA", "A*B*C", false}, // must start with the first piece
    {"AXC", "A*B*C", false}, // every piece must occur
    {"ABXC", "AB*C", true},
    {"BXC", "AB*C", false},
    {"AXYC", "A?C", true}, // "?" is any run, not one character
    {"AC", "A?C", true},
    {"AXC", "A??C", true},
    {"XAYB", "*A?B*", true},
    {"XBYA", "*A?B*", false}, // the piece after "?" must come after the one before
    {"ABC", "A?", true},
    {"XB", "*?B", true}, // no piece before: the next piece must occur
    {"XA", "*?B", false},
    {"X", "?", false}, // no neighbouring piece at all
    {"X", "*?", false},
    {"ANYTHING", "*", true},
    {"README", "*.*", false}, // the piece "." is required by the piece match itself
    {"", "*", false},
    {"X", "", false},
};

TEST(PieceMatch, Table) {
    for (const TPieceCase &c : kPieceCases)
        EXPECT_EQ(pieceMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.mask)), c.match)
            << c.text << " ~ " << c.mask;
}

// Each token reads text;kind;first;last with 1-based positions. Letters group into one "char"
// token, each "*" is its own "all" token, and consecutive "?" join into one "interr" token.
TEST(MaskParts, TokensCarryKindAndOneBasedPositions) {
    EXPECT_EQ(maskPartTexts(u"a*bb??c"), (QStringList{"a;char;1;1", "*;all;2;2", "bb;char;3;4",
                                                      "??;interr;5;6", "c;char;7;7"}));
    EXPECT_EQ(maskPartTexts(u"**"), (QStringList{"*;all;1;1", "*;all;2;2"}));
    EXPECT_TRUE(maskPartTexts(u"").isEmpty());
}

struct TNameCase {
    const char *name;
    const char *mask;
    TMatchResultSet result;
};

// mrHasInvalidchar is added beside the match result when the name holds characters such as "?",
// ":", "|" or curly quotes. An empty mask gives mrNoMask with mrNoMatch, and the mask is trimmed
// (" *.* "). Here "*.*" matches a name with no dot, unlike pieceMatch.
const TNameCase kNameCases[] = {
    {"song.mp3", "*.mp3", {mrMatch}},
    {"SONG.MP3", "*.mp3", {mrMatch}},
    {"song.mp3x", "*.mp3", {mrNoMatch}},
    {"música.Mp3", "*.mP3", {mrMatch}},
    {"acbc", "a*b*c", {mrMatch}},
    {"README", "*.*", {mrMatch}},
    {"a.b.c", "*.*", {mrMatch}},
    {"a.b.c", " *.* ", {mrMatch}},
    {"Song.MP3", "song.mp3", {mrMatch}}, // no wildcard: the whole name, case-blind
    {"song.mp3", "song.mp", {mrNoMatch}},
    {"a?b.mp3", "*.mp3", {mrHasInvalidchar, mrMatch}},
    {"a:b", "*.*", {mrHasInvalidchar, mrNoMatch}},
    {"a|b.txt", "*.*", {mrHasInvalidchar, mrMatch}},
    {"cit\u201Cacao\u201D.txt", "*.doc", {mrHasInvalidchar, mrNoMatch}},
    {"", "*.*", {mrNoMatch}},
    {"x.mp3", "", {mrNoMask, mrNoMatch}},
};

// compare, fileResult and match must all agree on each row.
TEST(MatchName, BareNames) {
    for (const TNameCase &c : kNameCases) {
        TMatchName m(QString::fromUtf8(c.name), QString::fromUtf8(c.mask));
        EXPECT_TRUE(m.compare() == c.result) << c.name << " ~ " << c.mask;
        EXPECT_TRUE(m.fileResult() == c.result);
        EXPECT_EQ(m.match(), c.result.contains(mrMatch));
        EXPECT_EQ(m.fileRes(), frNoIsFile) << "a bare name is never looked up";
    }
}

// Switching back to case-blind makes compare match again, and mask() then returns the mask in
// upper case.
TEST(MatchName, CaseSensitiveKeepsLetterCase) {
    TMatchName m(QStringLiteral("SONG.MP3"), QStringLiteral("*.mp3"));
    m.caseSensitive(true);
    EXPECT_TRUE(m.compare().contains(mrNoMatch));
    m.caseSensitive(false);
    EXPECT_TRUE(m.compare().contains(mrMatch));
    EXPECT_EQ(m.mask(), QStringLiteral("*.MP3"));
}

// A backslash path is split into folder, base name and extension with its dot, and is reported as
// a file that does not exist. With a root folder and setIgnorePathDelimiter(true), the name
// resolves under that folder: a real file gives frIsFileAndExist and a subfolder gives frIsFolder.
TEST(MatchName, AnalysesPathsWithEitherSeparator) {
    TMatchName win(QStringLiteral("C:\\Musicas\\song.mp3"), QStringLiteral("*.mp3"));
    win.compare();
    EXPECT_TRUE(win.hasPath());
    EXPECT_EQ(win.path(), QStringLiteral("C:\\Musicas"));
    EXPECT_EQ(win.fileName(), QStringLiteral("song"));
    EXPECT_EQ(win.fileExt(), QStringLiteral(".mp3"));
    EXPECT_EQ(win.fileRes(), frIsFileButDontExist);
    EXPECT_FALSE(win.isValid()); // "\" and ":" count as invalid unless ignored

    const QString dir = norva::test::newTestDir(QStringLiteral("matchname"));
    QFile file(dir + QStringLiteral("/song.mp3"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QDir(dir).mkdir(QStringLiteral("pasta")));

    TMatchName rooted(QStringLiteral("song.mp3"), QStringLiteral("song.mp3"), dir);
    rooted.setIgnorePathDelimiter(true);
    EXPECT_TRUE(rooted.compare() == TMatchResultSet{mrMatch});
    EXPECT_EQ(rooted.fileRes(), frIsFileAndExist);
    EXPECT_TRUE(rooted.isFile());
    EXPECT_EQ(rooted.path(), dir);

    TMatchName folder(QStringLiteral("pasta"), QStringLiteral("pas*"), dir);
    folder.setIgnorePathDelimiter(true);
    EXPECT_TRUE(folder.compare() == TMatchResultSet{mrMatch});
    EXPECT_EQ(folder.fileRes(), frIsFolder);
}

// The prepared mask must answer exactly as TMatchName does on bare names.
TEST(MaskMatcher, AgreesWithMatchNameOnBareNames) {
    const char *names[] = {
        "song.mp3",  "SONG.MP3", "song.mp3x", "x.tar.gz", "README",        ".mp3",
        "a:b",       "a:b.mp3",  "a?b.wav",   "acbc",     "abc",           "música.MP3",
        "ÉPICO.mp3", "mp3",      "x.",        "a*b",      "cit\u201C.txt", "nome com espaço.Wav",
        "fão.dat",   "f.o.dat",  "FxO.DAT",   "o?f.dat"};
    const char *masks[] = {"*.mp3", "*.MP3",    "*.*",  " *.* ",  "*",   "a*b*c", "*.tar.gz",
                           "*.",    "song.mp3", "?",    "*?b",    "a?",  "*.wav", "*.É",
                           "s*.m*", "f?o*.dat", "*ão*", "F*.DAT", "?f*", "*.?",   "o?"};
    // Each mask is tried on every name, and both matches and matchesBytes are compared with a
    // fresh TMatchName result. The names include non-ASCII text, invalid characters and names
    // without a dot.
    for (const char *m : masks) {
        const TMaskMatcher matcher(QString::fromUtf8(m));
        for (const char *n : names) {
            const QString name = QString::fromUtf8(n);
            const bool expected =
                TMatchName(name, QString::fromUtf8(m)).compare().contains(mrMatch);
            EXPECT_EQ(matcher.matches(name), expected) << n << " ~ " << m;
            EXPECT_EQ(matcher.matchesBytes(n, std::strlen(n)), expected) << n << " ~ " << m;
        }
        // Past the fast path's stack buffer.
        const std::string longName = std::string(300, 'f') + ".dat";
        EXPECT_EQ(matcher.matchesBytes(longName.data(), longName.size()),
                  matcher.matches(QString::fromStdString(longName)))
            << m;
    }
}

// extKey is filled only for a "*" followed by a dot and a tail with no dot or wildcard, folded to
// upper case. foldedExtKey takes a byte name's text from its last dot in the same fold, or gives
// empty without a dot.
TEST(MaskMatcher, ExtensionKeyOnlyForPlainExtensionMasks) {
    EXPECT_EQ(TMaskMatcher(QStringLiteral("*.mp3")).extKey(), ".MP3");
    EXPECT_EQ(TMaskMatcher(QStringLiteral("*.")).extKey(), ".");
    EXPECT_EQ(TMaskMatcher(QStringLiteral("*.tar.gz")).extKey(), "");
    EXPECT_EQ(TMaskMatcher(QStringLiteral("a*.mp3")).extKey(), "");
    EXPECT_EQ(TMaskMatcher(QStringLiteral("*.*")).extKey(), "");
    EXPECT_EQ(TMaskMatcher(QStringLiteral("*.m?3")).extKey(), "");

    std::string key;
    foldedExtKey("a.b.Mp3", 7, key);
    EXPECT_EQ(key, ".MP3");
    foldedExtKey("semponto", 8, key);
    EXPECT_EQ(key, "");
}

} // namespace
