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
    return crLf(
        {"    <Key Nome=\"" + name + "\" Tipo=\"" + type + "\">", "      " + value, "    </key>"});
}

QString doc(const QString &body) {
    return crLf({"", "<Manager Norva Tools Desc=\"Descrição\">"}) + body + crLf({"</Manager>"});
}

TEST(SettingsReader, ConvertsEveryScalarTypeWord) {
    auto d = parseText(doc(crLf({"<Section Nome=\"S\">"}) + keyBlock("i", "integer", "-42") +
                           keyBlock("b1", "BOOLEAN", "true") + keyBlock("b2", "Boolean", "0") +
                           keyBlock("b3", "Boolean", "7") + keyBlock("f", "Float", "2,5") +
                           keyBlock("g", "Float", "2.5") + keyBlock("s", "String", "  x y  ") +
                           crLf({"</Section>"})));
    EXPECT_EQ(d->desc(), QStringLiteral("Descrição"));
    ASSERT_TRUE(d->getSection(u"S"));
    TIniSection *s = d->section();
    EXPECT_EQ(s->readKey(u"i", kNoneName)->value(), TKeyValue(-42));
    EXPECT_EQ(s->readKey(u"b1", kNoneName)->value(), TKeyValue(true));
    EXPECT_EQ(s->readKey(u"b2", kNoneName)->value(), TKeyValue(false));
    EXPECT_EQ(s->readKey(u"b3", kNoneName)->value(), TKeyValue(true));
    EXPECT_EQ(s->readKey(u"f", kNoneName)->value(), TKeyValue(2.5));
    EXPECT_EQ(s->readKey(u"g", kNoneName)->value(), TKeyValue(2.5));
    EXPECT_EQ(s->readKey(u"s", kNoneName)->value(), TKeyValue("x y"));
    EXPECT_TRUE(d->skipped().isEmpty());
}

TEST(SettingsReader, BadValueSkipsOnlyThatKey) {
    clearPendingLog();
    const QString text =
        doc(crLf({"<Section Nome=\"S\">"}) + keyBlock("a", "Integer", "1") +
            keyBlock("bad", "Integer", "doze") + keyBlock("nb", "Boolean", "talvez") +
            keyBlock("nf", "Float", "1,2,3") + keyBlock("t", "Xyz", "1") +
            keyBlock("z", "String", "fim") + crLf({"</Section>"}));
    auto d = parseText(text);
    ASSERT_TRUE(d->getSection(u"S"));
    EXPECT_EQ(d->section()->keyCount(), 2);
    EXPECT_EQ(d->readKey(u"S", u"z", kNoneName, "", ktString).asString(), "fim");
    ASSERT_EQ(d->skipped().size(), 4);
    EXPECT_EQ(d->skipped()[0].key, "bad");
    EXPECT_EQ(d->skipped()[0].line, 7);
    EXPECT_EQ(d->skipped()[3].key, "t");
    // One report for the file, listing each skipped line.
    const QStringList pending = pendingLogLines();
    ASSERT_EQ(pending.size(), 5);
    EXPECT_TRUE(pending[0].startsWith("Linha 7 ignorada")) << pending[0].toStdString();
    EXPECT_TRUE(pending[4].endsWith(": 4 linha(s) ignorada(s) em \".iniEx\""))
        << pending[4].toStdString();
}

TEST(SettingsReader, LastLineIsNeverExamined) {
    // The closing line is missing: the last key's closing line is dropped, and so is anything
    // that stood on the last line.
    auto d = parseText(crLf({"", "<Section Nome=\"S\">", "<Key Nome=\"a\" Tipo=\"Integer\">", "1",
                             "</key>", "<Section Nome=\"Lost\">"}));
    EXPECT_EQ(d->secCount(), 1);
    EXPECT_EQ(d->readKey(u"S", u"a", kNoneName, "0", ktInt).asInt(), 1);
    // A key line that is the last but one still takes the last line as its value.
    auto e = parseText(crLf({"<Section Nome=\"S\">", "<Key Nome=\"b\" Tipo=\"Integer\">", "9"}));
    EXPECT_EQ(e->readKey(u"S", u"b", kNoneName, "0", ktInt).asInt(), 9);
}

