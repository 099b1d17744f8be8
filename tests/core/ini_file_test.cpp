/*
 * Tests TIniFile end to end. Each test builds a file or byte buffer, loads it with the path
 * constructor or fromBytes, edits it with the write, delete and erase calls, then saves with
 * updateFile or toBytes and compares exact bytes. The tests pin down several rules. Text the
 * parser does not understand stays in place, and only ASCII letter case is folded in names. Names
 * that could not parse back are refused, and values are kept verbatim between trimmed ends.
 * Unparsable typed reads give the default, the file's encoding survives a save, and a failed or
 * refused save leaves the old file as it was.
 */
#include "core/ini_file.h"

#include "support/test_env.h"
#include "support/test_files.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

// A missing file must not pass for an empty one.
QByteArray readAll(const QString &file) {
    return norva::test::readFile(file, QByteArray("<unreadable>"));
}

void writeAll(const QString &file, const QByteArray &bytes) {
    // ASSERT_TRUE inside a void helper only returns from the helper, so the calling test keeps
    // running after a failed write and reports later mismatches too.
    ASSERT_TRUE(norva::test::writeFile(file, bytes));
}

// A new key goes after the last line of its section but before the blank line that ends it. A new
// section is appended after one blank line. Comments, stray lines and the inner spacing of "
// Chave = valor  " survive untouched.
TEST(IniFileTest, EditKeepsCommentsUnknownLinesAndKeyOrder) {
    const QString file = norva::test::newTestDir(QStringLiteral("ini")) + "/Crash.ini";
    writeAll(file, "; gerado pelo programa\r\n"
                   "[Crash]\r\n"
                   "Marca=0\r\n"
                   "# nota\r\n"
                   "linha solta\r\n"
                   "Hora=10:00\r\n"
                   "\r\n"
                   "[Outra]\r\n"
                   "  Chave = valor  \r\n");
    TIniFile ini(file);
    ASSERT_TRUE(ini.readOk());
    // A true bool is stored as "1", as the expected "Marca=1" shows.
    EXPECT_TRUE(ini.writeBool("Crash", "Marca", true));
    EXPECT_TRUE(ini.writeString("Crash", "Novo", "x"));
    EXPECT_TRUE(ini.writeInteger("Terceira", "N", -3));
    ASSERT_TRUE(ini.updateFile());

    EXPECT_EQ(readAll(file), QByteArray("; gerado pelo programa\r\n"
                                        "[Crash]\r\n"
                                        "Marca=1\r\n"
                                        "# nota\r\n"
                                        "linha solta\r\n"
                                        "Hora=10:00\r\n"
                                        "Novo=x\r\n"
                                        "\r\n"
                                        "[Outra]\r\n"
                                        "  Chave = valor  \r\n"
                                        "\r\n"
                                        "[Terceira]\r\n"
                                        "N=-3\r\n"));
    // Lookups on reload ignore case ("crash" finds [Crash]), and readString drops the spaces
    // around "=" and at the line end.
    const TIniFile again(file);
    EXPECT_EQ(again.readSections(), (QStringList{"Crash", "Outra", "Terceira"}));
    EXPECT_EQ(again.readSection("crash"), (QStringList{"Marca", "Hora", "Novo"}));
    EXPECT_EQ(again.readString("Outra", "Chave", "?"), "valor");
}

// Only ASCII letters fold: "ALERTA" finds "Alerta", but "AÇÃO" misses "Ação" and "é" misses "É",
// because their accented letters differ only in case.
TEST(IniFileTest, NamesCompareIgnoringAsciiCaseOnly) {
    const TIniFile ini = TIniFile::fromBytes("[Alerta]\nDuracao=9400\n[Ação]\nÉ=1\n");
    struct Case {
        const char *section, *key;
        bool found;
    } cases[] = {
        {"Alerta", "Duracao", true}, {"ALERTA", "duracao", true}, {"alerta", "DURACAO", true},
        {"Ação", "É", true},         {"AÇÃO", "É", false},        {"Ação", "é", false},
        {"Alerta", "Nome", false},   {"Alert", "Duracao", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.valueExists(QString::fromUtf8(c.section), QString::fromUtf8(c.key)), c.found);
    }
}

