#pragma once

#include <QString>

// The skin and navigation-pane style chosen in the style window, kept for the whole run; other
// windows read them. UI thread only.
const QString &currentSkinName();
void setCurrentSkinName(const QString &name);
const QString &currentNavPaneStyleName();
void setCurrentNavPaneStyleName(const QString &name);
