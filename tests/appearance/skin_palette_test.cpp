/*
 * Checks the palette every known skin gets and the fallback for unknown names. The loop walks
 * skinName over all kSkinCount indices and checks window lightness against a fixed list of dark
 * names, contrast ratios for the main text roles and disabled text, and that no two skins share a
 * highlight colour. A second test checks highlight hues for skins whose names suggest a colour.
 */
#include "appearance/skin_looks.h"
#include "appearance/ui/skin_style.h"
#include "core/skin_names.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// Skins whose window lightness must be below 0.3; every other known skin must be above 0.75, so no
// skin may fall between.
const QSet<QString> kDarkSkins = {
    "Black",        "DarkSide",        "Darkroom",        "DevExpressDarkStyle",
    "HighContrast", "Office2007Black", "Office2010Black", "TheAsphaltWorld",
    "VS2010"};

TEST(SkinPalette, DarkNamesLookDarkTheRestLightAndAllRead) {
    QSet<QRgb> accents;
    for (int i = 0; i < kSkinCount; ++i) {
        const QString skin = skinName(i);
        SCOPED_TRACE(skin.toStdString());
        ASSERT_TRUE(isKnownSkin(skin));
        const QPalette pal = skinPalette(skin);
        const double lightness = pal.color(QPalette::Window).lightnessF();
        if (kDarkSkins.contains(skin))
            EXPECT_LT(lightness, 0.3);
        else
            EXPECT_GT(lightness, 0.75);
        // Plain text on its own background must reach a ratio of 7.0; highlighted text and links
        // below only need 4.5.
        EXPECT_GE(contrastRatio(pal.color(QPalette::WindowText), pal.color(QPalette::Window)), 7.0);
        EXPECT_GE(contrastRatio(pal.color(QPalette::Text), pal.color(QPalette::Base)), 7.0);
        EXPECT_GE(contrastRatio(pal.color(QPalette::ButtonText), pal.color(QPalette::Button)), 7.0);
        EXPECT_GE(
            contrastRatio(pal.color(QPalette::HighlightedText), pal.color(QPalette::Highlight)),
            4.5);
        EXPECT_GE(contrastRatio(pal.color(QPalette::Link), pal.color(QPalette::Base)), 4.5);
        // Disabled text is fainter than enabled text but still there.
        const double disabled = contrastRatio(pal.color(QPalette::Disabled, QPalette::WindowText),
                                              pal.color(QPalette::Disabled, QPalette::Window));
        // Disabled text must lie strictly between 1.8 and the enabled ratio of the same skin,
        // fainter but still readable.
        EXPECT_GT(disabled, 1.8);
        EXPECT_LT(disabled,
                  contrastRatio(pal.color(QPalette::WindowText), pal.color(QPalette::Window)));
        accents.insert(pal.color(QPalette::Highlight).rgb());
    }
    // Highlights go into a set, so its size equals kSkinCount only if no two skins share an
    // accent.
    EXPECT_EQ(accents.size(), kSkinCount); // each skin has its own accent
}

TEST(SkinPalette, AccentsFitTheNames) {
    struct TAccent {
        const char *skin;
        // Both bounds are inclusive; QColor::hue gives -1 for a grey colour, which fails every
        // range here.
        int hueFrom, hueTo; // degrees
    };
    const TAccent cases[] = {
        {"Blue", 200, 230},         {"Office2007Blue", 200, 230}, {"Pumpkin", 15, 35},
        {"Caramel", 20, 40},        {"Coffee", 15, 35},           {"Valentine", 335, 359},
        {"Springtime", 80, 130},    {"Office2007Green", 80, 130}, {"Office2007Pink", 310, 350},
        {"Xmas2008Blue", 350, 359},
    };
    for (const TAccent &c : cases) {
        const int hue = skinPalette(QString::fromLatin1(c.skin)).color(QPalette::Highlight).hue();
        EXPECT_GE(hue, c.hueFrom) << c.skin;
        EXPECT_LE(hue, c.hueTo) << c.skin;
    }
}

TEST(SkinPalette, AnUnknownNameGetsTheDefaultSkin) {
    EXPECT_FALSE(isKnownSkin(u"NoSuchSkin"));
    EXPECT_FALSE(isKnownSkin(u"liquidsky"));
    // Unknown names, the lowercase "liquidsky" among them, get LiquidSky's palette; comparing with
    // Black shows the fallback is not one palette for every name.
    EXPECT_EQ(skinPalette(QStringLiteral("NoSuchSkin")), skinPalette(QStringLiteral("LiquidSky")));
    EXPECT_NE(skinPalette(QStringLiteral("Black")), skinPalette(QStringLiteral("LiquidSky")));
}

} // namespace