// Quotes, "=", ";" and the two characters backslash-n inside a value are not interpreted, so the
// value reads back byte for byte.
TEST(IniFileTest, ValuesAreVerbatim) {
    const QString value = R"(http://x/?a=b&c="d e" ; não é comentário \n)";
    TIniFile ini = TIniFile::fromBytes("[Lan]\nUrl = \"aspas\" = sim \nVazio=\n");
    EXPECT_EQ(ini.readString("Lan", "Url", "?"), "\"aspas\" = sim");
    EXPECT_EQ(ini.readString("Lan", "Vazio", "?"), "");
    EXPECT_EQ(ini.readString("Lan", "Falta", "?"), "?");

    ASSERT_TRUE(ini.writeString("Lan", "Url", value));
    // A line break in a value would start a new line of the file.
    ASSERT_TRUE(ini.writeString("Lan", "Duas", "a\r\n[Injetada]\nb=c"));
    // Reparsing the serialized bytes shows whether the embedded "[Injetada]" became a header. Each
    // break in the value, CRLF or a lone LF, is turned into one space instead.
    const TIniFile reread = TIniFile::fromBytes(ini.toBytes());
    EXPECT_EQ(reread.readString("Lan", "Url", "?"), value);
    EXPECT_EQ(reread.readString("Lan", "Duas", "?"), "a [Injetada] b=c");
    EXPECT_FALSE(reread.sectionExists("Injetada"));
}

// Each rejected name would parse back differently: an empty name, "=" in a key, "]" in a section,
// a line break, a leading space, or a key starting with "[" or ";".
TEST(IniFileTest, NamesThatCannotBeStoredAreRefused) {
    TIniFile ini = TIniFile::fromBytes({});
    const std::pair<const char *, const char *> bad[] = {
        {"", "k"},     {"s", ""},   {"s", "a=b"}, {"s]", "k"},
        {"s", "k\nx"}, {"s", " k"}, {"s", "[k"},  {"s", ";k"},
    };
    for (const auto &[section, key] : bad) {
        SCOPED_TRACE(std::string(section) + "/" + key);
        EXPECT_FALSE(ini.writeString(section, key, "v"));
    }
    // Refused writes leave no trace, not even an empty section header.
    EXPECT_TRUE(ini.toBytes().isEmpty());
}

// Integers accept surrounding spaces and a 0x prefix (0x1F gives 31) but reject text, empty values
// and a number past int range. Floats accept both "," and "." as separator, and "nan" counts as
// unparsable.
TEST(IniFileTest, TypedReadsFallBackToTheDefault) {
    const TIniFile ini =
        TIniFile::fromBytes("[N]\n"
                            "i1=42\ni2= -7 \ni3=0x1F\ni4=abc\ni5=\ni6=99999999999\n"
                            "b1=1\nb2=0\nb3=2\nb4=true\nb5=FALSE\nb6=sim\n"
                            "f1=9400\nf2=1,5\nf3=2.25\nf4=x\nf5=nan\n");
    const std::pair<const char *, int> ints[] = {{"i1", 42}, {"i2", -7}, {"i3", 31},  {"i4", -1},
                                                 {"i5", -1}, {"i6", -1}, {"none", -1}};
    for (const auto &[key, expected] : ints)
        EXPECT_EQ(ini.readInteger("N", key, -1), expected) << key;

    const std::pair<const char *, bool> bools[] = {
        {"b1", true}, {"b2", false}, {"b3", true}, {"b4", true}, {"b5", false}};
    for (const auto &[key, expected] : bools) {
        // The default passed is the opposite of the expected value, so a silent fallback to the
        // default would fail the check. Any nonzero number is true, and "true"/"FALSE" are read
        // case-blind.
        EXPECT_EQ(ini.readBool("N", key, !expected), expected) << key;
    }
    // An unknown word such as "sim" yields whatever default the caller passes, as the two calls
    // show.
    EXPECT_TRUE(ini.readBool("N", "b6", true));
    EXPECT_FALSE(ini.readBool("N", "b6", false));

    const std::pair<const char *, double> floats[] = {
        {"f1", 9400.0}, {"f2", 1.5}, {"f3", 2.25}, {"f4", -1.0}, {"f5", -1.0}};
    for (const auto &[key, expected] : floats)
        EXPECT_DOUBLE_EQ(ini.readFloat("N", key, -1.0), expected) << key;
}

