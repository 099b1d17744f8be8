#pragma once

#include <QString>

// The skin and navigation-pane style chosen in the style window, kept for the whole run; other
// windows read them. UI thread only.
const QString &CurrentSkinName();
void SetCurrentSkinName(const QString &name);
const QString &CurrentNavPaneStyleName();
void SetCurrentNavPaneStyleName(const QString &name);
