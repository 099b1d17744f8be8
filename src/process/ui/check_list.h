#pragma once

#include <QString>

class QListWidget;
class QListWidgetItem;
class QMenu;

// Check-list helpers shared by the killer pages.
QListWidgetItem *AddCheckItem(QListWidget *list, const QString &text, bool checked);
bool IsChecked(const QListWidgetItem *item);
// Sets every item's mark (mark true/false), or inverts each when invert.
void MarkAll(QListWidget *list, bool mark, bool invert = false);
// Removes the items whose mark equals checked.
void RemoveMarked(QListWidget *list, bool checked);
// A context-menu popup on list.
QMenu *AttachPopup(QListWidget *list);
