/*
 * Seeded random documents full of awkward names, values and list items are saved, read back and
 * compared through a flat text dump and through the rendered body. A second test checks that text
 * with markup, ampersands and equals signs is written with no "Esc=" attribute and read back
 * verbatim, entities included. A table test fixes which texts need escaping as a name, a value or
 * a list item, and checks that unescaping any escaped text gives the input back.
 */
#include "settings_test_util.h"

#include "core/settings_escape.h"
#include "support/test_env.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace norva::test;

namespace {

// Texts that outside sources put into names, values and list items.
const QStringList kAwkward = {
    "Título \"entre aspas\"",
    "linha um\nlinha dois",
    "retorno\rsó",
    "</Section> fecha",
    "<Key Nome=\"falso\" Tipo=\"Integer\">",
    "item </key> no meio",
    "<Header Nome=\"x\">",
    "a Tipo=\"Integer\" b",
    "Esc=1 e x Esc=\"1\"",
    "&amp; já escapado &quot;",
    "</Header",
    "<Manager",
    "\uFEFFcomeça com a marca",
};

// Everything the document holds, as comparable text.
QString dump(TIniManager &doc) {
    // Walks sections in order, each section's own keys before its headers and their keys, so two
    // documents dump equal only if order, names, type words and values all match.
    QString out;
    for (int s = 0; s < doc.secCount(); ++s) {
        TIniSection *sec = doc.sectionAt(s);
        out += "S[" + sec->nome() + "]\n";
        // Generic lambda so one body serves both sections and headers, which both offer keyAt.
        auto keys = [&out](auto *owner, int count) {
            for (int k = 0; k < count; ++k) {
                const TIniKey *key = owner->keyAt(k);
                out += " K[" + key->nome() + "]" + typeWord(key->type()) + "=";
                // List keys are compared as their items joined with "|", every other type through
                // its text form.
                out += key->type() == ktMult ? key->valueMult().join("|") : key->asString();
                out += "\n";
            }
        };
        keys(sec, sec->keyCount());
        for (int h = 0; h < sec->headerCount(); ++h) {
            TIniHeader *header = sec->headerAt(h);
            out += " H[" + header->nome() + "]\n";
            keys(header, header->keyCount());
        }
    }
    return out;
}

// No part holds a digit, so the appended serial keeps names from different calls apart, even after
// a quarter of them are upper-cased.
QString randomName(QRandomGenerator &rng, int serial) {
    static const QStringList parts = {"Ação", "chave",   "KEY", "Pão", "São Paulo",
                                      "x",    "Ünïcode", "猫",  "Já",  "item"};
    QString name = parts[int(rng.bounded(parts.size()))];
    if (rng.bounded(4) == 0)
        name = name.toUpper();
    return name + QString::number(serial);
}

TKeyValue randomValue(QRandomGenerator &rng, TKeyType type) {
    switch (type) {
    case ktInt:
        // An arithmetic shift by 0 to 59 bits spreads magnitudes from the full 64-bit range down
        // to small numbers; a shift of 59 leaves values between -16 and 15.
        return TKeyValue(qint64(rng.generate64()) >> rng.bounded(60));
    case ktBool:
        return TKeyValue(rng.bounded(2) == 1);
    case ktFloat:
        // Multiples of 1/64 are exact in binary, so the text form reads back to the same double;
        // the range runs from -5000 to about 10624.98.
        return TKeyValue(double(rng.bounded(1000000)) / 64.0 - 5000);
    default:
        // Any other type gets text: one time in three an awkward string, otherwise markup with an
        // accented letter.
        return rng.bounded(3) == 0
                   ? TKeyValue(kAwkward[int(rng.bounded(kAwkward.size()))])
                   : TKeyValue(QStringLiteral("valor %1 é <b>bom</b>").arg(rng.bounded(99)));
    }
}

TEST(SettingsRoundTrip, GeneratedDocumentsSurviveSaveAndLoad) {
    const QString dir = newTestDir("roundtrip");
    // Thirty fixed seeds make every run produce the same documents, and SCOPED_TRACE names the
    // failing seed.
    for (quint32 seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        QRandomGenerator rng(seed);
        TIniManager doc(dir, QStringLiteral("doc%1").arg(seed), ".iniEx");
        int serial = 0;
        const int sections = 1 + int(rng.bounded(5));
        for (int s = 0; s < sections; ++s) {
            const QString section = rng.bounded(5) == 0
                                        ? kAwkward[int(rng.bounded(kAwkward.size()))]
                                        : randomName(rng, ++serial);
            for (int k = 0; k < 12; ++k) {
                // One key in three goes straight into the section; the rest go to an awkward
                // header or one of Cab0 to Cab2, so headers are often shared by several keys.
                const QString header = rng.bounded(3) == 0 ? kNoneName
                                       : rng.bounded(6) == 0
                                           ? kAwkward[int(rng.bounded(kAwkward.size()))]
                                           : QStringLiteral("Cab%1").arg(rng.bounded(3));
                // Awkward key names get the serial too, so drawing the same text twice still makes
                // two keys.
                const QString key =
                    rng.bounded(8) == 0
                        ? kAwkward[int(rng.bounded(kAwkward.size()))] + QString::number(++serial)
                        : randomName(rng, ++serial);
                // The type is drawn from the first five enumerators; ktMult takes the list path
                // below.
                const auto type = TKeyType(rng.bounded(5));
                if (type == ktMult) {
                    QStringList items;
                    // Zero to four items, so empty lists are written as well.
                    for (int i = int(rng.bounded(5)); i > 0; --i)
                        items << (rng.bounded(2) ? kAwkward[int(rng.bounded(kAwkward.size()))]
                                                 : QStringLiteral("<a href=\"x\">%1</a>").arg(i));
                    doc.writeMult(section, key, items, header);
                } else {
                    doc.writeKey(section, key, randomValue(rng, type), type, header);
                }
            }
        }
        // Quotes in the description exercise escaping of the Manager line's Desc attribute.
        ASSERT_TRUE(doc.save("Gerado \"com aspas\""));
        TIniManager loaded(dir, QStringLiteral("doc%1").arg(seed), ".iniEx");
        EXPECT_TRUE(loaded.skipped().isEmpty());
        EXPECT_EQ(loaded.desc(), "Gerado \"com aspas\"");
        EXPECT_EQ(dump(loaded), dump(doc));
        EXPECT_EQ(render(loaded), render(doc, "Gerado \"com aspas\""));
    }
}

// Ampersands, equals signs, tags and already-escaped entities trigger no escaping, so the body
// holds no "Esc=" and values come back exactly as written, entities not decoded.
TEST(SettingsRoundTrip, PlainTextIsWrittenWithoutEscapes) {
    auto d = parseText(
        crLf({"", "<Manager Norva Tools Desc=\"a & b = c\">", "<Section Nome=\"x=y & z\">",
              "    <Key Nome=\"Tom & Jerry\" Tipo=\"String\">", "      <b>negrito</b> &amp;",
              "    </key>", "    <Key Nome=\"l\" Tipo=\"Mult\">", "<i>item</i> &lt;", "x = y",
              "    </key>", "</Section>", "</Manager>"}));
    const QString rendered = render(*d);
    EXPECT_FALSE(rendered.contains("Esc="));
    EXPECT_EQ(d->readKey(u"x=y & z", u"Tom & Jerry", kNoneName, "", ktString).asString(),
              "<b>negrito</b> &amp;");
    EXPECT_EQ(d->readMult(u"x=y & z", u"l", kNoneName), QStringList({"<i>item</i> &lt;", "x = y"}));
}

// Each row says whether the text needs escaping as a name, a value or a list item: quotes matter
// only in a name, "</key>" only in an item, a newline or a "<Key" opening everywhere, and "Tipo="
// or "nome=" only after a blank, so "aTipo=b" needs nothing.
TEST(SettingsRoundTrip, EscapeDecisionTable) {
    struct Case {
        const char *text;
        bool name, value, item;
    } cases[] = {
        {"simples", false, false, false}, {"a \"b\"", true, false, false},
        {"a\nb", true, true, true},       {"x </key> y", false, false, true},
        {"<Key", true, true, true},       {"</Key", true, true, true},
        {"a Tipo=b", true, false, false}, {"a nome=b", true, false, false},
        {"aTipo=b", false, false, false}, {"<b> & =", false, false, false},
    };
    for (const Case &c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(nameNeedsEscape(t), c.name) << c.text;
        EXPECT_EQ(valueNeedsEscape(t), c.value) << c.text;
        EXPECT_EQ(itemNeedsEscape(t), c.item) << c.text;
        // Escaping must be reversible for every row, including texts that would never be escaped.
        EXPECT_EQ(unescapedText(escapedText(t)), t) << c.text;
    }
}

} // namespace