// The value 9400.5 is stored as "9400,5", and reading that text back gives 9400.5 again. An empty
// buffer gains the section header with CRLF ends.
TEST(IniFileTest, FloatsAreWrittenWithTheLocaleSeparator) {
    TIniFile ini = TIniFile::fromBytes({});
    ASSERT_TRUE(ini.writeFloat("Alerta", "Duracao", 9400.5));
    EXPECT_EQ(ini.toBytes(), QByteArray("[Alerta]\r\nDuracao=9400,5\r\n"));
    EXPECT_DOUBLE_EQ(TIniFile::fromBytes(ini.toBytes()).readFloat("Alerta", "Duracao", 0), 9400.5);
}

// Names differing only in ASCII case count as one. readSection lists "k" once, a read returns the
// first value, and deleteKey removes both "k" and "K". eraseSection("B") removes both "[b]" and
// "[B]", and the LF input is written back with CRLF.
TEST(IniFileTest, DeleteAndEraseCoverEverySpellingOfTheName) {
    TIniFile ini = TIniFile::fromBytes("[A]\nk=1\nK=2\nj=3\n[b]\nx=1\n[B]\ny=2\n");
    EXPECT_EQ(ini.readSection("a"), (QStringList{"k", "j"}));
    EXPECT_EQ(ini.readString("A", "K", "?"), "1"); // the first one wins
    ini.deleteKey("a", "K");
    EXPECT_FALSE(ini.valueExists("A", "k"));
    EXPECT_EQ(ini.readSection("A"), QStringList{"j"});

    EXPECT_EQ(ini.readSections(), (QStringList{"A", "b"}));
    ini.eraseSection("B");
    EXPECT_FALSE(ini.sectionExists("b"));
    EXPECT_EQ(ini.toBytes(), QByteArray("[A]\r\nj=3\r\n"));
}

// A missing file loads as a valid empty file. The first save creates it without a byte order mark
// and with CRLF ends.
TEST(IniFileTest, MissingFileIsEmptyAndSaveCreatesIt) {
    const QString file = norva::test::newTestDir(QStringLiteral("ini")) + "/Alertas.ini";
    TIniFile ini(file);
    EXPECT_TRUE(ini.readOk());
    EXPECT_TRUE(ini.readSections().isEmpty());
    EXPECT_EQ(ini.readString("Alerta", "Nome", "Digite seu nome aqui"), "Digite seu nome aqui");
    ASSERT_TRUE(ini.writeString("Alerta", "Nome", "Zé"));
    ASSERT_TRUE(ini.updateFile());
    EXPECT_EQ(readAll(file), QByteArray("[Alerta]\r\nNome=Z\xc3\xa9\r\n"));
}

