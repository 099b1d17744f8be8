// The launcher's windows against the real desktop plumbing (Xvfb + openbox): a folder and a text
// file opened through xdg-open by a handler of a private XDG configuration that records its
// arguments, a launcher run with its exact arguments, theme icons in the file list, and a file
// that appears in the shown folder.

#include "launcher/ui/favorites_manager.h"
#include "launcher/ui/folder_browser.h"
#include "launcher/ui/folder_models.h"
#include "launcher/ui/launcher_open.h"
#include "launcher/ui/link_window.h"

#include "support/fake_user.h"
#include "support/test_env.h"
#include "support/test_files.h"
#include "support/wait.h"

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QListView>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using norva::test::newTestDir;
using norva::test::readFile;
using norva::test::waitFor;
using norva::test::writeFile;

// A handler program and its ".desktop" entry in the test's own XDG data folder, made the default
// for mimeTypes in the test's own mimeapps.list.
QString installRecorder(const QString &name, const QStringList &mimeTypes) {
    const QString bin = newTestDir(QStringLiteral("bin-") + name);
    const QString record = bin + QStringLiteral("/argv.txt");
    const QString program = bin + QLatin1Char('/') + name;
    writeFile(program,
              QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                  .arg(record)
                  .toUtf8());
    QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
    const QString apps = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    QDir().mkpath(apps);
    writeFile(
        apps + QLatin1Char('/') + name + QStringLiteral(".desktop"),
        QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %f\nMimeType=%3;\n")
            .arg(name, program, mimeTypes.join(QLatin1Char(';')))
            .toUtf8());
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    QDir().mkpath(config);
    QFile list(config + QStringLiteral("/mimeapps.list"));
    const bool fresh = !list.exists();
    if (!list.open(QIODevice::Append))
        return {};
    if (fresh)
        list.write("[Default Applications]\n");
    for (const QString &type : mimeTypes)
        list.write((type + QLatin1Char('=') + name + QStringLiteral(".desktop\n")).toUtf8());
    return record;
}

QStringList recorded(const QString &record) {
    if (!waitFor([&] { return QFile::exists(record); }, 15000))
        return {QStringLiteral("<nothing ran>")};
    return QString::fromUtf8(readFile(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

TEST(LauncherSystem, FilesAndFoldersOpenThroughXdgOpen) {
    const QString textRecord = installRecorder(QStringLiteral("leitor"), {"text/plain"});
    const QString folderRecord = installRecorder(QStringLiteral("pastas"), {"inode/directory"});
    ASSERT_FALSE(textRecord.isEmpty());
    const QString dir = newTestDir(QStringLiteral("abrir de verdade"));
    QDir(dir).mkdir(QStringLiteral("uma pasta"));
    writeFile(dir + QStringLiteral("/leia-me.txt"), "texto simples\n");

    TFolderBrowser browser(dir);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    ASSERT_TRUE(waitFor([&] { return browser.listModel()->rowCount() == 2; }));
    const int textRow = browser.listModel()->rowOf(QStringLiteral("leia-me.txt"));
    browser.activateRow(textRow);
    EXPECT_EQ(recorded(textRecord), QStringList{dir + QStringLiteral("/leia-me.txt")});

    // A folder shortcut opens in the desktop's file manager (the file list enters folders).
    openLauncherItem(&browser, TNewItem(dir + QStringLiteral("/uma pasta"), kNoneText));
    EXPECT_EQ(recorded(folderRecord), QStringList{dir + QStringLiteral("/uma pasta")});
}

TEST(LauncherSystem, ALauncherRunsWithItsExactArguments) {
    const QString bin = newTestDir(QStringLiteral("bin-lancador"));
    const QString record = bin + QStringLiteral("/argv.txt");
    writeFile(bin + QStringLiteral("/prog"),
              QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$@\" > '%1.tmp'\nmv '%1.tmp' '%1'\n")
                  .arg(record)
                  .toUtf8());
    QFile::setPermissions(bin + QStringLiteral("/prog"),
                          QFile::permissions(bin + QStringLiteral("/prog")) | QFile::ExeOwner);
    const QString desktop = bin + QStringLiteral("/lancador.desktop");
    writeFile(desktop, QStringLiteral("[Desktop Entry]\nType=Application\nName=L\nExec=%1/prog "
                                      "--um \"dois tres\" %U\n")
                           .arg(bin)
                           .toUtf8());
    TFolderBrowser browser(bin);
    ASSERT_TRUE(waitFor([&] { return browser.listModel()->rowOf("lancador.desktop") >= 0; }));
    browser.activateRow(browser.listModel()->rowOf(QStringLiteral("lancador.desktop")));
    EXPECT_EQ(recorded(record), (QStringList{"--um", "dois tres"}));
}

TEST(LauncherSystem, ThemeIconsAndANewFileInTheShownFolder) {
    const QString dir = newTestDir(QStringLiteral("vigiada"));
    writeFile(dir + QStringLiteral("/a.txt"), "a");
    TfrmLink link(newTestDir(QStringLiteral("dados-vigia")));
    link.inicializar(dir, QStringLiteral("Player"), false);
    link.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&link));
    TFileListModel *model = link.browser()->listModel();
    ASSERT_TRUE(waitFor([&] { return model->rowCount() == 1; }));
    const QIcon icon = model->index(0, 0).data(Qt::DecorationRole).value<QIcon>();
    EXPECT_FALSE(icon.isNull());
    EXPECT_FALSE(icon.name().isEmpty()) << "an icon of the desktop's theme";
    writeFile(dir + QStringLiteral("/novo.txt"), "n");
    EXPECT_TRUE(waitFor([&] { return model->rowOf(QStringLiteral("novo.txt")) >= 0; }));
}

