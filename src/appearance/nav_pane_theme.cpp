/*
 * Maps navigation-pane themes to their names, to the texts older settings stored, and to the skins
 * whose names hold certain words, and builds the Qt style sheets for the pane's QToolBox headers.
 * A theme's position in navPaneStyleNames is its underlying value, and both name conversions rely
 * on it.
 */
#include "appearance/nav_pane_theme.h"

#include <array>
#include <initializer_list>

namespace {

// Each word is tested as a case-sensitive substring of a skin name; oldText is matched whole
// against stored text.
struct TWordGroup {
    std::initializer_list<const char *> words;
    TNavPaneTheme theme;
    const char *oldText; // what older versions stored for the group's theme
};

// Tested in this order; the odd spellings are the stored rule and stay as they are.
const std::array<TWordGroup, 4> kWordGroups = {{
    {{"Dark", "Gray", "Silver", "gray", "silver", "dark", "Valantine", "valantine", "Pink", "pink",
      "Coffee", "coffee", "Foggy", "foggy", "Pump", "pump", "Sharp", "shar"},
     TNavPaneTheme::XPSilver,
     "Silver"},
    {{"Blue", "blue", "Ocean", "Seven", "seven", "Stardust", "stardutst", "Summer", "summer",
      "vs2010", "Vs2010", "Xmas200", "xmas200"},
     TNavPaneTheme::XPBlue,
     "Blue"},
    {{"Olive", "olive", "Spring", "spring"}, TNavPaneTheme::XPOlive, "Olive"},
    {{"Alpha", "alpha", "White", "white"}, TNavPaneTheme::Standard, "Standard"},
}};

// The four colours fill %1 to %4 of xpSheet in this order: gradient top, gradient bottom, border,
// text.
struct TThemeSheet {
    const char *tabTop;
    const char *tabBottom;
    const char *border;
    const char *text;
};

// Office-2003-like headers; the open page's header is amber in every XP theme.
QString xpSheet(const TThemeSheet &sheet) {
    return QStringLiteral(
               "QToolBox::tab{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 %1,"
               "stop:1 %2);border:1px solid %3;border-radius:3px;color:%4;font-weight:bold;"
               "padding-left:6px;}"
               "QToolBox::tab:hover{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,"
               "stop:0 #fff6d8,stop:1 #ffd98c);color:#2a1d00;}"
               "QToolBox::tab:selected{background:qlineargradient(x1:0,y1:0,x2:0,y2:1,"
               "stop:0 #ffe6a0,stop:1 #f8b84e);border-color:#c08a2a;color:#2a1d00;}")
        .arg(QLatin1String(sheet.tabTop), QLatin1String(sheet.tabBottom),
             QLatin1String(sheet.border), QLatin1String(sheet.text));
}

} // namespace

// Position is the theme's underlying value: index 1 casts to the theme named XPBlue, and
// navPaneThemeName reads the same slot back.
const QStringList &navPaneStyleNames() {
    static const QStringList names = {QStringLiteral("Standard"), QStringLiteral("XPBlue"),
                                      QStringLiteral("XPSilver"), QStringLiteral("XPOlive"),
                                      QStringLiteral("Custom")};
    return names;
}

// The match is exact and case-sensitive: "XPBlue" gives index 1, while "xpblue" or "Blue" gives
// nullopt.
std::optional<TNavPaneTheme> navPaneThemeOfName(QStringView name) {
    const qsizetype i = navPaneStyleNames().indexOf(name.toString());
    if (i < 0)
        return std::nullopt;
    return static_cast<TNavPaneTheme>(i);
}

QString navPaneThemeName(TNavPaneTheme theme) {
    return navPaneStyleNames().at(static_cast<int>(theme));
}

// Current names are tried first, then older texts: "Silver" is no current name, so the groups map
// it to XPSilver.
std::optional<TNavPaneTheme> navPaneThemeOfStored(QStringView text) {
    if (const auto theme = navPaneThemeOfName(text))
        return theme;
    for (const TWordGroup &group : kWordGroups)
        if (text == QLatin1String(group.oldText))
            return group.theme;
    return std::nullopt;
}

// break leaves only the current group's words; later groups are still tested, so a skin holding
// words of two groups takes the later one, e.g. "DarkBlue" gives XPBlue. A skin with no listed
// word, such as LiquidSky, gives nullopt.
std::optional<TSkinNavPane> navPaneOfSkin(QStringView skin) {
    std::optional<TSkinNavPane> found;
    for (const TWordGroup &group : kWordGroups)
        for (const char *word : group.words)
            if (skin.contains(QLatin1String(word), Qt::CaseSensitive)) {
                found = TSkinNavPane{group.theme, navPaneThemeName(group.theme)};
                break;
            }
    return found;
}

// A name outside the list, including one in the wrong case, gives an empty sheet.
QString navPaneStyleSheet(const QString &themeArg) {
    const auto theme = navPaneThemeOfName(themeArg);
    return theme ? navPaneStyleSheet(*theme) : QString();
}

QString navPaneStyleSheet(TNavPaneTheme theme) {
    // Standard and Custom use palette roles and so follow the skin's palette; the XP themes use
    // fixed colours.
    switch (theme) {
    case TNavPaneTheme::Standard:
        // Follows the skin's own colours.
        return QStringLiteral("QToolBox::tab{background:palette(button);color:palette(button-text);"
                              "border:1px solid palette(mid);border-radius:2px;padding-left:6px;}"
                              "QToolBox::tab:selected{font-weight:bold;}");
    case TNavPaneTheme::XPBlue:
        return xpSheet({"#e3ecfc", "#a9c4ef", "#7b9bd1", "#0f2d66"});
    case TNavPaneTheme::XPSilver:
        return xpSheet({"#f7f8fb", "#c9ccd8", "#9a9fb0", "#262a35"});
    case TNavPaneTheme::XPOlive:
        return xpSheet({"#f2f6df", "#c4d197", "#8f9f58", "#2c3a0c"});
    case TNavPaneTheme::Custom:
        // The skin's accent on the headers.
        return QStringLiteral(
            "QToolBox::tab{background:palette(button);color:palette(button-text);"
            "border:1px solid palette(mid);border-left:5px solid palette(highlight);"
            "border-radius:2px;padding-left:6px;}"
            "QToolBox::tab:selected{background:palette(highlight);"
            "color:palette(highlighted-text);font-weight:bold;}");
    }
    // Reached only for a value outside the listed enumerators.
    return QString();
}
