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
void SetCurrentSkinName(const QString &name) { SkinNameStore() = name; }
const QString &CurrentNavPaneStyleName() { return NavPaneStyleStore(); }
void SetCurrentNavPaneStyleName(const QString &name) { NavPaneStyleStore() = name; }
