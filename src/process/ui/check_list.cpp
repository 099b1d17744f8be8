/*
 * Free helpers that turn a QListWidget into a check list. Items are created user-checkable with an
 * explicit state, and the bulk operations walk the list by index, reading that state back through
 * isChecked.
 */
#include "process/ui/check_list.h"

#include <QListWidget>
#include <QMenu>

QListWidgetItem *addCheckItem(QListWidget *list, const QString &text, bool checked) {
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

bool isChecked(const QListWidgetItem *item) {
    return item->checkState() == Qt::Checked;
}

void markAll(QListWidget *list, bool markArg, bool invert) {
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        const bool mark = invert ? !isChecked(item) : markArg;
        item->setCheckState(mark ? Qt::Checked : Qt::Unchecked);
    }
}

// Walks from the last index down so each takeItem leaves the items not yet visited at their
// indices. The taken item is deleted here because takeItem returns it to the caller.
void removeMarked(QListWidget *list, bool checked) {
    for (int i = list->count() - 1; i >= 0; --i)
        if (isChecked(list->item(i)) == checked)
            delete list->takeItem(i);
}

QMenu *attachPopup(QListWidget *list) {
    auto *menu = new QMenu(list);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is parented to list, so it goes with the list; pos arrives in list coordinates and
    // is mapped to global for popup.
    QObject::connect(list, &QWidget::customContextMenuRequested, menu,
                     [list, menu](const QPoint &pos) { menu->popup(list->mapToGlobal(pos)); });
    return menu;
}
