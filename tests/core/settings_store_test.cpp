// The document's own text: names met again, keys read after the document has gone, a document
// read twice, and the cases where the reader cannot tell from where a name was last put whether a
// list holds it.

#include "settings_test_util.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace norva::test;

namespace {

QString keyBlock(const QString &name, const QString &type, const QString &value) {
    return crLf(
        {"    <Key Nome=\"" + name + "\" Tipo=\"" + type + "\">", "      " + value, "    </key>"});
}

QString doc(const QString &body) {
    return crLf({"", "<Manager Norva Tools Desc=\"D\">"}) + body + crLf({"</Manager>"});
}

// Keys written again after the reader left their list merge into the first one, as they do when
// the reader never left it.
TEST(SettingsStore, RepeatedNamesMergeAfterTheReaderComesBack) {
    const QString text =
        doc(crLf({"<Section Nome=\"S\">", "  <Header Nome=\"A\">"}) +
            keyBlock("k", "String", "a1") + crLf({"  </Header>", "  <Header Nome=\"B\">"}) +
            keyBlock("k", "String", "b1") + crLf({"  </Header>", "  <Header Nome=\"a\">"}) +
            keyBlock("K", "String", "a2") + keyBlock("j", "Integer", "3") + crLf({"  </Header>"}) +
            keyBlock("top", "String", "t1") + crLf({"</Section>", "<Section Nome=\"T\">"}) +
            keyBlock("top", "String", "other") + crLf({"</Section>", "<Section Nome=\"s\">"}) +
            keyBlock("TOP", "String", "t2") + crLf({"  <Header Nome=\"B\">"}) +
            keyBlock("k", "String", "b2") + crLf({"  </Header>", "</Section>"}));
    auto d = parseText(text);
    ASSERT_EQ(d->secCount(), 2);
    ASSERT_TRUE(d->getSection(u"S"));
    TIniSection *s = d->section();
    ASSERT_EQ(s->headerCount(), 2);
    EXPECT_EQ(s->headerAt(0)->keyCount(), 2);
    EXPECT_EQ(s->headerAt(1)->keyCount(), 1);
    EXPECT_EQ(s->readKey(u"k", u"A")->asString(), "a2");
    EXPECT_EQ(s->readKey(u"k", u"A")->nome(), "K"); // a header's key takes the new spelling
    EXPECT_EQ(s->readKey(u"k", u"B")->asString(), "b2");
    EXPECT_EQ(s->keyCount(), 1);
    EXPECT_EQ(s->readKey(u"top", kNoneName)->asString(), "t2");
    EXPECT_EQ(s->readKey(u"top", kNoneName)->nome(), "top"); // a section's key keeps its own
    EXPECT_EQ(d->readKey(u"T", u"top", kNoneName, "", ktString).asString(), "other");
}

// Names compare folding ASCII letters only, also past the first eight bytes and beside accented
// letters.
TEST(SettingsStore, LongNamesFoldOnlyAsciiLetters) {
    const QString name = QStringLiteral("UmNomeBemLongoDeChaveÇÃO_Zz@[`{");
    auto d = parseText(
        doc(crLf({"<Section Nome=\"S\">"}) + keyBlock(name, "String", "v") + crLf({"</Section>"})));
    EXPECT_EQ(
        d->readKey(u"s", u"UMNOMEBEMLONGODECHAVEÇÃO_zZ@[`{", kNoneName, "x", ktString).asString(),
        "v");
    // '@', '[', '`' and '{' sit beside the letters in ASCII: they are not letters.
    EXPECT_EQ(
        d->readKey(u"S", u"umnomebemlongodechaveÇÃO_zz`{@[", kNoneName, "x", ktString).asString(),
        "x");
    EXPECT_EQ(
        d->readKey(u"S", u"umnomebemlongodechaveção_zz@[`{", kNoneName, "x", ktString).asString(),
        "x");
}

// A key handed out by value owns its text: the document it came from may be gone.
TEST(SettingsStore, CopiedKeyOutlivesItsDocument) {
    TIniKey copy;
    TIniKey list;
    {
        auto d =
            parseText(doc(crLf({"<Section Nome=\"S\">"}) + keyBlock("nome", "String", "valor") +
                          crLf({"    <Key Nome=\"l\" Tipo=\"Mult\">", "um", "dois", "    </key>",
                                "</Section>"})));
        copy = d->readKey(u"S", u"nome", kNoneName, "", ktString);
        list = d->readKey(u"S", u"l", kNoneName, "", ktString);
    }
    EXPECT_EQ(copy.nome(), "nome");
    EXPECT_EQ(copy.asString(), "valor");
    EXPECT_EQ(list.valueMult(), QStringList({"um", "dois"}));
}

// Reading the file again over a document that holds keys keeps what those keys held, though the
// text they were read from is gone.
TEST(SettingsStore, ReadingAgainKeepsEarlierKeys) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto write = [&dir](const QString &text) {
        QFile file(dir.filePath(QStringLiteral("Doc.iniEx")));
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
    };
    ASSERT_TRUE(write(
        doc(crLf({"<Section Nome=\"S\">"}) + keyBlock("a", "String", "primeiro") +
            crLf({"    <Key Nome=\"l\" Tipo=\"Mult\">", "x", "y", "    </key>", "</Section>"}))));
    TIniManager d(dir.path(), QStringLiteral("Doc"), QStringLiteral(".iniEx"));
    ASSERT_TRUE(write(doc(crLf({"<Section Nome=\"Outra seção\">"}) +
                          keyBlock("b", "String", QString(4096, u'z')) + crLf({"</Section>"}))));
    d.buildStructure(false);
    ASSERT_EQ(d.secCount(), 2);
    EXPECT_EQ(d.sectionAt(0)->nome(), "S");
    EXPECT_EQ(d.readKey(u"S", u"a", kNoneName, "", ktString).asString(), "primeiro");
    EXPECT_EQ(d.readMult(u"S", u"l", kNoneName), QStringList({"x", "y"}));
    EXPECT_EQ(d.readKey(u"OUTRA SEçãO", u"b", kNoneName, "", ktString).asString(),
              QString(4096, u'z'));
    EXPECT_EQ(d.readKey(u"Outra seção", u"b", kNoneName, "", ktString).asString(),
              QString(4096, u'z'));
}

