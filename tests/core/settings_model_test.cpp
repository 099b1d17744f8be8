/*
 * Tests the in-memory settings document: sections holding section-level keys and headers, and
 * headers holding keys, each found by name while ignoring ASCII case only. Writing a section-level
 * key again keeps its first spelling, type and deleted mark unless the value cannot be held by
 * that type; writing a header key again takes the new spelling and type. Successful finds and
 * writes move the current section and key, which section(), key() and secIndex() report, while a
 * read that finds nothing changes neither. Lists are stored as copies, and long name lists switch
 * to a hashed index that must agree with linear search.
 */
#include "settings_test_util.h"

#include <gtest/gtest.h>

using namespace norva::test;

namespace {

// Each test starts from a document with no sections.
std::unique_ptr<TIniManager> emptyDoc() {
    return std::make_unique<TIniManager>(QString(), QStringList(), "x", ".iniEx");
}

TEST(SettingsModel, NamesIgnoreAsciiCaseOnly) {
    auto d = emptyDoc();
    d->writeKey("Seção", "Chave", 1, ktInt, "Cabeçalho");
    EXPECT_TRUE(d->getSection(u"SEçãO"));
    // Only ASCII letters compare without case, so "Ç" and "ç", or "Ã" and "ã", differ.
    EXPECT_FALSE(d->getSection(u"SEÇÃO")); // accented letters must match exactly
    EXPECT_EQ(d->readKey(u"seção", u"CHAVE", u"cabeçalho", "0", ktInt).asInt(), 1);
    // "CABEÇALHO" does not match "Cabeçalho", so the read falls back to the default -5.
    EXPECT_EQ(d->readKey(u"seção", u"chave", u"CABEÇALHO", "-5", ktInt).asInt(), -5);
    EXPECT_TRUE(sameName(u"None", u"nONE"));
}

TEST(SettingsModel, SectionKeyRewriteKeepsTypeSpellingAndMark) {
    auto d = emptyDoc();
    d->writeKey("S", "Flag", true, ktBool, kNoneName);
    ASSERT_TRUE(d->getSection(u"S"));
    // The second argument sets the deleted mark on the key.
    d->section()->delKey(u"flag", true, kNoneName);
    // A different spelling and type, but it names the same key, since only ASCII case differs.
    d->writeKey("S", "FLAG", 0, ktInt, kNoneName);
    const TIniKey *k = d->key();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->nome(), "Flag");
    EXPECT_EQ(k->type(), ktBool);
    EXPECT_TRUE(k->deleted());
    // Rendered by the old type.
    d->section()->delKey(u"flag", false, kNoneName);
    EXPECT_TRUE(render(*d).contains("Tipo=\"Boolean\">\r\n      False\r\n"));
}

TEST(SettingsModel, SectionKeyTakesTheNewTypeWhenTheValueCannotKeepTheOld) {
    // Written as the old type, "abc" would be skipped at the next load and lost.
    auto d = parseText(crLf({"", "<Manager Norva Tools Desc=\"x\">", "<Section Nome=\"S\">",
                             "    <Key Nome=\"K\" Tipo=\"Integer\">", "      7", "    </key>",
                             "    <Key Nome=\"k\" Tipo=\"String\">", "      abc", "    </key>",
                             "    <Key Nome=\"L\" Tipo=\"Mult\">", "item", "    </key>",
                             "    <Key Nome=\"l\" Tipo=\"Integer\">", "      3", "    </key>",
                             "</Section>", "</Manager>"}));
    const QString text = render(*d);
    auto again = parseText(text);
    // Rendering and parsing again drops nothing, and a second render gives the same text.
    EXPECT_TRUE(again->skipped().isEmpty());
    EXPECT_EQ(again->readKey(u"S", u"K", kNoneName, "", ktString).asString(), "abc");
    EXPECT_EQ(again->readKey(u"S", u"L", kNoneName, "", ktString).asInt(), 3);
    EXPECT_EQ(render(*again), text);
}

TEST(SettingsModel, HeaderKeyRewriteTakesNewSpellingTypeAndClearsMark) {
    auto d = emptyDoc();
    d->writeKey("S", "Flag", true, ktBool, "H");
    d->section()->delKey(u"flag", true, u"h");
    d->writeKey("S", "FLAG", 3, ktInt, "h");
    const TIniKey *k = d->key();
    EXPECT_EQ(k->nome(), "FLAG");
    EXPECT_EQ(k->type(), ktInt);
    EXPECT_FALSE(k->deleted());
    // "H" and "h" name one header, so no second header is made.
    EXPECT_EQ(d->section()->headerCount(), 1);
}

TEST(SettingsModel, ListsAreCopiedAndReplaced) {
    auto d = emptyDoc();
    QStringList items{"a", "b"};
    d->writeMult("S", "L", items, "H");
    // The document holds its own copy, so a later change to the caller's list does not reach it.
    items.append("c");
    EXPECT_EQ(d->readMult(u"s", u"l", u"h"), QStringList({"a", "b"}));
    // "l" names the same key as "L", and the new list replaces the old one rather than being
    // appended.
    d->writeMult("S", "l", {"z"}, "H");
    EXPECT_EQ(d->readMult(u"S", u"L", u"H"), QStringList({"z"}));
    // A missing key or a missing section gives an empty list.
    EXPECT_TRUE(d->readMult(u"S", u"nada", u"H").isEmpty());
    EXPECT_TRUE(d->readMult(u"Nada", u"L", u"H").isEmpty());
    // Section-level lists are replaced the same way.
    d->writeMult("S", "top", {"1"}, kNoneName);
    d->writeMult("S", "TOP", {"2"}, kNoneName);
    EXPECT_EQ(d->readMult(u"S", u"top", kNoneName), QStringList({"2"}));
}

