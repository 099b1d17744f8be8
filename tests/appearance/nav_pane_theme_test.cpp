/*
 * Checks how skin names, stored texts and list names turn into navigation-pane themes.
 * navPaneOfSkin gives a theme and its list text when the skin name holds a known word, with later
 * word groups winning, and nothing otherwise. navPaneThemeOfStored also reads the short texts
 * "Blue", "Silver" and "Olive". navPaneThemeOfName and navPaneStyleSheet accept only the five
 * names navPaneStyleNames lists, each with a sheet of its own.
 */
#include "appearance/nav_pane_theme.h"

#include <gtest/gtest.h>

namespace {

// One row per skin name; theme is nullopt when no word should match, and listText is then empty
// and never read.
struct TSkinCase {
    const char *skin;
    std::optional<TNavPaneTheme> theme;
    const char *listText;
};

TEST(NavPaneTheme, SkinWordsGiveTheThemeAndTheLaterGroupWins) {
    using enum TNavPaneTheme;
    const TSkinCase cases[] = {
        {"Office2007Silver", XPSilver, "XPSilver"},
        {"DarkSide", XPSilver, "XPSilver"},
        {"Pumpkin", XPSilver, "XPSilver"},
        {"Coffee", XPSilver, "XPSilver"},
        {"sharpie", XPSilver, "XPSilver"},
        {"Office2010Blue", XPBlue, "XPBlue"},
        {"GlassOceans", XPBlue, "XPBlue"},
        {"Summer2008", XPBlue, "XPBlue"},
        {"Xmas2008Blue", XPBlue, "XPBlue"},
        {"Vs2010", XPBlue, "XPBlue"},
        {"Springtime", XPOlive, "XPOlive"},
        {"Whiteprint", Standard, "Standard"},
        // Later groups override earlier ones wherever the words stand in the name.
        {"BlueWhite", Standard, "Standard"},
        {"WhiteBlue", Standard, "Standard"},
        {"DarkBlue", XPBlue, "XPBlue"},
        {"OliveGray", XPOlive, "XPOlive"},
        // No word: the theme stays as it was. The tests are case-sensitive and use the words
        // exactly as listed.
        {"LiquidSky", std::nullopt, ""},
        {"Black", std::nullopt, ""},
        {"VS2010", std::nullopt, ""},
        {"Valentine", std::nullopt, ""},
        {"BLUE", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const TSkinCase &c : cases) {
        SCOPED_TRACE(c.skin);
        const auto found = navPaneOfSkin(QString::fromLatin1(c.skin));
        // ASSERT rather than EXPECT ends the row before *c.theme is read when only one side has a
        // value.
        ASSERT_EQ(found.has_value(), c.theme.has_value());
        if (found) {
            EXPECT_EQ(found->theme, *c.theme);
            EXPECT_EQ(found->listText, QLatin1String(c.listText));
        }
    }
}

TEST(NavPaneTheme, StoredTextsReadAsTheItemTheyMeant) {
    using enum TNavPaneTheme;
    // Exact case matters: "blue" and "XP Blue" read as nothing, while the short forms in exact
    // case still map to their XP themes.
    const std::pair<const char *, std::optional<TNavPaneTheme>> cases[] = {
        {"Standard", Standard},
        {"XPBlue", XPBlue},
        {"XPSilver", XPSilver},
        {"XPOlive", XPOlive},
        {"Custom", Custom},
        // What older versions stored after a skin chose the theme.
        {"Blue", XPBlue},
        {"Silver", XPSilver},
        {"Olive", XPOlive},
        {"blue", std::nullopt},
        {"XP Blue", std::nullopt},
        {"", std::nullopt},
    };
    // The function returns an optional, so the nullopt rows check the refusals as well as the
    // matches.
    for (const auto &[text, theme] : cases)
        EXPECT_EQ(navPaneThemeOfStored(QString::fromLatin1(text)), theme) << text;
}

TEST(NavPaneTheme, OnlyTheFiveNamesAreThemes) {
    // The order of the five names is checked, not just the set.
    EXPECT_EQ(navPaneStyleNames(),
              QStringList({"Standard", "XPBlue", "XPSilver", "XPOlive", "Custom"}));
    QStringList sheets;
    for (const QString &name : navPaneStyleNames()) {
        ASSERT_TRUE(navPaneThemeOfName(name).has_value()) << name.toStdString();
        // Name to theme and back must give the same name, so the two mappings stay inverse for
        // every listed name.
        EXPECT_EQ(navPaneThemeName(*navPaneThemeOfName(name)), name);
        const QString sheet = navPaneStyleSheet(name);
        EXPECT_TRUE(sheet.contains(QLatin1String("QToolBox::tab"))) << name.toStdString();
        // Each sheet must differ from every earlier one, so no two themes give the pane the same
        // sheet.
        EXPECT_FALSE(sheets.contains(sheet)) << name.toStdString();
        sheets << sheet;
    }
    // Short stored texts, wrong case, a trailing space and the empty string are not names here,
    // and each gets an empty sheet.
    for (const char *other : {"Silver", "Blue", "xpblue", "XPBlue ", ""}) {
        EXPECT_FALSE(navPaneThemeOfName(QString::fromLatin1(other)).has_value()) << other;
        EXPECT_TRUE(navPaneStyleSheet(QString::fromLatin1(other)).isEmpty()) << other;
    }
}

} // namespace
