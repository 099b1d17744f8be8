// The screen rest's window tests run on Qt's offscreen platform with two screens side by side:
// 1920x1080 at 0,0 and 1280x1024 at 1920,0.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "support/test_env.h"

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    norva::test::prepareTestEnvironment();
    const QString config = norva::test::newTestDir("offscreen") + "/two-screens.json";
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 2;
    file.write(R"({ "synchronousWindowSystemEvents": true, "windowFrameMargins": false,
  "screens": [
    { "name": "left", "x": 0, "y": 0, "width": 1920, "height": 1080,
      "logicalDpi": 96, "logicalBpi": 96, "dpr": 1 },
    { "name": "right", "x": 1920, "y": 0, "width": 1280, "height": 1024,
      "logicalDpi": 96, "logicalBpi": 96, "dpr": 1 } ] })");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
