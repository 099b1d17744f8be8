#include "widgets/tab_pages.h"

#include "core/settings_document.h"

#include <QTabWidget>

#include <algorithm>

void SetTabsVisible(QTabWidget *aPages, const QStringList &aCaptions, bool aVisible) {
    if (!aPages)
        return;
    for (int i = 0; i < aPages->count(); ++i) {
        const QString caption = aPages->tabText(i);
        if (std::any_of(aCaptions.begin(), aCaptions.end(),
                        [&](const QString &c) { return SameName(c, caption); }))
            aPages->setTabVisible(i, aVisible);
    }
}

bool ActivatePageByCaption(QTabWidget *aPages, const QString &aCaption) {
    if (!aPages)
        return false;
    for (int i = 0; i < aPages->count(); ++i) {
        if (SameName(aPages->tabText(i), aCaption)) {
            aPages->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}