// The character after "=" is taken for the opening quote whatever it is, a letter of several
// UTF-8 bytes too: the value starts after the whole letter.
TEST(SettingsStore, ValueStartsAfterAWholeLetterTakenForTheQuote) {
    auto d = parseText(doc(crLf({"<Section Nome=çSeção\">"}) + keyBlock("k", "String", "v") +
                           crLf({"</Section>"})));
    ASSERT_EQ(d->secCount(), 1);
    EXPECT_EQ(d->sectionAt(0)->nome(), QStringLiteral("Seção"));
}

// Saving copies a key's lines as the file holds them only when the writer would write them so;
// any other spelling of the same key, and any key changed after reading, is written anew.
TEST(SettingsStore, KeysAreCopiedOnlyWhenWrittenSo) {
    const QString canonical =
        crLf({"    <Key Nome=\"k\" Tipo=\"Integer\">", "      5", "    </key>"});
    const struct {
        const char *what;
        QString block;
    } cases[] = {
        {"as written", canonical},
        {"type word in capitals",
         crLf({"    <Key Nome=\"k\" Tipo=\"INTEGER\">", "      5", "    </key>"})},
        {"number with a sign",
         crLf({"    <Key Nome=\"k\" Tipo=\"Integer\">", "      +5", "    </key>"})},
        {"number with a zero",
         crLf({"    <Key Nome=\"k\" Tipo=\"Integer\">", "      05", "    </key>"})},
        {"other indentation",
         crLf({"  <Key Nome=\"k\" Tipo=\"Integer\">", "      5", "    </key>"})},
        {"value indented more",
         crLf({"    <Key Nome=\"k\" Tipo=\"Integer\">", "        5", "    </key>"})},
        {"blank after the value",
         crLf({"    <Key Nome=\"k\" Tipo=\"Integer\">", "      5 ", "    </key>"})},
        {"LF line ends", "    <Key Nome=\"k\" Tipo=\"Integer\">\n      5\n    </key>\r\n"},
        {"closing tag in capitals",
         crLf({"    <Key Nome=\"k\" Tipo=\"Integer\">", "      5", "    </KEY>"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto d = parseText(doc(crLf({"<Section Nome=\"S\">"}) + c.block + crLf({"</Section>"})));
        EXPECT_EQ(render(*d, "D"),
                  doc(crLf({"<Section Nome=\"S\">"}) + canonical + crLf({"</Section>"})));
    }

    auto d = parseText(doc(crLf({"<Section Nome=\"S\">", "  <Header Nome=\"H\">"}) + canonical +
                           keyBlock("t", "String", "texto") + keyBlock("b", "Boolean", "True") +
                           crLf({"  </Header>", "</Section>"})));
    TIniHeader *h = d->sectionAt(0)->headerAt(0);
    h->keyAt(0)->setValue(TKeyValue(7));
    h->keyAt(1)->setType(ktInt);
    h->keyAt(1)->setValue(TKeyValue(8));
    h->keyAt(2)->setType(ktString);
    EXPECT_EQ(render(*d, "D"),
              doc(crLf({"<Section Nome=\"S\">", "  <Header Nome=\"H\">"}) +
                  keyBlock("k", "Integer", "7") + keyBlock("t", "Integer", "8") +
                  keyBlock("b", "String", "True") + crLf({"  </Header>", "</Section>"})));
}

} // namespace
