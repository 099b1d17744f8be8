/*
 * Keeps the skin and nav-pane style names in function-local statics, starting as LiquidSky and
 * Standard; the getters return references, so a later set shows through them.
 */
#include "appearance/current_style.h"

namespace {
QString &skinNameStore() {
    static QString name = QStringLiteral("LiquidSky");
    return name;
}
QString &navPaneStyleStore() {
    static QString name = QStringLiteral("Standard");
    return name;
}
} // namespace

const QString &currentSkinName() {
    return skinNameStore();
}
void setCurrentSkinName(const QString &name) {
    skinNameStore() = name;
}
const QString &currentNavPaneStyleName() {
    return navPaneStyleStore();
}
void setCurrentNavPaneStyleName(const QString &name) {
    navPaneStyleStore() = name;
}
