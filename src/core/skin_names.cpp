/*
 * Maps a skin index to its name. Indices 0 to kSkinCount - 1 pick an entry from a fixed table, and
 * any other index falls back to the stored skin, or to "LiquidSky" when none is stored.
 */
#include "core/skin_names.h"

namespace {
// A skin's index is its position in this list, so reordering entries changes which skin a stored
// index selects.
const char *const kSkins[kSkinCount] = {
    "Black",
    "Blue",
    "Blueprint",
    "Caramel",
    "Coffee",
    "DarkSide",
    "Darkroom",
    "DevExpressStyle",
    "DevExpressDarkStyle",
    "Foggy",
    "GlassOceans",
    "HighContrast",
    "iMaginary",
    "Lilian",
    "LiquidSky",
    "LondonLiquidSky",
    "McSkin",
    "MoneyTwins",
    "Office2007Black",
    "Office2007Blue",
    "Office2007Green",
    "Office2007Pink",
    "Office2007Silver",
    "Office2010Black",
    "Office2010Blue",
    "Office2010Silver",
    "Pumpkin",
    "Seven",
    "SevenClassic",
    "Sharp",
    "Silver",
    "SharpPlus",
    "Springtime",
    "Stardust",
    "Summer2008",
    "VS2010",
    "TheAsphaltWorld",
    "Whiteprint",
    "Valentine",
    "Xmas2008Blue",
};
} // namespace

QString skinName(int index, const QString &storedSkin) {
    if (index >= 0 && index < kSkinCount)
        return QString::fromLatin1(kSkins[index]);
    return storedSkin.isEmpty() ? QStringLiteral("LiquidSky") : storedSkin;
}
