/*
 * alertStackPositions places notifications from the bottom-right of an area, newest above, and
 * starts a new column to the left when one fills. TAlertNotification closes and deletes itself
 * after its display time. TfrmAlert stacks notifications and closes the gap when one is clicked
 * away.
 */
#include "widgets/alert_notification.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "shell/alert_window.h"
#include "support/wait.h"

using norva::test::waitFor;

TEST(AlertStackPositions, StackUpwardsFromTheBottomRightAndWrapIntoColumns) {
    const struct {
        const char *name;
        QRect area;
        QList<QSize> sizes;
        QList<QPoint> expected;
    } cases[] = {
        {"none", QRect(0, 0, 1000, 800), {}, {}},
        {"one", QRect(0, 0, 1000, 800), {QSize(300, 100)}, {QPoint(690, 690)}},
        {"newer above, right edges aligned",
         QRect(0, 0, 1000, 800),
         {QSize(300, 100), QSize(200, 80)},
         {QPoint(690, 690), QPoint(790, 605)}},
        {"area not at the origin",
         QRect(100, 50, 1000, 800),
         {QSize(300, 100)},
         {QPoint(790, 740)}},
        {"full column starts a new one to the left",
         QRect(0, 0, 1000, 300),
         {QSize(200, 120), QSize(200, 120), QSize(200, 120)},
         {QPoint(790, 170), QPoint(790, 45), QPoint(585, 170)}},
        {"taller than the area still gets a place",
         QRect(0, 0, 1000, 100),
         {QSize(300, 150)},
         {QPoint(690, -60)}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(alertStackPositions(c.area, c.sizes, 10, 5), c.expected) << c.name;
}

TEST(AlertNotification, ClosesItselfAfterItsDisplayTime) {
    QPointer<TAlertNotification> notification = new TAlertNotification;
    notification->setTitle(QStringLiteral("Título"));
    notification->setMessage(QStringLiteral("Mensagem"));
    notification->setDisplayTime(30);
    notification->popup();
    EXPECT_TRUE(notification->isVisible());
    // QPointer turns null once the notification deletes itself.
    EXPECT_TRUE(waitFor([&] { return notification.isNull(); }, 5000));
}

TEST(AlertNotification, NewerGoAboveAndTheGapClosesWhenOneIsClicked) {
    TfrmAlert alert;
    alert.showAlert(QStringLiteral("primeiro"), talBasic);
    alert.showAlert(QStringLiteral("segundo, com um texto bem mais longo que ocupa mais de uma "
                                   "linha na notificação"),
                    talInformation);
    QList<TAlertNotification *> shown = alert.notificationStack()->notifications();
    ASSERT_EQ(shown.size(), 2);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect first = shown[0]->geometry();
    const QRect second = shown[1]->geometry();
    EXPECT_TRUE(area.contains(first)) << first.y();
    EXPECT_TRUE(area.contains(second));
    EXPECT_EQ(first.right(), second.right());
    EXPECT_LT(second.bottom(), first.top());
    EXPECT_GT(second.height(), first.height());

    QPointer<TAlertNotification> gone = shown[0];
    QTest::mouseClick(shown[0], Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return gone.isNull(); }));
    shown = alert.notificationStack()->notifications();
    ASSERT_EQ(shown.size(), 1);
    // Once the first notice is clicked away, the one left moves down to the first one's bottom
    // edge.
    EXPECT_EQ(shown[0]->geometry().bottom(), first.bottom());
}
