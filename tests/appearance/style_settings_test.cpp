/*
 * Checks readStyleSettings and saveStyleSettings on a TIniManager: defaults when Estilos.iniEx is
 * missing, without the read creating it, a save and reload of all five keys, and the name lists
 * and lookups for scroll modes and look kinds.
 */
#include "appearance/style_settings.h"

#include "core/settings_document.h"
#include "support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(StyleSettings, FirstStartWithoutTheFileGivesTheDefaults) {
    const QString dir = norva::test::newTestDir(QStringLiteral("style-first"));
    TIniManager doc(dir, kStyleFileName, kStyleFileExt);
    const TStyleSettings s = readStyleSettings(doc);
    EXPECT_TRUE(s.Native);
    EXPECT_EQ(s.Estilo, "LiquidSky");
    EXPECT_EQ(s.EstiloJV, "Standard");
    EXPECT_EQ(s.Scroll, "Classic");
    EXPECT_EQ(s.Office, "Standard");
    // Reading alone must not create the file.
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/Estilos.iniEx")));
}

TEST(StyleSettings, TheFiveKeysSurviveASaveAndAReload) {
    const QString dir = norva::test::newTestDir(QStringLiteral("style-save"));
    // Fields in order: Native, Estilo, EstiloJV, Scroll, Office, matching the defaults checked
    // above.
    const TStyleSettings saved{false, QStringLiteral("Office2007Pink"), QStringLiteral("Silver"),
                               QStringLiteral("Hybrid"), QStringLiteral("Office11")};
    {
        TIniManager doc(dir, kStyleFileName, kStyleFileExt);
        ASSERT_TRUE(saveStyleSettings(doc, saved));
    }
    QFile file(dir + QStringLiteral("/Estilos.iniEx"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The description passed to the save is looked for in the raw file text.
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).contains(QLatin1String("Estilo dos forms")));

    TIniManager reread(dir, kStyleFileName, kStyleFileExt);
    EXPECT_EQ(readStyleSettings(reread), saved);
    // The keys stand directly in the section "Estilos".
    EXPECT_EQ(reread.readKey(u"Estilos", u"Estilo", kNoneName, {}, ktString).asString(),
              "Office2007Pink");
}

TEST(StyleSettings, ListNamesMapToModes) {
    EXPECT_EQ(scrollModeNames(), QStringList({"Classic", "Default", "Hybrid", "Touch"}));
    EXPECT_EQ(scrollModeOfName(u"Touch"), TScrollMode::Touch);
    // Lookups are case-sensitive: "touch" maps to nothing.
    EXPECT_FALSE(scrollModeOfName(u"touch").has_value());
    EXPECT_EQ(lookKindNames(), QStringList({"Flat", "Office11", "Standard", "UltraFlat"}));
    EXPECT_EQ(lookKindOfName(u"UltraFlat"), TLookKind::UltraFlat);
    EXPECT_FALSE(lookKindOfName(u"Office2003").has_value());
}

} // namespace
