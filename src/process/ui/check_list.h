#pragma once

#include <QString>

class QListWidget;
class QListWidgetItem;
class QMenu;

// Check-list helpers shared by the killer pages.
QListWidgetItem *addCheckItem(QListWidget *list, const QString &text, bool checked);
bool isChecked(const QListWidgetItem *item);
// Sets every item's mark (mark true/false), or inverts each when invert.
void markAll(QListWidget *list, bool mark, bool invert = false);
// Removes the items whose mark equals checked.
void removeMarked(QListWidget *list, bool checked);
// A context-menu popup on list.
QMenu *attachPopup(QListWidget *list);
