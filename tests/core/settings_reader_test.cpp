#include "settings_test_util.h"

#include "core/log.h"
#include "core/settings_escape.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace norva::test;

namespace {

QString keyBlock(const QString &name, const QString &type, const QString &value) {
    return CrLf({"    <Key Nome=\"" + name + "\" Tipo=\"" + type + "\">", "      " + value,
                 "    </key>"});
}

QString doc(const QString &body) {
    return CrLf({"", "<Manager Norva Tools Desc=\"Descrição\">"}) + body + CrLf({"</Manager>"});
}

TEST(SettingsReader, ConvertsEveryScalarTypeWord) {
    auto d = ParseText(doc(CrLf({"<Section Nome=\"S\">"}) + keyBlock("i", "integer", "-42") +
                           keyBlock("b1", "BOOLEAN", "true") + keyBlock("b2", "Boolean", "0") +
                           keyBlock("b3", "Boolean", "7") + keyBlock("f", "Float", "2,5") +
                           keyBlock("g", "Float", "2.5") + keyBlock("s", "String", "  x y  ") +
                           CrLf({"</Section>"})));
    EXPECT_EQ(d->desc(), QStringLiteral("Descrição"));
    ASSERT_TRUE(d->GetSection(u"S"));
    TIniSection *s = d->section();
    EXPECT_EQ(s->ReadKey(u"i", kNoneName)->value(), TKeyValue(-42));
    EXPECT_EQ(s->ReadKey(u"b1", kNoneName)->value(), TKeyValue(true));
    EXPECT_EQ(s->ReadKey(u"b2", kNoneName)->value(), TKeyValue(false));
    EXPECT_EQ(s->ReadKey(u"b3", kNoneName)->value(), TKeyValue(true));
    EXPECT_EQ(s->ReadKey(u"f", kNoneName)->value(), TKeyValue(2.5));
    EXPECT_EQ(s->ReadKey(u"g", kNoneName)->value(), TKeyValue(2.5));
    EXPECT_EQ(s->ReadKey(u"s", kNoneName)->value(), TKeyValue("x y"));
    EXPECT_TRUE(d->skipped().isEmpty());
}

TEST(SettingsReader, BadValueSkipsOnlyThatKey) {
    ClearPendingLog();
    const QString text = doc(CrLf({"<Section Nome=\"S\">"}) + keyBlock("a", "Integer", "1") +
                             keyBlock("bad", "Integer", "doze") + keyBlock("nb", "Boolean", "talvez") +
                             keyBlock("nf", "Float", "1,2,3") + keyBlock("t", "Xyz", "1") +
                             keyBlock("z", "String", "fim") + CrLf({"</Section>"}));
    auto d = ParseText(text);
    ASSERT_TRUE(d->GetSection(u"S"));
    EXPECT_EQ(d->section()->keyCount(), 2);
    EXPECT_EQ(d->ReadKey(u"S", u"z", kNoneName, "", ktString).AsString(), "fim");
    ASSERT_EQ(d->skipped().size(), 4);
    EXPECT_EQ(d->skipped()[0].key, "bad");
    EXPECT_EQ(d->skipped()[0].line, 7);
    EXPECT_EQ(d->skipped()[3].key, "t");
    // One report for the file, listing each skipped line.
    const QStringList pending = PendingLogLines();
    ASSERT_EQ(pending.size(), 5);
    EXPECT_TRUE(pending[0].startsWith("Linha 7 ignorada")) << pending[0].toStdString();
    EXPECT_TRUE(pending[4].endsWith(": 4 linha(s) ignorada(s) em \".iniEx\"")) << pending[4].toStdString();
}

TEST(SettingsReader, LastLineIsNeverExamined) {
    // The closing line is missing: the last key's closing line is dropped, and so is anything
    // that stood on the last line.
    auto d = ParseText(CrLf({"", "<Section Nome=\"S\">", "<Key Nome=\"a\" Tipo=\"Integer\">", "1",
                             "</key>", "<Section Nome=\"Lost\">"}));
    EXPECT_EQ(d->secCount(), 1);
    EXPECT_EQ(d->ReadKey(u"S", u"a", kNoneName, "0", ktInt).AsInt(), 1);
    // A key line that is the last but one still takes the last line as its value.
    auto e = ParseText(CrLf({"<Section Nome=\"S\">", "<Key Nome=\"b\" Tipo=\"Integer\">", "9"}));
    EXPECT_EQ(e->ReadKey(u"S", u"b", kNoneName, "0", ktInt).AsInt(), 9);
}

TEST(SettingsReader, HeaderPersistsAcrossSectionsUntilClosed) {
    auto d = ParseText(doc(CrLf({"<Section Nome=\"A\">", "  <Header Nome=\"H\">"}) +
                           keyBlock("k1", "Integer", "1") + CrLf({"</Section>", "<Section Nome=\"B\">"}) +
                           keyBlock("k2", "Integer", "2") + CrLf({"  </Header>"}) +
                           keyBlock("k3", "Integer", "3") + CrLf({"</Section>"}) +
                           // After "</Section" keys still go to the section object last current.
                           keyBlock("k4", "Integer", "4")));
    ASSERT_TRUE(d->GetSection(u"B"));
    TIniSection *b = d->section();
    ASSERT_NE(b->ReadKey(u"k2", u"H"), nullptr);
    EXPECT_NE(b->ReadKey(u"k3", kNoneName), nullptr);
    EXPECT_NE(b->ReadKey(u"k4", kNoneName), nullptr);
    EXPECT_EQ(b->headerCount(), 1);
}

TEST(SettingsReader, RepeatedNamesMerge) {
    auto d = ParseText(doc(CrLf({"<Section Nome=\"S\">", "<Header Nome=\"H\">"}) +
                           keyBlock("k", "Integer", "1") + CrLf({"</Header>", "</Section>",
                                                                 "<Section Nome=\"s\">", "<Header Nome=\"h\">"}) +
                           keyBlock("K", "String", "dois") + keyBlock("n", "Integer", "3") +
                           CrLf({"</Header>", "</Section>"})));
    EXPECT_EQ(d->secCount(), 1);
    ASSERT_TRUE(d->GetSection(u"S"));
    EXPECT_EQ(d->section()->nome(), "S"); // the first spelling stays
    ASSERT_TRUE(d->section()->GetHeader(u"H"));
    TIniHeader *h = d->section()->header();
    EXPECT_EQ(h->keyCount(), 2);
    // A header key written again takes the new spelling, value and type.
    EXPECT_EQ(h->keyAt(0)->nome(), "K");
    EXPECT_EQ(h->keyAt(0)->type(), ktString);
    EXPECT_EQ(h->keyAt(0)->AsString(), "dois");
}

TEST(SettingsReader, KeysAndHeadersBeforeAnySectionAreDropped) {
    auto d = ParseText(doc(CrLf({"<Header Nome=\"H\">"}) + keyBlock("k", "Integer", "1") +
                           CrLf({"</Header>", "<Section Nome=\"S\">"}) + keyBlock("j", "Integer", "2") +
                           CrLf({"</Section>"})));
    EXPECT_EQ(d->secCount(), 1);
    ASSERT_TRUE(d->GetSection(u"S"));
    EXPECT_EQ(d->section()->headerCount(), 0);
    EXPECT_EQ(d->section()->keyCount(), 1);
    EXPECT_EQ(d->skipped().size(), 2);
}

TEST(SettingsReader, ClassificationOrderAndListEnds) {
    // Tested in order: "</Section", "</Header", "</Key", then the last of
    // "<Manager", "<Section", "<Header", "<Key" that the line holds.
    auto d = ParseText(doc(CrLf({"<Section Nome=\"S\"> <Header Nome=\"ignored\">", "<Header Nome=\"H\"> </Section>",
                                 "<Section Nome=\"T\"> <Key Nome=\"k\" Tipo=\"Integer\">", "5",
                                 "</key>",
                                 "<Key Nome=\"m\" Tipo=\"Mult\">", "  um  ", "<Key Nome=\"x\" Tipo=\"Integer\">",
                                 "6", "</key> resto", "</Header>", "</Section>"})));
    EXPECT_EQ(d->secCount(), 0) << "the first line is a header line, before any section";
    auto e = ParseText(doc(CrLf({"<Section Nome=\"S\">", "<Key Nome=\"k\" Tipo=\"Integer\"> <Section Nome=\"T\">",
                                 "5", "</key>", "<Key Nome=\"m\" Tipo=\"Mult\">", "  um  ",
                                 "<Key Nome=\"x\" Tipo=\"Integer\">", "6", "</key> resto", "</Section>"})));
    ASSERT_EQ(e->secCount(), 1);
    ASSERT_TRUE(e->GetSection(u"S"));
    EXPECT_EQ(e->ReadKey(u"S", u"k", kNoneName, "0", ktInt).AsInt(), 5);
    // List items are taken as they stand up to "</key"; each item line is classified too.
    EXPECT_EQ(e->ReadMult(u"S", u"m", kNoneName),
              QStringList({"  um  ", "<Key Nome=\"x\" Tipo=\"Integer\">", "6"}));
    EXPECT_EQ(e->ReadKey(u"S", u"x", kNoneName, "0", ktInt).AsInt(), 6);
}

TEST(SettingsReader, AttributeRule) {
    struct Case {
        const char *line;
        const char *name;
        const char *value;
    } cases[] = {
        {"  <Key Nome=\"a b\" Tipo=\"String\">  ", "Tipo", "String"},
        {"<Key Tipo=\"Integer\" Nome=\"x\">", "nome", "x"},
        {"<Section Nome='abc'>", "Nome", "abc'>"}, // the opening quote is skipped whatever it is
        {"<Section Nome=\"abc", "Nome", "abc"},    // runs to the line end
        {"<Section Nome=", "Nome", ""},
        {"<Section>", "Nome", "None"},
        {"<Manager Norva Tools Desc=\"d\">", "Desc", "d"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AttrOf(QString::fromUtf8(c.line), c.name),
                  QString::fromUtf8(c.value))
            << c.line;
    // Attribute order is free; odd quoting reads as the rule says.
    auto d = ParseText(doc(CrLf({"<Section Tipo=\"x\" Nome=\"Ordem livre\">",
                                 "<Key Tipo=\"Integer\" Nome=\"k\" >", "3", "</key>",
                                 "<Section Nome='aspas'>", "<Section Nome=\"sem fim"})));
    d->GetSectionList();
    EXPECT_EQ(d->sectionList(), QStringList({"Ordem livre", "aspas'>", "sem fim"}));
    EXPECT_EQ(d->ReadKey(u"Ordem livre", u"k", kNoneName, "0", ktInt).AsInt(), 3);
}

TEST(SettingsReader, MissingEmptyAndGarbageFiles) {
    TIniManager missing("/nonexistent-folder", "x", ".iniEx");
    EXPECT_EQ(missing.secCount(), 0);
    EXPECT_FALSE(missing.Load());
    for (const QByteArray &bytes : {QByteArray("\0\0\xff\xfe<", 5), QByteArray(5000, '<'),
                                    QByteArray("<Key Nome=\n")}) {
        ClearPendingLog();
        auto d = TIniManager::FromBytes(bytes);
        EXPECT_EQ(d->secCount(), 0);
        EXPECT_FALSE(PendingLogLines().isEmpty()) << "garbage is logged: " << bytes.left(20).toHex().toStdString();
    }
    ClearPendingLog();
    EXPECT_EQ(TIniManager::FromBytes(QByteArray())->secCount(), 0);
    EXPECT_TRUE(PendingLogLines().isEmpty()) << "an empty file is no error";
}

} // namespace

namespace {

TEST(SettingsReader, DamagedFileWritesOneLogEntry) {
    const QString log = norva::test::NewTestDir("log") + "/Log.log";
    SetLogFile(log);
    ClearPendingLog();
    QString body = CrLf({"<Section Nome=\"S\">"});
    for (int i = 0; i < 2000; ++i)
        body += keyBlock(QStringLiteral("k%1").arg(i), "Integer", "x");
    auto d = ParseText(doc(body));
    SetLogFile(QString());
    EXPECT_EQ(d->skipped().size(), 2000);
    const QString text = QString::fromUtf8(ReadFile(log));
    EXPECT_EQ(text.count("-Exception="), 1);
    EXPECT_EQ(text.count("ignorada:"), 50);
    EXPECT_TRUE(text.contains("2000 linha(s) ignorada(s)"));
}

} // namespace

namespace {

TEST(SettingsReader, EveryKindOfLineEndReadsAlike) {
    const QString crlf = doc(
        CrLf({"<Section Nome=\"S\">", "  <Header Nome=\"H\">"}) + keyBlock("a", "Integer", "1") +
        CrLf({"    <Key Nome=\"m\" Tipo=\"Mult\">", "um", "", "dois", "    </key>"}) +
        CrLf({"  </Header>"}) + keyBlock("b", "String", "fim") + CrLf({"</Section>"}));
    auto expected = ParseText(crlf);
    const QString rendered = Render(*expected);
    ASSERT_EQ(expected->ReadMult(u"S", u"m", u"H"), QStringList({"um", "", "dois"}));

    const QStringList lines = SplitLines(crlf);
    QString mixed;
    for (qsizetype i = 0; i < lines.size(); ++i)
        mixed += lines[i] + QLatin1String(i % 3 == 0 ? "\r" : i % 3 == 1 ? "\n" : "\r\n");
    const QString cases[] = {QString(crlf).replace("\r\n", "\r"),
                             QString(crlf).replace("\r\n", "\n"), mixed};
    for (const QString &text : cases) {
        SCOPED_TRACE(text.left(80).toStdString());
        auto d = ParseText(text);
        EXPECT_EQ(Render(*d), rendered);
        EXPECT_TRUE(d->skipped().isEmpty());
    }
    // "\r\r\n" is two line ends: the value line is empty, so the key takes "" and "5" is a
    // line of its own.
    auto e =
        ParseText(doc("<Section Nome=\"S\">\r<Key Nome=\"s\" Tipo=\"String\">\r\r\n5\r</key>\r"));
    EXPECT_EQ(e->ReadKey(u"S", u"s", kNoneName, "x", ktString).AsString(), "");
}

// Two shapes that once took time growing with the square of their size: a tag line with a long
// run of "=" and no blank (each "=" looked back to the line start, in the reader and in the
// writer's check for look-alike attributes), and CR-only line ends (each line's end was looked
// for as an LF up to the end of the file). The bound is a guard only; the speed is measured by
// bench settings-parse.
TEST(SettingsReader, LongRunsOfEqualsAndCrOnlyLinesTakeLinearTime) {
    constexpr qint64 kGenerousMs = 5000; // both took well over 10 s before
    const QString equals(300000, u'=');
    QString keys;
    for (int i = 0; i < 100000; ++i)
        keys += keyBlock(QStringLiteral("k%1").arg(i), "Integer", QString::number(i));
    const QString crlf = doc(CrLf({"<Section Nome=\"S\">"}) + keys + CrLf({"</Section>"}));

    struct Case {
        const char *what;
        QString text;
        QString sameAs; // a document that must read the same
    } cases[] = {
        {"a name of 300,000 \"=\"",
         doc(CrLf({"<Section Nome=\"S\">"}) + keyBlock(equals, "String", "valor") +
             CrLf({"<Section Nome=\"" + equals + "\">"}) + keyBlock("k", "Integer", "7") +
             CrLf({"</Section>"})),
         QString()},
        {"100,000 keys with CR-only line ends", QString(crlf).replace("\r\n", "\r"), crlf},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer timer;
        timer.start();
        auto d = ParseText(c.text);
        const QString rendered = Render(*d);
        const qint64 ms = timer.elapsed();
        EXPECT_LT(ms, kGenerousMs);
        EXPECT_TRUE(d->skipped().isEmpty());
        if (!c.sameAs.isEmpty()) {
            EXPECT_EQ(rendered, Render(*ParseText(c.sameAs)));
            EXPECT_EQ(d->ReadKey(u"S", u"k99999", kNoneName, "", ktInt).AsInt(), 99999);
        } else {
            EXPECT_EQ(d->ReadKey(u"S", equals, kNoneName, "", ktString).AsString(), "valor");
            EXPECT_EQ(d->ReadKey(equals, u"k", kNoneName, "", ktInt).AsInt(), 7);
            EXPECT_EQ(Render(*ParseText(rendered)), rendered);
        }
    }
}

TEST(SettingsReader, LongBadValueIsCutInTheLog) {
    ClearPendingLog();
    const QString value(1 << 20, u'9');
    auto d = ParseText(doc(CrLf({"<Section Nome=\"S\">"}) + keyBlock("n", "Boolean", value) +
                           CrLf({"</Section>"})));
    ASSERT_EQ(d->skipped().size(), 1);
    const QStringList pending = PendingLogLines();
    ASSERT_FALSE(pending.isEmpty());
    const QString expected = QStringLiteral("Linha 4 ignorada: valor \"") + value.left(178) +
                             QStringLiteral("… (1048576 caracteres)\" não é do tipo Boolean");
    EXPECT_EQ(pending.first(), expected);
    ClearPendingLog();
}

} // namespace
