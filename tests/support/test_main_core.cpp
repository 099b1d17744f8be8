#include <QCoreApplication>
#include <gtest/gtest.h>

#include "support/test_env.h"

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery at build time needs no display and no application object.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();

    norva::test::prepareTestEnvironment();
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
