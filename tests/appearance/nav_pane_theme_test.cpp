#include "appearance/nav_pane_theme.h"

#include <gtest/gtest.h>

namespace {

struct TSkinCase {
    const char *skin;
    std::optional<TNavPaneTheme> theme;
    const char *listText;
};

TEST(NavPaneTheme, SkinWordsGiveTheThemeAndTheLaterGroupWins) {
    using enum TNavPaneTheme;
    const TSkinCase cases[] = {
        {"Office2007Silver", XPSilver, "Silver"},
        {"DarkSide", XPSilver, "Silver"},
        {"Pumpkin", XPSilver, "Silver"},
        {"Coffee", XPSilver, "Silver"},
        {"sharpie", XPSilver, "Silver"},
        {"Office2010Blue", XPBlue, "Blue"},
        {"GlassOceans", XPBlue, "Blue"},
        {"Summer2008", XPBlue, "Blue"},
        {"Xmas2008Blue", XPBlue, "Blue"},
        {"Vs2010", XPBlue, "Blue"},
        {"Springtime", XPOlive, "Olive"},
        {"Whiteprint", Standard, "Standard"},
        // Later groups override earlier ones wherever the words stand in the name.
        {"BlueWhite", Standard, "Standard"},
        {"WhiteBlue", Standard, "Standard"},
        {"DarkBlue", XPBlue, "Blue"},
        {"OliveGray", XPOlive, "Olive"},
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
        const auto found = NavPaneOfSkin(QString::fromLatin1(c.skin));
        ASSERT_EQ(found.has_value(), c.theme.has_value());
        if (found) {
            EXPECT_EQ(found->theme, *c.theme);
            EXPECT_EQ(found->listText, QLatin1String(c.listText));
        }
    }
}

TEST(NavPaneTheme, OnlyTheFiveNamesAreThemes) {
    EXPECT_EQ(NavPaneStyleNames(),
              QStringList({"Standard", "XPBlue", "XPSilver", "XPOlive", "Custom"}));
    QStringList sheets;
    for (const QString &name : NavPaneStyleNames()) {
        ASSERT_TRUE(NavPaneThemeOfName(name).has_value()) << name.toStdString();
        EXPECT_EQ(NavPaneThemeName(*NavPaneThemeOfName(name)), name);
        const QString sheet = NavPaneStyleSheet(name);
        EXPECT_TRUE(sheet.contains(QLatin1String("QToolBox::tab"))) << name.toStdString();
        EXPECT_FALSE(sheets.contains(sheet)) << name.toStdString();
        sheets << sheet;
    }
    for (const char *other : {"Silver", "Blue", "xpblue", "XPBlue ", ""}) {
        EXPECT_FALSE(NavPaneThemeOfName(QString::fromLatin1(other)).has_value()) << other;
        EXPECT_TRUE(NavPaneStyleSheet(QString::fromLatin1(other)).isEmpty()) << other;
    }
}

} // namespace
