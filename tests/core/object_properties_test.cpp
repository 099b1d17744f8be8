/*
 * Tests the QObject property helpers. Lookup finds a property by name ignoring case, and a null
 * object has none. Each setter writes only when the property exists, is writable and holds the
 * matching kind (ordinal, text or object). Otherwise it returns false and leaves the value as it
 * was.
 */
#include "core/object_properties.h"

#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(ObjectProperties, HasProperty) {
    QTimer timer;
    EXPECT_TRUE(hasProperty(&timer, "interval"));
    EXPECT_TRUE(hasProperty(&timer, "INTERVAL"));
    EXPECT_TRUE(hasProperty(&timer, "objectName"));
    EXPECT_FALSE(hasProperty(&timer, "LookAnFeel"));
    EXPECT_FALSE(hasProperty(nullptr, "interval"));
}

// timerType takes an enum value as an ordinal. An object pointer is accepted only if its type fits
// the property, so a QTimer cannot become a source model and the model set earlier stays.
TEST(ObjectProperties, SettersWriteOnlyMatchingKinds) {
    QTimer timer;
    EXPECT_TRUE(setOrdProperty(&timer, "Interval", 250));
    EXPECT_EQ(timer.interval(), 250);
    EXPECT_TRUE(setOrdProperty(&timer, "singleShot", 1));
    EXPECT_TRUE(timer.isSingleShot());
    EXPECT_TRUE(setOrdProperty(&timer, "timerType", Qt::VeryCoarseTimer));
    EXPECT_EQ(timer.timerType(), Qt::VeryCoarseTimer);
    EXPECT_FALSE(setOrdProperty(&timer, "remainingTime", 5)) << "read-only";
    EXPECT_FALSE(setOrdProperty(&timer, "objectName", 5)) << "text is not ordinal";
    EXPECT_FALSE(setOrdProperty(&timer, "nada", 5));

    EXPECT_TRUE(setStrProperty(&timer, "objectname", "tmrIDLE"));
    EXPECT_EQ(timer.objectName(), "tmrIDLE");
    EXPECT_FALSE(setStrProperty(&timer, "interval", "10"));
    EXPECT_EQ(timer.interval(), 250);

    QSortFilterProxyModel proxy;
    QStringListModel model;
    EXPECT_TRUE(setObjectProperty(&proxy, "sourceModel", &model));
    EXPECT_EQ(proxy.sourceModel(), &model);
    EXPECT_FALSE(setObjectProperty(&proxy, "sourceModel", &timer)) << "a timer is no model";
    EXPECT_EQ(proxy.sourceModel(), &model);
    EXPECT_FALSE(setObjectProperty(&timer, "interval", &model));
}

} // namespace
