/*
 * Writer tests: a golden file rebuilt in code must match byte for byte and survive a re-save
 * unchanged. Others fix the exact layout of fresh documents, list keys and every type word, and
 * check that deleted keys, headers and sections are left out while lookups still find them. They
 * also cover section and header sort orders, failed saves that keep both the document and the old
 * file, the dated backup beside the file, and a save that keeps the encoding read unless a
 * character would be lost.
 */
#include "settings_test_util.h"

#include "support/test_env.h"
#include "support/test_files.h"

#include <QDate>
#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace norva::test;

namespace {

// Writes in code the same seven keys, in the same order, that the golden file holds.
TEST(SettingsWriter, MainSettingsExampleIsByteExact) {
    const QString dir = newTestDir(QStringLiteral("golden"));
    TIniManager doc(dir, QStringLiteral("AppPrinc"), QStringLiteral(".iniEx"));
    const QString h = QStringLiteral("Settings");
    doc.writeKey("ProgSet", "Ativo", true, ktBool, h);
    doc.writeKey("ProgSet", "SempreVisivel", false, ktBool, h);
    doc.writeKey("ProgSet", "IntervalAuto", false, ktBool, h);
    doc.writeKey("ProgSet", "Intervalo", 25, ktInt, h);
    doc.writeKey("ProgSet", "AskToKill", true, ktBool, h);
    doc.writeKey("ProgSet", "AskToKillG", true, ktBool, h);
    doc.writeKey("ProgSet", "TimeToKillG", 5, ktInt, h);
    // toNone for sections and headers keeps insertion order, which the golden file follows.
    ASSERT_TRUE(doc.save(QStringLiteral("Settings principal"), toNone, toNone));

    const QByteArray golden = readFile(testDataDir() + "/AppPrinc.iniEx");
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(readFile(dir + "/AppPrinc.iniEx"), golden);

    // Reading the golden file and saving it again changes nothing.
    const QString copyDir = newTestDir(QStringLiteral("golden-copy"));
    ASSERT_TRUE(writeFile(copyDir + "/AppPrinc.iniEx", golden));
    TIniManager reread(copyDir, QStringLiteral("AppPrinc"), QStringLiteral(".iniEx"));
    EXPECT_EQ(reread.desc(), QStringLiteral("Settings principal"));
    // The saved bytes still equal the golden file although another description is passed, so here
    // the description read from the file is what stays in it.
    ASSERT_TRUE(reread.save(QStringLiteral("outra descrição")));
    EXPECT_EQ(readFile(copyDir + "/AppPrinc.iniEx"), golden);
}

TEST(SettingsWriter, FreshDocumentWritesThreeLines) {
    // An empty folder and file list mean nothing is read; an empty document renders a blank line,
    // the Manager opening and its closing.
    TIniManager doc(QString(), QStringList(), QStringLiteral("Vazio"), QStringLiteral(".iniEx"));
    EXPECT_EQ(render(doc, QStringLiteral("Nada")),
              crLf({"", "<Manager Norva Tools Desc=\"Nada\">", "</Manager>"}));
}

// The expected text shows the rules: list items and string values are trimmed, items stand
// unindented while values get six spaces, floats use a comma, and ktUnknow is written as
// "Desconhecido" with an empty value line.
TEST(SettingsWriter, SectionLevelListAndEveryTypeWord) {
    TIniManager doc(QString(), QStringList(), QStringLiteral("x"), QStringLiteral(".iniEx"));
    doc.writeMult("Mensagens enviadas", "Arqs", {"  first item text ", "second item text", ""},
                  kNoneName);
    doc.writeKey("S", "f", 1234567.25, ktFloat, kNoneName);
    doc.writeKey("S", "s", "  abc  ", ktString, kNoneName);
    doc.writeKey("S", "u", 7, ktUnknow, kNoneName);
    EXPECT_EQ(render(doc, "d"), crLf({"",
                                      "<Manager Norva Tools Desc=\"d\">",
                                      "<Section Nome=\"Mensagens enviadas\">",
                                      "    <Key Nome=\"Arqs\" Tipo=\"Mult\">",
                                      "first item text",
                                      "second item text",
                                      "",
                                      "    </key>",
                                      "</Section>",
                                      "<Section Nome=\"S\">",
                                      "    <Key Nome=\"f\" Tipo=\"Float\">",
                                      "      1234567,25",
                                      "    </key>",
                                      "    <Key Nome=\"s\" Tipo=\"String\">",
                                      "      abc",
                                      "    </key>",
                                      "    <Key Nome=\"u\" Tipo=\"Desconhecido\">",
                                      "      ",
                                      "    </key>",
                                      "</Section>",
                                      "</Manager>"}));
}

// Deletions pass true and use other letter cases than the names were written with; the deleted
// key, header and section vanish from the output, and the section's own key is written before
// header H.
TEST(SettingsWriter, DeletedItemsAreLeftOutAndSectionKeysPrecedeHeaders) {
    TIniManager doc(QString(), QStringList(), QStringLiteral("x"), QStringLiteral(".iniEx"));
    doc.writeKey("S", "inHeader", 1, ktInt, "H");
    doc.writeKey("S", "gone", 2, ktInt, "H");
    doc.writeKey("S", "top", 3, ktInt, kNoneName);
    doc.writeKey("S", "hidden", 4, ktInt, "H2");
    doc.writeKey("T", "k", 5, ktInt, kNoneName);
    ASSERT_TRUE(doc.getSection(u"s"));
    doc.section()->delKey(u"GONE", true, u"h");
    doc.section()->delHeader(u"h2", true);
    doc.delSection(u"t");
    EXPECT_EQ(render(doc, "d"),
              crLf({"", "<Manager Norva Tools Desc=\"d\">", "<Section Nome=\"S\">",
                    "    <Key Nome=\"top\" Tipo=\"Integer\">", "      3", "    </key>",
                    "  <Header Nome=\"H\">", "    <Key Nome=\"inHeader\" Tipo=\"Integer\">",
                    "      1", "    </key>", "  </Header>", "</Section>", "</Manager>"}));
    // Deleted keys are still found by lookups.
    EXPECT_EQ(doc.readKey(u"S", u"gone", u"H", "0", ktInt).asInt(), 2);
}

// Every section gets header "b" before "A", so the unsorted order differs from both sorted ones.
TEST(SettingsWriter, SortedSectionAndHeaderOrders) {
    TIniManager doc(QString(), QStringList(), QStringLiteral("x"), QStringLiteral(".iniEx"));
    for (const char *s : {"beta", "Alfa", "gama"}) {
        doc.writeKey(s, "k", 1, ktInt, "b");
        doc.writeKey(s, "k", 1, ktInt, "A");
    }
    // Collects section and header names, in output order, from body lines holding Nome= but no
    // <Key, taking the text between the first two quotes.
    auto names = [&](TTagOrd sec, TTagOrd head) {
        doc.getBody("d", sec, head);
        QStringList out;
        for (const QString &line : doc.body())
            if (line.contains("Nome=") && !line.contains("<Key"))
                out << line.trimmed().section('"', 1, 1);
        return out.join(',');
    };
    EXPECT_EQ(names(toNone, toNone), "beta,b,A,Alfa,b,A,gama,b,A");
    EXPECT_EQ(names(toAsc, toAsc), "Alfa,A,b,beta,A,b,gama,A,b");
    EXPECT_EQ(names(toDesc, toNone), "gama,b,A,beta,b,A,Alfa,b,A");
    // getBody keeps the section order it was last given.
    EXPECT_EQ(doc.sectionOrd(), toDesc);
}

// The folder does not exist, so save fails, yet the key written before stays readable in memory.
TEST(SettingsWriter, SaveToMissingFolderFailsAndKeepsTheDocument) {
    const QString dir = newTestDir(QStringLiteral("save")) + "/missing";
    TIniManager doc(dir, QStringLiteral("a"), QStringLiteral(".iniEx"));
    doc.writeKey("S", "k", 1, ktInt, kNoneName);
    EXPECT_FALSE(doc.save("d"));
    EXPECT_EQ(doc.readKey(u"S", u"k", kNoneName, "0", ktInt).asInt(), 1);
}

TEST(SettingsWriter, FailedSaveLeavesTheOldFileIntact) {
    const QString dir = newTestDir(QStringLiteral("atomic"));
    TIniManager doc(dir, QStringLiteral("a"), QStringLiteral(".iniEx"));
    doc.writeKey("S", "k", 1, ktInt, kNoneName);
    ASSERT_TRUE(doc.save("d"));
    const QByteArray before = readFile(dir + "/a.iniEx");
    // A disk that fills up mid-write: the file size limit makes the write fail even for root.
    doc.writeKey("S", "big", QString(20000, u'x'), ktString, kNoneName);
    // Ignoring SIGXFSZ makes a write past the size limit return an error instead of ending the
    // process.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // 4096 bytes holds the earlier small file but not the 20000-character value.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = doc.save("d");
    // The old limit is restored before any assertion, so later tests can write freely.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_EQ(readFile(dir + "/a.iniEx"), before);
    // A failed save must neither replace the old file nor leave a temporary file behind.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"a.iniEx"})) << "no temporary left";
    EXPECT_TRUE(doc.readKey(u"S", u"big", kNoneName, "", ktString).asString().size() == 20000);
}

// The backup goes to a .iniBKP file whose first line is today's short date in the current locale,
// followed by the body; the .iniEx file itself is not created.
TEST(SettingsWriter, BackupIsDatedCopyBesideTheFile) {
    const QString dir = newTestDir(QStringLiteral("backup"));
    TIniManager doc(dir, QStringLiteral("AppPrinc"), QStringLiteral(".iniEx"));
    doc.writeKey("S", "k", 1, ktInt, kNoneName);
    ASSERT_TRUE(doc.backup("d"));
    const QString text = QString::fromUtf8(readFile(dir + "/AppPrinc.iniBKP"));
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    EXPECT_EQ(text, date + "\r\n" + render(doc, "d"));
    EXPECT_FALSE(QFile::exists(dir + "/AppPrinc.iniEx"));
}

// Each file is read, saved and compared byte for byte, so the encoding detected on reading, BOM
// included, is the one written back; plain UTF-8 without a BOM is a case of its own.
TEST(SettingsWriter, KeepsTheEncodingOfTheFileRead) {
    const QString dir = newTestDir(QStringLiteral("enc"));
    const QString text = crLf({"", "<Manager Norva Tools Desc=\"d\">", "<Section Nome=\"Ação\">",
                               "    <Key Nome=\"Café\" Tipo=\"String\">", "      pão", "    </key>",
                               "</Section>", "</Manager>"});
    struct Case {
        const char *name;
        TTextEncoding encoding;
        QByteArray bytes;
    };
    TTextEncoding e1252 = TTextEncoding::Windows1252, e16 = TTextEncoding::Utf16BE,
                  e8 = TTextEncoding::Utf8Bom;
    const Case cases[] = {{"ansi", TTextEncoding::Windows1252, encodeText(text, e1252)},
                          {"utf16be", TTextEncoding::Utf16BE, encodeText(text, e16)},
                          {"utf8bom", TTextEncoding::Utf8Bom, encodeText(text, e8)},
                          {"utf8", TTextEncoding::Utf8, text.toUtf8()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(dir + "/" + c.name + ".iniEx", c.bytes));
        TIniManager doc(dir, c.name, ".iniEx");
        EXPECT_EQ(doc.encoding(), c.encoding);
        EXPECT_EQ(doc.readKey(u"ação", u"café", kNoneName, "", ktString).asString(), "pão");
        ASSERT_TRUE(doc.save("d"));
        EXPECT_EQ(readFile(dir + "/" + c.name + ".iniEx"), c.bytes);
    }
    // A character the ANSI page lacks would be lost: such a file moves to UTF-8.
    TIniManager ansi(dir, "ansi", ".iniEx");
    ansi.writeKey("Ação", "Café", QStringLiteral("猫"), ktString, kNoneName);
    ASSERT_TRUE(ansi.save("d"));
    TIniManager again(dir, "ansi", ".iniEx");
    EXPECT_EQ(again.readKey(u"Ação", u"Café", kNoneName, "", ktString).asString(), "猫");
}

} // namespace
