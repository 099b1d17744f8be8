#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Colour themes of the main window's navigation pane.
enum class TNavPaneTheme { Standard, XPBlue, XPSilver, XPOlive, Custom };

// The names of the navigation-pane style list, in its order.
const QStringList &navPaneStyleNames();
// The theme of one of those names (exact, case-sensitive); none for any other text.
std::optional<TNavPaneTheme> navPaneThemeOfName(QStringView name);
QString navPaneThemeName(TNavPaneTheme theme);
// The theme a stored "EstiloJV" means: one of the five names, or "Silver", "Blue" or "Olive",
// which older versions stored after a skin had chosen the theme. None for any other text.
std::optional<TNavPaneTheme> navPaneThemeOfStored(QStringView text);

// What a skin's name says about the navigation pane: its theme and the item of the style list
// that shows it ("XPSilver", "XPBlue", "XPOlive" or "Standard").
struct TSkinNavPane {
    TNavPaneTheme theme = TNavPaneTheme::Standard;
    QString listText;
};

// Words of the skin name, tested case-sensitively group by group; a later match overrides an
// earlier one. None when the name holds none of the words (the theme stays as it was).
std::optional<TSkinNavPane> navPaneOfSkin(QStringView skin);

// The style sheet of the navigation pane for a theme name of the list; empty for other names.
QString navPaneStyleSheet(const QString &theme);
QString navPaneStyleSheet(TNavPaneTheme theme);
