// The information page over a fake source: labels and the thirty folder lines, refilled without
// doubling, and the double click that opens a folder through the desktop (caught here).

#include "core/alert.h"
#include "shell/system_info_page.h"

#include "support/fake_system_info_source.h"
#include "support/test_env.h"
#include "support/url_catcher.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using norva::test::FakeSystemInfoSource;

// An AMD machine running Debian, whose user name looks like markup.
std::unique_ptr<FakeSystemInfoSource> makeSource() {
    auto source = std::make_unique<FakeSystemInfoSource>();
    source->cpuInfoText = QStringLiteral("vendor_id\t: AuthenticAMD\nmodel name\t: AMD EPYC\n"
                                         "cpu MHz\t\t: 2096.024\nflags\t: fpu lm\n");
    source->user = QStringLiteral("<b>ana</b>");
    source->host = QStringLiteral("estacao-7");
    source->uptime = 61;
    source->osReleaseText = QStringLiteral("PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    return source;
}

using norva::test::TUrlCatcher;

QStringList lines(const QListWidget *list) {
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

TEST(SystemInfoPage, FillsThirtyFolderLinesOnceEachTime) {
    auto source = makeSource();
    FakeSystemInfoSource *fake = source.get();
    fake->folders[sfCurrent] = QStringLiteral("/srv/trabalho");
    fake->folders[sfProfile] = QStringLiteral("/home/ana");
    fake->folders[sfHistory] = QStringLiteral("/home/ana/historico");
    TSystemInfoPage page(std::move(source));

    page.fill();
    const QStringList first = lines(page.m_sysFoldersList);
    ASSERT_EQ(first.size(), 30);
    EXPECT_EQ(first.at(sfCurrent), "/srv/trabalho");
    EXPECT_EQ(first.at(sfProfile), "/home/ana");
    EXPECT_EQ(first.at(29), "/home/ana/historico");
    // Folders Linux does not have keep their place.
    EXPECT_EQ(first.at(sfWindows), "Desconhecido");
    EXPECT_EQ(first.at(sfCookies), "Desconhecido");
    EXPECT_EQ(page.m_pcTypeLabel->text(), "AMD");
    EXPECT_EQ(page.m_frequenciaLabel->text(), "2.096,0");
    EXPECT_EQ(page.m_winNameLabel->text(), "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(page.m_openGLLabel->text(), "Versão do OpenGL Desconhecido");
    EXPECT_EQ(page.m_timeRunLabel->text(), "1m 1s");
    EXPECT_EQ(page.m_idUserLabel->textFormat(), Qt::PlainText);

    // Pressing "Informações" again: the same thirty lines, the changing facts renewed.
    fake->uptime = 125;
    page.fill();
    EXPECT_EQ(lines(page.m_sysFoldersList), first);
    EXPECT_EQ(page.m_timeRunLabel->text(), "2m 5s");
}

class SystemInfoPageOpen : public ::testing::Test {
protected:
    void SetUp() override {
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &m_catcher, "open");
        m_home = norva::test::newTestDir(QStringLiteral("info-folders"));
        auto source = makeSource();
        for (int i : {int(sfCurrent), int(sfFonts), int(sfProfile)}) {
            source->folders[i] = m_home + QStringLiteral("/pasta %1").arg(i);
            QDir().mkpath(source->folders[i]);
        }
        m_folders = source->folders;
        m_page = std::make_unique<TSystemInfoPage>(std::move(source));
        m_page->resize(700, 1000); // room below the thirty lines
        m_page->m_pcInfoPages->setCurrentIndex(1);
        m_page->show();
        m_page->fill();
    }
    void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QPoint lineCentre(int row) {
        return m_page->m_sysFoldersList->visualItemRect(m_page->m_sysFoldersList->item(row))
            .center();
    }
    void doubleClick(const QPoint &at) {
        // The first click of a double click selects the line under the pointer.
        QTest::mouseClick(m_page->m_sysFoldersList->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(m_page->m_sysFoldersList->viewport(), Qt::LeftButton, {}, at);
    }

    TUrlCatcher m_catcher;
    QString m_home;
    QStringList m_folders;
    std::unique_ptr<TSystemInfoPage> m_page;
};

TEST_F(SystemInfoPageOpen, DoubleClickOpensTheSelectedFolder) {
    QListWidget *list = m_page->m_sysFoldersList;
    // Nothing selected, a double click below the last line: nothing starts.
    list->clearSelection();
    list->setCurrentItem(nullptr);
    doubleClick(QPoint(20, list->viewport()->height() - 2));
    EXPECT_TRUE(m_catcher.urls.isEmpty());

    doubleClick(lineCentre(sfFonts));
    ASSERT_EQ(m_catcher.urls.size(), 1);
    EXPECT_EQ(m_catcher.urls.at(0), QUrl::fromLocalFile(m_folders.at(sfFonts)));

    // Several lines selected: the one selected last opens.
    m_catcher.urls.clear();
    list->clearSelection();
    list->item(sfProfile)->setSelected(true);
    list->setCurrentItem(list->item(sfCurrent), QItemSelectionModel::Select);
    m_page->openSelectedFolder();
    ASSERT_EQ(m_catcher.urls.size(), 1);
    EXPECT_EQ(m_catcher.urls.at(0), QUrl::fromLocalFile(m_folders.at(sfCurrent)));

    // A "Desconhecido" line has no folder behind it.
    m_catcher.urls.clear();
    doubleClick(lineCentre(sfWindows));
    EXPECT_TRUE(list->item(sfWindows)->isSelected());
    EXPECT_TRUE(m_catcher.urls.isEmpty());
}

// With no program on the system that opens folders (no file manager, no opener on the path),
// the double click says so instead of doing nothing.
TEST_F(SystemInfoPageOpen, DoubleClickWithNothingToOpenFoldersTellsTheUser) {
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const QByteArray oldPath = qgetenv("PATH");
    qputenv("PATH", norva::test::newTestDir(QStringLiteral("empty-path")).toLocal8Bit());
    QStringList alerts;
    setAlertSink([&](const QString &mess, TAlertTypes) { alerts << mess; });
    doubleClick(lineCentre(sfFonts));
    setAlertSink(nullptr);
    qputenv("PATH", oldPath);
    EXPECT_EQ(alerts, QStringList{QStringLiteral("Nenhum programa abre pastas neste sistema.")});
}

} // namespace
