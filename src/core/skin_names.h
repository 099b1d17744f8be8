#pragma once

#include <QString>

// Number of skins with a fixed index.
inline constexpr int kSkinCount = 40;

// The skin of index 0-39; for any other index aStoredSkin (the user's stored skin), or
// "LiquidSky" when none is stored.
QString SkinName(int aIndex, const QString &aStoredSkin = QString());
