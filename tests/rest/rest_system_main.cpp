// The rest's windows on real X screens: an Xvfb of its own with two screens (:N.0 1920x1080 and
// :N.1 1280x1024), started before the application and stopped after the tests.
#include <QApplication>
#include <QProcess>
#include <gtest/gtest.h>

#include "support/test_env.h"

#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    norva::test::prepareTestEnvironment();
    int fds[2];
    if (::pipe(fds) != 0)
        return 2;
    QProcess xvfb;
    xvfb.setProgram(QStringLiteral("Xvfb"));
    xvfb.setArguments({"-displayfd", QString::number(fds[1]), "-screen", "0", "1920x1080x24",
                       "-screen", "1", "1280x1024x24", "-noreset", "-nolisten", "tcp"});
    xvfb.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    xvfb.setStandardOutputFile(QProcess::nullDevice());
    xvfb.start();
    ::close(fds[1]);
    QByteArray number;
    char c = 0;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (number.isEmpty()) {
        std::fprintf(stderr, "rest system tests: Xvfb did not start\n");
        return 2;
    }
    qputenv("DISPLAY", ":" + number);
    qputenv("QT_QPA_PLATFORM", "xcb");
    int result = 0;
    {
        QApplication app(argc, argv);
        result = RUN_ALL_TESTS();
    }
    xvfb.terminate();
    xvfb.waitForFinished(5000);
    return result;
}
