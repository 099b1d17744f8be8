#include "process/ui/check_list.h"

#include <QListWidget>
#include <QMenu>

QListWidgetItem *AddCheckItem(QListWidget *list, const QString &text, bool checked) {
    auto *item = new QListWidgetItem(text, list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

bool IsChecked(const QListWidgetItem *item) { return item->checkState() == Qt::Checked; }

void MarkAll(QListWidget *list, bool markArg, bool invert) {
    for (int i = 0; i < list->count(); ++i) {
        QListWidgetItem *item = list->item(i);
        const bool mark = invert ? !IsChecked(item) : markArg;
        item->setCheckState(mark ? Qt::Checked : Qt::Unchecked);
    }
}

void RemoveMarked(QListWidget *list, bool checked) {
    for (int i = list->count() - 1; i >= 0; --i)
        if (IsChecked(list->item(i)) == checked)
            delete list->takeItem(i);
}

QMenu *AttachPopup(QListWidget *list) {
    auto *menu = new QMenu(list);
    list->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(list, &QWidget::customContextMenuRequested, menu,
                     [list, menu](const QPoint &pos) { menu->popup(list->mapToGlobal(pos)); });
    return menu;
}
