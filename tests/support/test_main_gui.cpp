#include <QApplication>
#include <gtest/gtest.h>

#include "support/test_env.h"

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery at build time needs no display and no application object.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Widgets without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    norva::test::prepareTestEnvironment();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
