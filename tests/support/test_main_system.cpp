#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>

#include "support/test_env.h"

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Test discovery at build time needs no display and no application object.
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Real windows: these tests run under Xvfb (scripts/run-system-tests).
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "system tests need an X display; run scripts/run-system-tests\n");
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    norva::test::prepareTestEnvironment();
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