// A file dragged from another program (XTEST moves the real pointer, XDND carries the drop) onto
// the shortcuts manager's entry list waits there to be named.
TEST(LauncherSystem, AFileDraggedFromAnotherProgramLandsOnTheEntryList) {
    const QString dir = newTestDir(QStringLiteral("arrastar"));
    const QString file = dir + QStringLiteral("/relatorio.anual.pdf");
    writeFile(file, "pdf");
    const QString data = newTestDir(QStringLiteral("gerenciador-xdnd"));
    TfrmFavoritesManExplorer manager({data, data + QStringLiteral("/app"), data});
    manager.messageHook = [](const QString &) {};
    manager.resize(900, 560);
    manager.move(260, 60);
    manager.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));

    QProcess helper;
    helper.start(QStringLiteral(DRAG_SOURCE_HELPER_EXE), {file});
    ASSERT_TRUE(helper.waitForStarted());
    ASSERT_TRUE(waitFor([&] { return helper.canReadLine(); }, 10000));
    const QStringList ready = QString::fromUtf8(helper.readLine()).split(QLatin1Char(' '));
    ASSERT_EQ(ready.value(0), QStringLiteral("READY"));
    const QPoint from(ready.value(1).toInt(), ready.value(2).toInt());
    QWidget *viewport = manager.entryList()->viewport();
    const QPoint to = viewport->mapToGlobal(viewport->rect().center());

    norva::test::FakeUser user;
    user.moveTo(from.x(), from.y());
    QTest::qWait(100);
    user.button(true);
    // Small steps with pauses: the drag starts, then the target sees the pointer arrive.
    for (int step = 1; step <= 20; ++step) {
        user.moveTo(from.x() + (to.x() - from.x()) * step / 20,
                    from.y() + (to.y() - from.y()) * step / 20);
        QTest::qWait(30);
    }
    QTest::qWait(200);
    user.button(false);
    EXPECT_TRUE(waitFor([&] { return manager.lastUrl() == file; }, 10000))
        << manager.lastUrl().toStdString();
    EXPECT_EQ(manager.displayNameEdit()->text(), QStringLiteral("relatorioanual"));
    EXPECT_FALSE(manager.namingPanel()->isHidden());
    helper.kill();
    helper.waitForFinished(3000);
}

} // namespace
