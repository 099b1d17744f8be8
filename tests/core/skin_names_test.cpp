#include "core/skin_names.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

TEST(SkinNames, FixedIndexesAndTheStoredSkinOtherwise) {
    EXPECT_EQ(SkinName(0), "Black");
    EXPECT_EQ(SkinName(12), "iMaginary");
    EXPECT_EQ(SkinName(14), "LiquidSky");
    EXPECT_EQ(SkinName(30), "Silver");
    EXPECT_EQ(SkinName(31), "SharpPlus");
    EXPECT_EQ(SkinName(39), "Xmas2008Blue");
    QSet<QString> names;
    for (int i = 0; i < kSkinCount; ++i)
        names.insert(SkinName(i, "Guardado"));
    EXPECT_EQ(names.size(), kSkinCount);
    EXPECT_FALSE(names.contains("Guardado"));

    EXPECT_EQ(SkinName(40), "LiquidSky");
    EXPECT_EQ(SkinName(-1, "Coffee"), "Coffee");
    EXPECT_EQ(SkinName(40, ""), "LiquidSky");
}

} // namespace
