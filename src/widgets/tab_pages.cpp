#include "widgets/tab_pages.h"

#include "core/settings_document.h"

#include <QTabWidget>

#include <algorithm>

void SetTabsVisible(QTabWidget *pages, const QStringList &captions, bool visible) {
    if (!pages)
        return;
    for (int i = 0; i < pages->count(); ++i) {
        const QString caption = pages->tabText(i);
        if (std::any_of(captions.begin(), captions.end(),
                        [&](const QString &c) { return SameName(c, caption); }))
            pages->setTabVisible(i, visible);
    }
}

bool ActivatePageByCaption(QTabWidget *pages, const QString &caption) {
    if (!pages)
        return false;
    for (int i = 0; i < pages->count(); ++i) {
        if (SameName(pages->tabText(i), caption)) {
            pages->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}
