// The killer icon's "Informações" window: beside the icon, never over it (the pointer rests on
// the icon, and the window under the drop must stay visible).
#include "process/ui/info_window.h"
#include "process/ui/killer_icon.h"
#include "support/wait.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(KillerInfoPlace, BesideTheAnchorInsideTheArea) {
    const QRect area(0, 0, 1024, 600);
    const QSize size(460, 300);
    struct Case {
        QRect anchor;
        QPoint expected;
    };
    const Case cases[] = {
        {QRect(10, 100, 72, 72), QPoint(90, 100)},   // right of it
        {QRect(940, 100, 72, 72), QPoint(472, 100)}, // no room on the right: left of it
        {QRect(40, 500, 72, 72), QPoint(120, 300)},  // level with it, kept inside
        {QRect(400, 20, 72, 72), QPoint(480, 20)},   // right still fits
        {QRect(520, 20, 72, 72), QPoint(52, 20)},    // left fits, right does not
    };
    for (const Case &c : cases) {
        const QPoint at = placeBeside(c.anchor, size, area);
        EXPECT_EQ(at, c.expected) << c.anchor.x() << "," << c.anchor.y();
        EXPECT_TRUE(area.contains(QRect(at, size)));
        EXPECT_FALSE(QRect(at, size).intersects(c.anchor));
    }
    // A narrow area: below the anchor, or above it when it is low; kept inside across.
    const QRect narrow(0, 0, 500, 900);
    EXPECT_EQ(placeBeside(QRect(200, 50, 72, 72), size, narrow), QPoint(40, 130));
    EXPECT_EQ(placeBeside(QRect(200, 700, 72, 72), size, narrow), QPoint(40, 392));
}

TEST(KillerInfoWindow, ShowsBesideTheIconWhereThePointerRests) {
    QWidget page;
    auto *icon = new TKillerIcon(QString(), &page);
    icon->move(10, 10);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QPoint where :
         {screen.topLeft() + QPoint(20, 20), QPoint(screen.right() - 120, screen.top() + 40)}) {
        page.setGeometry(QRect(where, QSize(100, 100)));
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        const QRect iconRect(icon->mapToGlobal(QPoint(0, 0)), icon->size());
        const QPointF inside(icon->width() / 2.0, icon->height() / 2.0);
        QEnterEvent enter(inside, inside, icon->mapToGlobal(inside));
        QApplication::sendEvent(icon, &enter);
        TfrmKillerInfo *info = icon->info();
        ASSERT_TRUE(info);
        ASSERT_TRUE(norva::test::waitFor([&] { return info->isVisible(); }));
        EXPECT_FALSE(info->frameGeometry().intersects(iconRect))
            << "info at " << info->frameGeometry().x() << "," << info->frameGeometry().y();
        EXPECT_TRUE(screen.contains(info->frameGeometry()));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(icon, &leave);
        EXPECT_FALSE(info->isVisible());
    }
}

} // namespace
