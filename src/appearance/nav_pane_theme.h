#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

// Colour themes of the main window's navigation pane.
enum class TNavPaneTheme { Standard, XPBlue, XPSilver, XPOlive, Custom };

// The names of the navigation-pane style list, in its order.
const QStringList &NavPaneStyleNames();
// The theme of one of those names (exact, case-sensitive); none for any other text.
std::optional<TNavPaneTheme> NavPaneThemeOfName(QStringView aName);
QString NavPaneThemeName(TNavPaneTheme aTheme);

// What a skin's name says about the navigation pane: its theme and the text the style list
// shows ("Silver", "Blue", "Olive" or "Standard").
struct TSkinNavPane {
    TNavPaneTheme theme = TNavPaneTheme::Standard;
    QString listText;
};

// Words of the skin name, tested case-sensitively group by group; a later match overrides an
// earlier one. None when the name holds none of the words (the theme stays as it was).
std::optional<TSkinNavPane> NavPaneOfSkin(QStringView aSkin);

// The style sheet of the navigation pane for a theme name of the list; empty for other names.
QString NavPaneStyleSheet(const QString &aTheme);
QString NavPaneStyleSheet(TNavPaneTheme aTheme);
