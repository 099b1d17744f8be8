#pragma once

#include <QString>

// Number of skins with a fixed index.
inline constexpr int kSkinCount = 40;

// The skin of index 0-39; for any other index storedSkin (the user's stored skin), or
// "LiquidSky" when none is stored.
QString skinName(int index, const QString &storedSkin = QString());
