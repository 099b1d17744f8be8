#pragma once

#include <QString>

class QListWidget;
class QListWidgetItem;
class QMenu;

// Check-list helpers shared by the killer pages.
QListWidgetItem *AddCheckItem(QListWidget *aList, const QString &aText, bool aChecked);
bool IsChecked(const QListWidgetItem *aItem);
// Sets every item's mark (aMark true/false), or inverts each when aInvert.
void MarkAll(QListWidget *aList, bool aMark, bool aInvert = false);
// Removes the items whose mark equals aChecked.
void RemoveMarked(QListWidget *aList, bool aChecked);
// A context-menu popup on aList.
QMenu *AttachPopup(QListWidget *aList);