TEST(SettingsReader, HeaderPersistsAcrossSectionsUntilClosed) {
    auto d = parseText(doc(
        crLf({"<Section Nome=\"A\">", "  <Header Nome=\"H\">"}) + keyBlock("k1", "Integer", "1") +
        crLf({"</Section>", "<Section Nome=\"B\">"}) + keyBlock("k2", "Integer", "2") +
        crLf({"  </Header>"}) + keyBlock("k3", "Integer", "3") + crLf({"</Section>"}) +
        // After "</Section" keys still go to the section object last current.
        keyBlock("k4", "Integer", "4")));
    ASSERT_TRUE(d->getSection(u"B"));
    TIniSection *b = d->section();
    ASSERT_NE(b->readKey(u"k2", u"H"), nullptr);
    EXPECT_NE(b->readKey(u"k3", kNoneName), nullptr);
    EXPECT_NE(b->readKey(u"k4", kNoneName), nullptr);
    EXPECT_EQ(b->headerCount(), 1);
}

TEST(SettingsReader, RepeatedNamesMerge) {
    auto d = parseText(
        doc(crLf({"<Section Nome=\"S\">", "<Header Nome=\"H\">"}) + keyBlock("k", "Integer", "1") +
            crLf({"</Header>", "</Section>", "<Section Nome=\"s\">", "<Header Nome=\"h\">"}) +
            keyBlock("K", "String", "dois") + keyBlock("n", "Integer", "3") +
            crLf({"</Header>", "</Section>"})));
    EXPECT_EQ(d->secCount(), 1);
    ASSERT_TRUE(d->getSection(u"S"));
    EXPECT_EQ(d->section()->nome(), "S"); // the first spelling stays
    ASSERT_TRUE(d->section()->getHeader(u"H"));
    TIniHeader *h = d->section()->header();
    EXPECT_EQ(h->keyCount(), 2);
    // A header key written again takes the new spelling, value and type.
    EXPECT_EQ(h->keyAt(0)->nome(), "K");
    EXPECT_EQ(h->keyAt(0)->type(), ktString);
    EXPECT_EQ(h->keyAt(0)->asString(), "dois");
}

TEST(SettingsReader, KeysAndHeadersBeforeAnySectionAreDropped) {
    auto d = parseText(doc(crLf({"<Header Nome=\"H\">"}) + keyBlock("k", "Integer", "1") +
                           crLf({"</Header>", "<Section Nome=\"S\">"}) +
                           keyBlock("j", "Integer", "2") + crLf({"</Section>"})));
    EXPECT_EQ(d->secCount(), 1);
    ASSERT_TRUE(d->getSection(u"S"));
    EXPECT_EQ(d->section()->headerCount(), 0);
    EXPECT_EQ(d->section()->keyCount(), 1);
    EXPECT_EQ(d->skipped().size(), 2);
}

