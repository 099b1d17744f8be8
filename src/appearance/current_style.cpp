#include "appearance/current_style.h"

namespace {
QString &SkinNameStore() {
    static QString name = QStringLiteral("LiquidSky");
    return name;
}
QString &NavPaneStyleStore() {
    static QString name = QStringLiteral("Standard");
    return name;
}
} // namespace

const QString &CurrentSkinName() { return SkinNameStore(); }
void SetCurrentSkinName(const QString &aName) { SkinNameStore() = aName; }
const QString &CurrentNavPaneStyleName() { return NavPaneStyleStore(); }
void SetCurrentNavPaneStyleName(const QString &aName) { NavPaneStyleStore() = aName; }
