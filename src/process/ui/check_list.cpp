#include "process/ui/check_list.h"

#include <QListWidget>
#include <QMenu>

QListWidgetItem *AddCheckItem(QListWidget *aList, const QString &aText, bool aChecked) {
    auto *item = new QListWidgetItem(aText, aList);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(aChecked ? Qt::Checked : Qt::Unchecked);
    return item;
}

bool IsChecked(const QListWidgetItem *aItem) { return aItem->checkState() == Qt::Checked; }

void MarkAll(QListWidget *aList, bool aMark, bool aInvert) {
    for (int i = 0; i < aList->count(); ++i) {
        QListWidgetItem *item = aList->item(i);
        const bool mark = aInvert ? !IsChecked(item) : aMark;
        item->setCheckState(mark ? Qt::Checked : Qt::Unchecked);
    }
}

void RemoveMarked(QListWidget *aList, bool aChecked) {
    for (int i = aList->count() - 1; i >= 0; --i)
        if (IsChecked(aList->item(i)) == aChecked)
            delete aList->takeItem(i);
}

QMenu *AttachPopup(QListWidget *aList) {
    auto *menu = new QMenu(aList);
    aList->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(aList, &QWidget::customContextMenuRequested, menu,
                     [aList, menu](const QPoint &aPos) { menu->popup(aList->mapToGlobal(aPos)); });
    return menu;
}