// For each detected encoding (Windows-1252, UTF-8 with a byte order mark, UTF-16LE with a byte
// order mark), the added line is written in that same encoding, and any mark at the start is kept.
TEST(IniFileTest, SaveKeepsTheFilesEncoding) {
    const struct {
        const char *name;
        QByteArray bytes;
        QByteArray expected;
    } cases[] = {
        {"windows-1252", "[S]\r\nNome=Jo\xe3o\r\n", "[S]\r\nNome=Jo\xe3o\r\nN=\xe9\r\n"},
        {"utf-8 bom", "\xef\xbb\xbf[S]\r\nNome=Jo\xc3\xa3o\r\n",
         "\xef\xbb\xbf[S]\r\nNome=Jo\xc3\xa3o\r\nN=\xc3\xa9\r\n"},
        {"utf-16le", QByteArray("\xff\xfe[\0S\0]\0\r\0\n\0", 12),
         QByteArray("\xff\xfe[\0S\0]\0\r\0\n\0N\0=\0\xe9\0\r\0\n\0", 22)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = norva::test::newTestDir(QStringLiteral("enc")) + "/CheckLan.ini";
        writeAll(file, c.bytes);
        TIniFile ini(file);
        ASSERT_TRUE(ini.writeString("S", "N", "é"));
        ASSERT_TRUE(ini.updateFile());
        EXPECT_EQ(readAll(file), c.expected);
    }
}

// Makes writes beyond limit bytes fail (EFBIG), as a full disk would, even for root.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored before the limit drops; otherwise the first write past it would end the
    // test process instead of failing with EFBIG.
    explicit FileSizeLimit(rlim_t limitArg) {
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit changes and the hard limit is copied unchanged, so the destructor
        // can raise the soft limit back.
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limit = m_old;
        limit.rlim_cur = limitArg;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    // m_old keeps the limits found at construction, and m_oldHandler keeps the previous SIGXFSZ
    // disposition. The destructor restores both.
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

// The 64 KiB value makes the save far larger than the 4096-byte limit, so updateFile fails. The
// file must then still hold its old bytes, neither truncated nor partly rewritten. Once the limit
// is lifted, the same object saves normally.
TEST(IniFileTest, FailedSaveReturnsFalseAndLeavesTheOldFile) {
    const QString file = norva::test::newTestDir(QStringLiteral("ini")) + "/Crash.ini";
    const QByteArray old = "[Crash]\r\nMarca=1\r\n";
    writeAll(file, old);
    TIniFile ini(file);
    ASSERT_TRUE(ini.writeString("Crash", "Grande", QString(64 * 1024, QLatin1Char('x'))));
    {
        FileSizeLimit limit(4096);
        EXPECT_FALSE(ini.updateFile());
    }
    EXPECT_EQ(readAll(file), old);
    EXPECT_TRUE(ini.updateFile());
}

// Both a 40 MiB file and a directory fail to load. readOk is false, the object stays empty, and
// updateFile refuses to save even after an edit, so the big file keeps its full size.
TEST(IniFileTest, UnreadableOrOversizedFileIsNeverOverwritten) {
    const QString dir = norva::test::newTestDir(QStringLiteral("ini"));
    const QString big = dir + "/Big.ini";
    {
        QFile file(big);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(40 * 1024 * 1024)); // sparse: cheap to make
    }
    for (const QString &path : {big, dir}) {
        TIniFile ini(path);
        EXPECT_FALSE(ini.readOk());
        EXPECT_TRUE(ini.readSections().isEmpty());
        // The write's result is left unchecked; only the refusal to save matters here.
        ini.writeString("S", "k", "v");
        EXPECT_FALSE(ini.updateFile());
    }
    EXPECT_EQ(QFileInfo(big).size(), 40 * 1024 * 1024);
}

// Parsing any bytes and serializing them must reach a fixed point in one pass, with the same
// section list both times. The inputs cover empty data, bare or cut byte order marks, embedded
// NULs, malformed headers and huge runs of one character. The random block uses a fixed seed, so a
// failure repeats.
TEST(IniFileTest, AnyBytesParseAndReparseStably) {
    QByteArray random(64 * 1024, Qt::Uninitialized);
    QRandomGenerator rng(1234);
    for (char &c : random)
        c = char(rng.bounded(256));
    const QByteArray inputs[] = {
        {},
        "\xff\xfe",
        QByteArray("\xff\xfe[\0S", 5), // UTF-16 cut in the middle of a character
        "\xef\xbb\xbf",
        QByteArray("[a\0b]\nk\0=\0v\n", 13),
        "[sem fim\nk=v\n=sem chave\n[]\n=x\n]\n[[x]]\ny=1",
        QByteArray(1'000'000, '['),
        QByteArray(2'000'000, '=') + "\n[S]\nk=v",
        QByteArray(300'000, '\n'),
        random,
    };
    for (const QByteArray &input : inputs) {
        SCOPED_TRACE(input.size());
        const TIniFile ini = TIniFile::fromBytes(input);
        const QByteArray once = ini.toBytes();
        const TIniFile again = TIniFile::fromBytes(once);
        EXPECT_EQ(again.toBytes(), once);
        EXPECT_EQ(again.readSections(), ini.readSections());
    }
    // "[sem fim" lacks "]" and is no section, while "[]" gives a section with an empty name.
    // "[[x]]" gives "[x" because the name runs to the first "]". The key before any section is not
    // listed.
    const TIniFile odd = TIniFile::fromBytes("[sem fim\nk=v\n[]\n=x\n[[x]]\ny=1");
    EXPECT_EQ(odd.readSections(), (QStringList{"", "[x"}));
    EXPECT_EQ(odd.readString("[x", "y", "?"), "1");
}

} // namespace
