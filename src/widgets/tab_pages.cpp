/*
 * Finds tabs of a QTabWidget by caption, compared through sameName, to show, hide or select them;
 * a null widget changes nothing.
 */
#include "widgets/tab_pages.h"

#include "core/settings_document.h"

#include <QTabWidget>

#include <algorithm>

void setTabsVisible(QTabWidget *pages, const QStringList &captions, bool visible) {
    if (!pages)
        return;
    for (int i = 0; i < pages->count(); ++i) {
        const QString caption = pages->tabText(i);
        // Every matching tab is changed, not only the first, so two tabs sharing a caption are
        // both shown or hidden.
        if (std::any_of(captions.begin(), captions.end(),
                        [&](const QString &c) { return sameName(c, caption); }))
            pages->setTabVisible(i, visible);
    }
}

bool activatePageByCaption(QTabWidget *pages, const QString &caption) {
    if (!pages)
        return false;
    for (int i = 0; i < pages->count(); ++i) {
        // The first match wins; later tabs with the same caption are never selected.
        if (sameName(pages->tabText(i), caption)) {
            pages->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}
