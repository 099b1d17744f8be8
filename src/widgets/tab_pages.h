#pragma once

#include <QStringList>

class QTabWidget;

// Shows or hides every tab of pages whose caption equals one of captions (ASCII case ignored).
void setTabsVisible(QTabWidget *pages, const QStringList &captions, bool visible);

// Selects the first tab of pages with caption caption (ASCII case ignored); false when none.
bool activatePageByCaption(QTabWidget *pages, const QString &caption);