TEST(SettingsReader, ClassificationOrderAndListEnds) {
    // Tested in order: "</Section", "</Header", "</Key", then the last of
    // "<Manager", "<Section", "<Header", "<Key" that the line holds.
    auto d = parseText(doc(
        crLf({"<Section Nome=\"S\"> <Header Nome=\"ignored\">", "<Header Nome=\"H\"> </Section>",
              "<Section Nome=\"T\"> <Key Nome=\"k\" Tipo=\"Integer\">", "5", "</key>",
              "<Key Nome=\"m\" Tipo=\"Mult\">", "  um  ", "<Key Nome=\"x\" Tipo=\"Integer\">", "6",
              "</key> resto", "</Header>", "</Section>"})));
    EXPECT_EQ(d->secCount(), 0) << "the first line is a header line, before any section";
    auto e = parseText(
        doc(crLf({"<Section Nome=\"S\">", "<Key Nome=\"k\" Tipo=\"Integer\"> <Section Nome=\"T\">",
                  "5", "</key>", "<Key Nome=\"m\" Tipo=\"Mult\">", "  um  ",
                  "<Key Nome=\"x\" Tipo=\"Integer\">", "6", "</key> resto", "</Section>"})));
    ASSERT_EQ(e->secCount(), 1);
    ASSERT_TRUE(e->getSection(u"S"));
    EXPECT_EQ(e->readKey(u"S", u"k", kNoneName, "0", ktInt).asInt(), 5);
    // List items are taken as they stand up to "</key"; each item line is classified too.
    EXPECT_EQ(e->readMult(u"S", u"m", kNoneName),
              QStringList({"  um  ", "<Key Nome=\"x\" Tipo=\"Integer\">", "6"}));
    EXPECT_EQ(e->readKey(u"S", u"x", kNoneName, "0", ktInt).asInt(), 6);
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
        EXPECT_EQ(attrOf(QString::fromUtf8(c.line), c.name), QString::fromUtf8(c.value)) << c.line;
    // Attribute order is free; odd quoting reads as the rule says.
    auto d = parseText(
        doc(crLf({"<Section Tipo=\"x\" Nome=\"Ordem livre\">", "<Key Tipo=\"Integer\" Nome=\"k\" >",
                  "3", "</key>", "<Section Nome='aspas'>", "<Section Nome=\"sem fim"})));
    d->getSectionList();
    EXPECT_EQ(d->sectionList(), QStringList({"Ordem livre", "aspas'>", "sem fim"}));
    EXPECT_EQ(d->readKey(u"Ordem livre", u"k", kNoneName, "0", ktInt).asInt(), 3);
}

TEST(SettingsReader, MissingEmptyAndGarbageFiles) {
    TIniManager missing("/nonexistent-folder", "x", ".iniEx");
    EXPECT_EQ(missing.secCount(), 0);
    EXPECT_FALSE(missing.load());
    for (const QByteArray &bytes :
         {QByteArray("\0\0\xff\xfe<", 5), QByteArray(5000, '<'), QByteArray("<Key Nome=\n")}) {
        clearPendingLog();
        auto d = TIniManager::fromBytes(bytes);
        EXPECT_EQ(d->secCount(), 0);
        EXPECT_FALSE(pendingLogLines().isEmpty())
            << "garbage is logged: " << bytes.left(20).toHex().toStdString();
    }
    clearPendingLog();
    EXPECT_EQ(TIniManager::fromBytes(QByteArray())->secCount(), 0);
    EXPECT_TRUE(pendingLogLines().isEmpty()) << "an empty file is no error";
}

} // namespace

namespace {

TEST(SettingsReader, DamagedFileWritesOneLogEntry) {
    const QString log = norva::test::newTestDir("log") + "/Log.log";
    setLogFile(log);
    clearPendingLog();
    QString body = crLf({"<Section Nome=\"S\">"});
    for (int i = 0; i < 2000; ++i)
        body += keyBlock(QStringLiteral("k%1").arg(i), "Integer", "x");
    auto d = parseText(doc(body));
    setLogFile(QString());
    EXPECT_EQ(d->skipped().size(), 2000);
    const QString text = QString::fromUtf8(readFile(log));
    EXPECT_EQ(text.count("-Exception="), 1);
    EXPECT_EQ(text.count("ignorada:"), 50);
    EXPECT_TRUE(text.contains("2000 linha(s) ignorada(s)"));
}

} // namespace

