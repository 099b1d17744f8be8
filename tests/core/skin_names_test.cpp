/*
 * Fixed indexes map to known skin names, and every index below kSkinCount gives a distinct name,
 * never the stored one passed in. Outside that range the stored name is returned, or LiquidSky
 * when it is missing or empty.
 */
#include "core/skin_names.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(SkinNames, FixedIndexesAndTheStoredSkinOtherwise) {
    EXPECT_EQ(skinName(0), "Black");
    EXPECT_EQ(skinName(12), "iMaginary");
    EXPECT_EQ(skinName(14), "LiquidSky");
    EXPECT_EQ(skinName(30), "Silver");
    EXPECT_EQ(skinName(31), "SharpPlus");
    EXPECT_EQ(skinName(39), "Xmas2008Blue");
    QSet<QString> names;
    // Passing a stored name proves that no valid index falls back to it.
    for (int i = 0; i < kSkinCount; ++i)
        names.insert(skinName(i, "Guardado"));
    EXPECT_EQ(names.size(), kSkinCount);
    EXPECT_FALSE(names.contains("Guardado"));

    // Index 40 falls back like -1 does; with no stored name or an empty one the fallback is
    // LiquidSky, the same name index 14 gives.
    EXPECT_EQ(skinName(40), "LiquidSky");
    EXPECT_EQ(skinName(-1, "Coffee"), "Coffee");
    EXPECT_EQ(skinName(40, ""), "LiquidSky");
}

} // namespace
