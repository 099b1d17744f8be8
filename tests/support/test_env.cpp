/*
 * Sets up one private home per test process and hands out folders under it. gHome lives until
 * static destruction at exit, when QTemporaryDir removes the folder.
 */
#include "support/test_env.h"

#include <QDir>
#include <QLocale>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace norva::test {

namespace {
std::unique_ptr<QTemporaryDir> gHome;

void setEnv(const char *name, const QString &value) {
    qputenv(name, QFile::encodeName(value));
}
} // namespace

void prepareTestEnvironment() {
    gHome = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/norva-test-XXXXXX");
    // Going on without a private home would let tests write into the real user's folders.
    if (!gHome->isValid())
        std::abort();
    const QString home = gHome->path();
    for (const char *sub : {"config", "data", "cache", "state", "run", "Documents"})
        QDir(home).mkpath(QString::fromLatin1(sub));
    // The XDG base directory rules want the runtime folder readable, writable and enterable by its
    // owner only.
    QFile::setPermissions(home + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setEnv("HOME", home);
    setEnv("XDG_CONFIG_HOME", home + "/config");
    setEnv("XDG_DATA_HOME", home + "/data");
    setEnv("XDG_CACHE_HOME", home + "/cache");
    setEnv("XDG_STATE_HOME", home + "/state");
    setEnv("XDG_RUNTIME_DIR", home + "/run");
    QStandardPaths::setTestModeEnabled(true);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

QString testHome() {
    // Empty before prepareTestEnvironment has run.
    return gHome ? gHome->path() : QString();
}

QString newTestDir(const QString &name) {
    static int counter = 0;
    // The counter keeps names unique within the process, so the first call with "disco" gives
    // HOME/t1-disco and the next any-name call t2-.
    const QString path = testHome() + QStringLiteral("/t%1-").arg(++counter) + name;
    QDir().mkpath(path);
    return path;
}

QString testDataDir() {
    return QStringLiteral(NORVA_TEST_DATA_DIR);
}

} // namespace norva::test
