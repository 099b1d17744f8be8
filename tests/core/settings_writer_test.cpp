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

TEST(SettingsWriter, MainSettingsExampleIsByteExact) {
    const QString dir = NewTestDir(QStringLiteral("golden"));
    TIniManager doc(dir, QStringLiteral("AppPrinc"), QStringLiteral(".iniEx"));
    const QString h = QStringLiteral("Settings");
    doc.WriteKey("ProgSet", "Ativo", true, ktBool, h);
    doc.WriteKey("ProgSet", "SempreVisivel", false, ktBool, h);
    doc.WriteKey("ProgSet", "IntervalAuto", false, ktBool, h);
    doc.WriteKey("ProgSet", "Intervalo", 25, ktInt, h);
    doc.WriteKey("ProgSet", "AskToKill", true, ktBool, h);
    doc.WriteKey("ProgSet", "AskToKillG", true, ktBool, h);
    doc.WriteKey("ProgSet", "TimeToKillG", 5, ktInt, h);
    ASSERT_TRUE(doc.Save(QStringLiteral("Settings principal"), toNone, toNone));

    const QByteArray golden = ReadFile(TestDataDir() + "/AppPrinc.iniEx");
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(ReadFile(dir + "/AppPrinc.iniEx"), golden);

    // Reading the golden file and saving it again changes nothing.
    const QString copyDir = NewTestDir(QStringLiteral("golden-copy"));
    ASSERT_TRUE(WriteFile(copyDir + "/AppPrinc.iniEx", golden));
    TIniManager reread(copyDir, QStringLiteral("AppPrinc"), QStringLiteral(".iniEx"));
    EXPECT_EQ(reread.desc(), QStringLiteral("Settings principal"));
    ASSERT_TRUE(reread.Save(QStringLiteral("outra descrição")));
    EXPECT_EQ(ReadFile(copyDir + "/AppPrinc.iniEx"), golden);
}

TEST(SettingsWriter, FreshDocumentWritesThreeLines) {
    TIniManager doc(QString(), QStringList(), QStringLiteral("Vazio"), QStringLiteral(".iniEx"));
    EXPECT_EQ(Render(doc, QStringLiteral("Nada")),
              CrLf({"", "<Manager Norva Tools Desc=\"Nada\">", "</Manager>"}));
}