namespace {

TEST(SettingsReader, EveryKindOfLineEndReadsAlike) {
    const QString crlf = doc(
        crLf({"<Section Nome=\"S\">", "  <Header Nome=\"H\">"}) + keyBlock("a", "Integer", "1") +
        crLf({"    <Key Nome=\"m\" Tipo=\"Mult\">", "um", "", "dois", "    </key>"}) +
        crLf({"  </Header>"}) + keyBlock("b", "String", "fim") + crLf({"</Section>"}));
    auto expected = parseText(crlf);
    const QString rendered = render(*expected);
    ASSERT_EQ(expected->readMult(u"S", u"m", u"H"), QStringList({"um", "", "dois"}));

    const QStringList lines = splitLines(crlf);
    QString mixed;
    for (qsizetype i = 0; i < lines.size(); ++i)
        mixed += lines[i] + QLatin1String(i % 3 == 0 ? "\r" : i % 3 == 1 ? "\n" : "\r\n");
    const QString cases[] = {QString(crlf).replace("\r\n", "\r"),
                             QString(crlf).replace("\r\n", "\n"), mixed};
    for (const QString &text : cases) {
        SCOPED_TRACE(text.left(80).toStdString());
        auto d = parseText(text);
        EXPECT_EQ(render(*d), rendered);
        EXPECT_TRUE(d->skipped().isEmpty());
    }
    // "\r\r\n" is two line ends: the value line is empty, so the key takes "" and "5" is a
    // line of its own.
    auto e =
        parseText(doc("<Section Nome=\"S\">\r<Key Nome=\"s\" Tipo=\"String\">\r\r\n5\r</key>\r"));
    EXPECT_EQ(e->readKey(u"S", u"s", kNoneName, "x", ktString).asString(), "");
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
    const QString crlf = doc(crLf({"<Section Nome=\"S\">"}) + keys + crLf({"</Section>"}));

    struct Case {
        const char *what;
        QString text;
        QString sameAs; // a document that must read the same
    } cases[] = {
        {"a name of 300,000 \"=\"",
         doc(crLf({"<Section Nome=\"S\">"}) + keyBlock(equals, "String", "valor") +
             crLf({"<Section Nome=\"" + equals + "\">"}) + keyBlock("k", "Integer", "7") +
             crLf({"</Section>"})),
         QString()},
        {"100,000 keys with CR-only line ends", QString(crlf).replace("\r\n", "\r"), crlf},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QElapsedTimer timer;
        timer.start();
        auto d = parseText(c.text);
        const QString rendered = render(*d);
        const qint64 ms = timer.elapsed();
        EXPECT_LT(ms, kGenerousMs);
        EXPECT_TRUE(d->skipped().isEmpty());
        if (!c.sameAs.isEmpty()) {
            EXPECT_EQ(rendered, render(*parseText(c.sameAs)));
            EXPECT_EQ(d->readKey(u"S", u"k99999", kNoneName, "", ktInt).asInt(), 99999);
        } else {
            EXPECT_EQ(d->readKey(u"S", equals, kNoneName, "", ktString).asString(), "valor");
            EXPECT_EQ(d->readKey(equals, u"k", kNoneName, "", ktInt).asInt(), 7);
            EXPECT_EQ(render(*parseText(rendered)), rendered);
        }
    }
}

TEST(SettingsReader, LongBadValueIsCutInTheLog) {
    clearPendingLog();
    const QString value(1 << 20, u'9');
    auto d = parseText(doc(crLf({"<Section Nome=\"S\">"}) + keyBlock("n", "Boolean", value) +
                           crLf({"</Section>"})));
    ASSERT_EQ(d->skipped().size(), 1);
    const QStringList pending = pendingLogLines();
    ASSERT_FALSE(pending.isEmpty());
    const QString expected = QStringLiteral("Linha 4 ignorada: valor \"") + value.left(178) +
                             QStringLiteral("… (1048576 caracteres)\" não é do tipo Boolean");
    EXPECT_EQ(pending.first(), expected);
    clearPendingLog();
}

} // namespace
