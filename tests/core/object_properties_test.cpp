#include "core/object_properties.h"

#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(ObjectProperties, HasProperty) {
    QTimer timer;
    EXPECT_TRUE(HasProperty(&timer, "interval"));
    EXPECT_TRUE(HasProperty(&timer, "INTERVAL"));
    EXPECT_TRUE(HasProperty(&timer, "objectName"));
    EXPECT_FALSE(HasProperty(&timer, "LookAnFeel"));
    EXPECT_FALSE(HasProperty(nullptr, "interval"));
}

TEST(ObjectProperties, SettersWriteOnlyMatchingKinds) {
    QTimer timer;
    EXPECT_TRUE(SetOrdProperty(&timer, "Interval", 250));
    EXPECT_EQ(timer.interval(), 250);
    EXPECT_TRUE(SetOrdProperty(&timer, "singleShot", 1));
    EXPECT_TRUE(timer.isSingleShot());
    EXPECT_TRUE(SetOrdProperty(&timer, "timerType", Qt::VeryCoarseTimer));
    EXPECT_EQ(timer.timerType(), Qt::VeryCoarseTimer);
    EXPECT_FALSE(SetOrdProperty(&timer, "remainingTime", 5)) << "read-only";
    EXPECT_FALSE(SetOrdProperty(&timer, "objectName", 5)) << "text is not ordinal";
    EXPECT_FALSE(SetOrdProperty(&timer, "nada", 5));

    EXPECT_TRUE(SetStrProperty(&timer, "objectname", "tmrIDLE"));
    EXPECT_EQ(timer.objectName(), "tmrIDLE");
    EXPECT_FALSE(SetStrProperty(&timer, "interval", "10"));
    EXPECT_EQ(timer.interval(), 250);

    QSortFilterProxyModel proxy;
    QStringListModel model;
    EXPECT_TRUE(SetObjectProperty(&proxy, "sourceModel", &model));
    EXPECT_EQ(proxy.sourceModel(), &model);
    EXPECT_FALSE(SetObjectProperty(&proxy, "sourceModel", &timer)) << "a timer is no model";
    EXPECT_EQ(proxy.sourceModel(), &model);
    EXPECT_FALSE(SetObjectProperty(&timer, "interval", &model));
}

} // namespace