TEST(SettingsWriter, SectionLevelListAndEveryTypeWord) {
    TIniManager doc(QString(), QStringList(), QStringLiteral("x"), QStringLiteral(".iniEx"));
    doc.WriteMult("Mensagens enviadas", "Arqs", {"  first item text ", "second item text", ""},
                  kNoneName);
    doc.WriteKey("S", "f", 1234567.25, ktFloat, kNoneName);
    doc.WriteKey("S", "s", "  abc  ", ktString, kNoneName);
    doc.WriteKey("S", "u", 7, ktUnknow, kNoneName);
    EXPECT_EQ(Render(doc, "d"), CrLf({"",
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

TEST(SettingsWriter, DeletedItemsAreLeftOutAndSectionKeysPrecedeHeaders) {
    TIniManager doc(QString(), QStringList(), QStringLiteral("x"), QStringLiteral(".iniEx"));
    doc.WriteKey("S", "inHeader", 1, ktInt, "H");
    doc.WriteKey("S", "gone", 2, ktInt, "H");
    doc.WriteKey("S", "top", 3, ktInt, kNoneName);
    doc.WriteKey("S", "hidden", 4, ktInt, "H2");
    doc.WriteKey("T", "k", 5, ktInt, kNoneName);
    ASSERT_TRUE(doc.GetSection(u"s"));
    doc.section()->DelKey(u"GONE", true, u"h");
    doc.section()->DelHeader(u"h2", true);
    doc.DelSection(u"t");
    EXPECT_EQ(Render(doc, "d"), CrLf({"",
                                      "<Manager Norva Tools Desc=\"d\">",
                                      "<Section Nome=\"S\">",
                                      "    <Key Nome=\"top\" Tipo=\"Integer\">",
                                      "      3",
                                      "    </key>",
                                      "  <Header Nome=\"H\">",
                                      "    <Key Nome=\"inHeader\" Tipo=\"Integer\">",
                                      "      1",
                                      "    </key>",
                                      "  </Header>",
                                      "</Section>",
                                      "</Manager>"}));
    // Deleted keys are still found by lookups.
    EXPECT_EQ(doc.ReadKey(u"S", u"gone", u"H", "0", ktInt).AsInt(), 2);
}

TEST(SettingsWriter, SortedSectionAndHeaderOrders) {
    TIniManager doc(QString(), QStringList(), QStringLiteral("x"), QStringLiteral(".iniEx"));
    for (const char *s : {"beta", "Alfa", "gama"}) {
        doc.WriteKey(s, "k", 1, ktInt, "b");
        doc.WriteKey(s, "k", 1, ktInt, "A");
    }
    auto names = [&](TTagOrd sec, TTagOrd head) {
        doc.GetBody("d", sec, head);
        QStringList out;
        for (const QString &line : doc.body())
            if (line.contains("Nome=") && !line.contains("<Key"))
                out << line.trimmed().section('"', 1, 1);
        return out.join(',');
    };
    EXPECT_EQ(names(toNone, toNone), "beta,b,A,Alfa,b,A,gama,b,A");
    EXPECT_EQ(names(toAsc, toAsc), "Alfa,A,b,beta,A,b,gama,A,b");
    EXPECT_EQ(names(toDesc, toNone), "gama,b,A,beta,b,A,Alfa,b,A");
    EXPECT_EQ(doc.sectionOrd(), toDesc);
}

TEST(SettingsWriter, SaveToMissingFolderFailsAndKeepsTheDocument) {
    const QString dir = NewTestDir(QStringLiteral("save")) + "/missing";
    TIniManager doc(dir, QStringLiteral("a"), QStringLiteral(".iniEx"));
    doc.WriteKey("S", "k", 1, ktInt, kNoneName);
    EXPECT_FALSE(doc.Save("d"));
    EXPECT_EQ(doc.ReadKey(u"S", u"k", kNoneName, "0", ktInt).AsInt(), 1);
}

TEST(SettingsWriter, FailedSaveLeavesTheOldFileIntact) {
    const QString dir = NewTestDir(QStringLiteral("atomic"));
    TIniManager doc(dir, QStringLiteral("a"), QStringLiteral(".iniEx"));
    doc.WriteKey("S", "k", 1, ktInt, kNoneName);
    ASSERT_TRUE(doc.Save("d"));
    const QByteArray before = ReadFile(dir + "/a.iniEx");
    // A disk that fills up mid-write: the file size limit makes the write fail even for root.
    doc.WriteKey("S", "big", QString(20000, u'x'), ktString, kNoneName);
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool saved = doc.Save("d");
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadFile(dir + "/a.iniEx"), before);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList({"a.iniEx"})) << "no temporary left";
    EXPECT_TRUE(doc.ReadKey(u"S", u"big", kNoneName, "", ktString).AsString().size() == 20000);
}

TEST(SettingsWriter, BackupIsDatedCopyBesideTheFile) {
    const QString dir = NewTestDir(QStringLiteral("backup"));
    TIniManager doc(dir, QStringLiteral("AppPrinc"), QStringLiteral(".iniEx"));
    doc.WriteKey("S", "k", 1, ktInt, kNoneName);
    ASSERT_TRUE(doc.Backup("d"));
    const QString text = QString::fromUtf8(ReadFile(dir + "/AppPrinc.iniBKP"));
    const QString date = QLocale().toString(QDate::currentDate(), QLocale::ShortFormat);
    EXPECT_EQ(text, date + "\r\n" + Render(doc, "d"));
    EXPECT_FALSE(QFile::exists(dir + "/AppPrinc.iniEx"));
}

TEST(SettingsWriter, KeepsTheEncodingOfTheFileRead) {
    const QString dir = NewTestDir(QStringLiteral("enc"));
    const QString text = CrLf({"", "<Manager Norva Tools Desc=\"d\">", "<Section Nome=\"Ação\">",
                               "    <Key Nome=\"Café\" Tipo=\"String\">", "      pão", "    </key>",
                               "</Section>", "</Manager>"});
    struct Case {
        const char *name;
        TTextEncoding encoding;
        QByteArray bytes;
    };
    TTextEncoding e1252 = TTextEncoding::Windows1252, e16 = TTextEncoding::Utf16BE,
                  e8 = TTextEncoding::Utf8Bom;
    const Case cases[] = {{"ansi", TTextEncoding::Windows1252, EncodeText(text, e1252)},
                          {"utf16be", TTextEncoding::Utf16BE, EncodeText(text, e16)},
                          {"utf8bom", TTextEncoding::Utf8Bom, EncodeText(text, e8)},
                          {"utf8", TTextEncoding::Utf8, text.toUtf8()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFile(dir + "/" + c.name + ".iniEx", c.bytes));
        TIniManager doc(dir, c.name, ".iniEx");
        EXPECT_EQ(doc.encoding(), c.encoding);
        EXPECT_EQ(doc.ReadKey(u"ação", u"café", kNoneName, "", ktString).AsString(), "pão");
        ASSERT_TRUE(doc.Save("d"));
        EXPECT_EQ(ReadFile(dir + "/" + c.name + ".iniEx"), c.bytes);
    }
    // A character the ANSI page lacks would be lost: such a file moves to UTF-8.
    TIniManager ansi(dir, "ansi", ".iniEx");
    ansi.WriteKey("Ação", "Café", QStringLiteral("猫"), ktString, kNoneName);
    ASSERT_TRUE(ansi.Save("d"));
    TIniManager again(dir, "ansi", ".iniEx");
    EXPECT_EQ(again.ReadKey(u"Ação", u"Café", kNoneName, "", ktString).AsString(), "猫");
}

} // namespace