TEST(SettingsModel, ReadKeyDefaultsAndCurrentItems) {
    auto d = emptyDoc();
    // With no such key, a key is built from the default text "25" as an Integer.
    const TIniKey def = d->readKey(u"S", u"k", kNoneName, "25", ktInt);
    EXPECT_EQ(def.asInt(), 25);
    EXPECT_EQ(d->secCount(), 0) << "a read never changes the document";
    // The failed read leaves no current key.
    EXPECT_EQ(d->key(), nullptr);
    d->writeKey("A", "k", 1, ktInt, kNoneName);
    d->writeKey("B", "k", 2, ktInt, kNoneName);
    // Writing makes the written section current: "B" is at index 1.
    EXPECT_EQ(d->secIndex(), 1);
    EXPECT_TRUE(d->getSection(u"a"));
    EXPECT_EQ(d->secIndex(), 0);
    EXPECT_FALSE(d->getSection(u"c"));
    EXPECT_EQ(d->secIndex(), 0) << "a failed find keeps the current section";
    // A read that finds the key makes it current.
    d->readKey(u"B", u"k", kNoneName, "", ktInt);
    ASSERT_NE(d->key(), nullptr);
    EXPECT_EQ(d->key()->asInt(), 2);
}

TEST(SettingsModel, ListingsAndLookups) {
    auto d = emptyDoc();
    // sectionList is read only after getSectionList has filled it.
    d->getSectionList();
    EXPECT_TRUE(d->sectionList().isEmpty());
    d->writeKey("S", "a", 1, ktInt, kNoneName);
    d->writeMult("S", "m", {"x", "y"}, kNoneName);
    d->writeKey("S", "h1", 1, ktInt, "P1");
    d->writeKey("S", "h2", 1, ktInt, "P2");
    d->writeKey("T", "a", 1, ktInt, kNoneName);
    // "T" is only marked deleted, so it still appears in the list.
    d->delSection(u"t");
    d->getSectionList();
    EXPECT_EQ(d->sectionList(), QStringList({"S", "T"})); // deleted ones included
    ASSERT_TRUE(d->getSection(u"S"));
    TIniSection *s = d->section();
    s->getHeaderList();
    EXPECT_EQ(s->headerList(), QStringList({"P1", "P2"}));
    QList<TManagerKey> keys;
    // Only section-level keys are listed, so "h1" and "h2", which sit in headers, are not; a list
    // value is its items joined by CRLF.
    s->getKeyList(&keys);
    ASSERT_EQ(keys.size(), 2);
    EXPECT_EQ(keys[1].m_key, "m");
    EXPECT_EQ(keys[1].m_value, "x\r\ny");
    EXPECT_EQ(keys[1].m_tipo, ktMult);
    EXPECT_EQ(keys[1].m_myKey, s->keyAt(1));
    EXPECT_FALSE(s->getKey(u"h1", "P1")) << "GetKey searches section-level keys only";
    // keyOf reads koHeader after this failed lookup and koSection after the found one that
    // follows.
    EXPECT_EQ(s->keyOf(), koHeader);
    EXPECT_TRUE(s->getKey(u"A", kNoneName));
    EXPECT_EQ(s->keyOf(), koSection);
    ASSERT_TRUE(s->getHeader(u"p2"));
    TIniHeader *h = s->header();
    // Header keys are also found by position: index 0 is "h2", the only key of P2.
    EXPECT_TRUE(h->getKey(0));
    EXPECT_EQ(h->key()->nome(), "h2");
    // Index 1 is past the end: the find fails and keyIndex becomes -1.
    EXPECT_FALSE(h->getKey(1));
    EXPECT_EQ(h->keyIndex(), -1);
}

TEST(SettingsModel, ClearKeepsDescription) {
    auto d = parseText(crLf({"", "<Manager Norva Tools Desc=\"Lista\">", "<Section Nome=\"S\">",
                             "</Section>", "</Manager>"}));
    EXPECT_EQ(d->secCount(), 1);
    // clear drops the sections, the current section and the body, but keeps the description.
    d->clear();
    EXPECT_EQ(d->secCount(), 0);
    EXPECT_EQ(d->section(), nullptr);
    EXPECT_TRUE(d->body().isEmpty());
    // Rendering with "outra" still writes the kept description "Lista".
    EXPECT_EQ(render(*d, "outra"),
              crLf({"", "<Manager Norva Tools Desc=\"Lista\">", "</Manager>"}));
}

TEST(SettingsModel, ManyNamesStayAddressable) {
    // Long lists switch to the hashed index; lookups must agree with the linear ones.
    auto d = emptyDoc();
    // 500 keys spread over 40 sections (i % 40) and three headers in each (i % 3), so each section
    // holds 12 or 13 keys.
    for (int i = 0; i < 500; ++i)
        d->writeKey(QStringLiteral("Sec%1").arg(i % 40), QStringLiteral("Chave%1").arg(i), i, ktInt,
                    QStringLiteral("H%1").arg(i % 3));
    EXPECT_EQ(d->secCount(), 40);
    // Every seventh key is read back with names in another case.
    for (int i = 0; i < 500; i += 7)
        EXPECT_EQ(d->readKey(QStringLiteral("SEC%1").arg(i % 40), QStringLiteral("chave%1").arg(i),
                             QStringLiteral("h%1").arg(i % 3), "-1", ktInt)
                      .asInt(),
                  i);
    // A write in other case updates the existing key, so no section is added and the value becomes
    // 99.
    d->writeKey("sec0", "CHAVE0", 99, ktInt, "h0");
    EXPECT_EQ(d->secCount(), 40);
    EXPECT_EQ(d->readKey(u"Sec0", u"Chave0", u"H0", "-1", ktInt).asInt(), 99);
}

} // namespace
