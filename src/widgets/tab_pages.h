#pragma once

#include <QStringList>

class QTabWidget;

// Shows or hides every tab of aPages whose caption equals one of aCaptions (ASCII case ignored).
void SetTabsVisible(QTabWidget *aPages, const QStringList &aCaptions, bool aVisible);

// Selects the first tab of aPages with caption aCaption (ASCII case ignored); false when none.
bool ActivatePageByCaption(QTabWidget *aPages, const QString &aCaption);
