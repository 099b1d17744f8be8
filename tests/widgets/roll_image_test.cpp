/*
 * Tests TRollImage, a strip that rolls its window in to a minimum size along one edge and back out
 * to its maximum, and TRollDocument, which stores and reads back the collapsed sizes and a monitor
 * index for the main window's strips. Window geometry is checked by polling with waitFor, because
 * it may change after the call returns. Drags of a rolled-in strip move the window, and a press
 * without movement counts as a click. The fix, stay-on-top and context-menu controls are driven
 * with synthetic events. The document cases write roll files into fresh test folders and read the
 * keys back.
 */
#include "widgets/roll_image.h"

#include "core/settings_document.h"
#include "support/test_env.h"
#include "support/wait.h"
#include "widgets/linked_image.h"
#include "widgets/roll_document.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

using norva::test::newTestDir;
using norva::test::waitFor;

namespace {

// Every roll test window starts at kHome with size kFull; rolled in, it shrinks to kWidthMin
// across or kHeightMin high, depending on the edge.
const QPoint kHome(100, 100);
const QSize kFull(400, 300);
constexpr int kWidthMin = 120;
constexpr int kHeightMin = 80;

// A shown window of kFull at kHome with one strip on edge, initialised (rolled out).
struct RolledWindow {
    // The window is shown before the strip is made, and initialize() comes after every limit is
    // set; the maxima equal kFull, so rolling out returns to the starting size.
    explicit RolledWindow(TSentido edge) {
        form.resize(kFull);
        form.move(kHome);
        form.show();
        strip = new TRollImage(&form);
        strip->setRollSentido(edge);
        strip->setFrmWidthMin(kWidthMin);
        strip->setFrmWidthMax(kFull.width());
        strip->setFrmHeightMin(kHeightMin);
        strip->setFrmHeightMax(kFull.height());
        strip->initialize();
    }
    // Polls, with a limit of 2000 passed to waitFor, until place and size both match, so a late
    // move or resize still passes.
    bool at(QPoint pos, QSize size) {
        return waitFor([&] { return form.pos() == pos && form.size() == size; }, 2000);
    }
    QWidget form;
    TRollImage *strip = nullptr;
};

struct EdgeCase {
    const char *name;
    TSentido edge;
    QPoint rolledPos; // the window's place when rolled in
    QSize rolledSize;
    TSentido rolledArrow; // arrow shown while rolled in
    TSentido expandedArrow;
    QPoint stripExpanded; // the strip's place in the expanded window
};

// For the left and top edges the window keeps its place and only shrinks. For the right and bottom
// edges the strip sits on the far side of the full window. Going by 388 = 400 - 12 and 288 = 300 -
// 12, the strip is 12 wide or 12 high.
const EdgeCase kEdges[] = {
    {"left", sLeftToRight, kHome, {kWidthMin, 300}, sLeftToRight, sRightToLeft, {0, 0}},
    // The window's left grows by the strip's left in the narrow window (120 - 12).
    {"right", sRightToLeft, {208, 100}, {kWidthMin, 300}, sRightToLeft, sLeftToRight, {388, 0}},
    {"top", sUpToDown, kHome, {400, kHeightMin}, sUpToDown, sDownToUp, {0, 0}},
    // The window's top grows by the strip's top in the short window (80 - 12).
    {"bottom", sDownToUp, {100, 168}, {400, kHeightMin}, sDownToUp, sUpToDown, {0, 288}},
};

// gtest finds this overload and prints a case by its name alone in failure messages.
void PrintTo(const EdgeCase &c, std::ostream *os) {
    *os << c.name;
}

class RollEdgeTest : public ::testing::TestWithParam<EdgeCase> {};

TEST_P(RollEdgeTest, RollsInToTheStripAndBackOut) {
    const EdgeCase &c = GetParam();
    RolledWindow w(c.edge);
    ASSERT_TRUE(w.at(kHome, kFull));
    EXPECT_EQ(w.strip->pos(), c.stripExpanded);
    EXPECT_EQ(w.strip->arrowShown(), c.expandedArrow);

    // Once rolled in, rolledIn() is true, rollState() is false and the strip moves to the window's
    // corner.
    w.strip->click();
    EXPECT_TRUE(w.strip->rolledIn());
    EXPECT_FALSE(w.strip->rollState());
    EXPECT_TRUE(w.at(c.rolledPos, c.rolledSize)) << w.form.pos().x() << "," << w.form.pos().y()
                                                 << " " << w.form.width() << "x" << w.form.height();
    EXPECT_EQ(w.strip->pos(), QPoint(0, 0));
    EXPECT_EQ(w.strip->arrowShown(), c.rolledArrow);

    w.strip->click();
    EXPECT_FALSE(w.strip->rolledIn());
    EXPECT_TRUE(w.at(kHome, kFull));
    EXPECT_EQ(w.strip->pos(), c.stripExpanded);
    EXPECT_EQ(w.strip->arrowShown(), c.expandedArrow);
}

// The fourth argument names each instantiation after its case, for example
// Edges/RollEdgeTest.RollsInToTheStripAndBackOut/right.
INSTANTIATE_TEST_SUITE_P(Edges, RollEdgeTest, ::testing::ValuesIn(kEdges),
                         [](const auto &info) { return std::string(info.param.name); });

// The main window's unrolled size (1185x607) on a smaller screen: rolled out, the window takes
// what the screen has, not more.
TEST(TRollImage, RollingOutNeverGrowsPastTheScreen) {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    for (TSentido edge : {sLeftToRight, sUpToDown}) {
        SCOPED_TRACE(int(edge));
        QWidget form;
        form.resize(kFull);
        form.move(free.topLeft());
        form.show();
        auto *strip = new TRollImage(&form);
        strip->setRollSentido(edge);
        strip->setFrmWidthMin(kWidthMin);
        // The maxima exceed the screen's free area by 385 across and 7 in height, so rolling out
        // to them would overflow the screen.
        strip->setFrmWidthMax(free.width() + 385);
        strip->setFrmHeightMin(kHeightMin);
        strip->setFrmHeightMax(free.height() + 7);
        strip->initialize();
        strip->click();
        ASSERT_TRUE(strip->rolledIn());
        strip->click();
        ASSERT_FALSE(strip->rolledIn());
        // room is the free area less the frame's extra (frameGeometry minus client size), so a
        // framed window fits exactly. Only the rolled dimension is capped; the other stays at
        // kFull.
        const QSize room = free.size() - (form.frameGeometry().size() - form.size());
        const QSize full = edge == sLeftToRight ? QSize(room.width(), kFull.height())
                                                : QSize(kFull.width(), room.height());
        EXPECT_TRUE(waitFor([&] { return form.size() == full; }, 2000))
            << form.width() << "x" << form.height();
    }
}

void send(QWidget *target, QEvent::Type type, QPoint global, Qt::MouseButtons buttons) {
    const QPointF local = target->mapFromGlobal(QPointF(global));
    // A Qt mouse-move event carries NoButton as its button and reports held buttons in buttons;
    // press and release name the left button.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, local, QPointF(global), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &e);
}

// Presses the strip, drags it by by in three steps and lets go.
void drag(TRollImage *strip, QPoint by) {
    const QPoint start = strip->mapToGlobal(QPoint(5, 40));
    send(strip, QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int step = 1; step <= 3; ++step)
        send(strip, QEvent::MouseMove, start + by * step / 3, Qt::LeftButton);
    send(strip, QEvent::MouseButtonRelease, start + by, Qt::NoButton);
}

TEST(TRollImage, APressThatDoesNotMoveRollsOnce) {
    RolledWindow w(sLeftToRight);
    int rolls = 0;
    QObject::connect(w.strip, &TRollImage::onRollChange, [&] { ++rolls; });
    const QPoint at = w.strip->mapToGlobal(QPoint(5, 40));
    send(w.strip, QEvent::MouseButtonPress, at, Qt::LeftButton);
    send(w.strip, QEvent::MouseMove, at + QPoint(1, 0), Qt::LeftButton); // within the drag slack
    send(w.strip, QEvent::MouseButtonRelease, at + QPoint(1, 0), Qt::NoButton);
    // One press-release pair whose movement stayed inside the slack emits onRollChange once and
    // rolls the window in to kWidthMin across.
    EXPECT_EQ(rolls, 1);
    EXPECT_TRUE(w.strip->rolledIn());
    EXPECT_TRUE(w.at(kHome, {kWidthMin, 300}));
}

TEST(TRollImage, EachDragShiftsTheExpandedPlaceByItsOwnDistance) {
    RolledWindow w(sLeftToRight);
    w.strip->click();
    ASSERT_TRUE(w.at(kHome, {kWidthMin, 300}));
    QList<QPoint> afterMoves;
    QObject::connect(w.strip, &TRollImage::onAfterRollMove,
                     [&](TRollImage *, QPoint point) { afterMoves << point; });

    drag(w.strip, {60, 30});
    // Each drag moves the window by its own distance: kHome + (60, 30) = (160, 130), then + (30,
    // 15) = (190, 145). onAfterRollMove reports each new place.
    ASSERT_TRUE(w.at({160, 130}, {kWidthMin, 300}));
    drag(w.strip, {30, 15});
    ASSERT_TRUE(w.at({190, 145}, {kWidthMin, 300}));
    EXPECT_EQ(afterMoves, (QList<QPoint>{{160, 130}, {190, 145}}));
    EXPECT_TRUE(w.strip->rolledIn()); // dragging is not clicking

    // Both drags once each: 100 + 60 + 30, not 100 + 60 + (60 + 30).
    w.strip->click();
    EXPECT_TRUE(w.at({190, 145}, kFull));
}

TEST(TRollImage, AFixedStripDoesNotDrag) {
    RolledWindow w(sUpToDown);
    w.strip->setRollButtons({btFix});
    ASSERT_NE(w.strip->rollBtFix(), nullptr);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    // A release on the fix button is what toggles it; afterwards the strip no longer moves the
    // form, so a (60, 30) drag leaves the form at kHome.
    QApplication::sendEvent(w.strip->rollBtFix(), &release);
    EXPECT_FALSE(w.strip->rollAutoMoveForm());
    EXPECT_FALSE(w.strip->rollBtFix()->movePermitted());

    drag(w.strip, {60, 30});
    EXPECT_EQ(w.form.pos(), kHome);
}

TEST(TRollImage, StayOnTopPressedTwiceGivesTheStyleBack) {
    RolledWindow w(sUpToDown);
    // In Qt, setWindowFlags hides a shown window, so it is shown again before the flags are
    // recorded.
    w.form.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    w.form.show();
    const Qt::WindowFlags before = w.form.windowFlags();
    w.strip->setRollButtons({btAll});
    TSTAYONTOPIMAGE *button = w.strip->rollBtStayOnTop();
    ASSERT_NE(button, nullptr);
    EXPECT_NE(w.strip->rollBtClose(), nullptr);
    EXPECT_NE(w.strip->rollBtMinimize(), nullptr);

    // The buttons act on a mouse release, so only a release is sent.
    auto press = [&] {
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &release);
    };
    press();
    EXPECT_TRUE(w.form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.form.isVisible());
    press();
    // The second press gives back exactly the flags from before, and the window stays visible
    // after each press.
    EXPECT_EQ(w.form.windowFlags(), before);
    EXPECT_TRUE(w.form.isVisible());
}

TEST(TRollImage, CtrlRightClickSwapsInTheGeneratedMenu) {
    RolledWindow w(sLeftToRight);
    QMenu own;
    own.addAction(QStringLiteral("Salvar Formato"));
    w.strip->setPopupMenu(&own);
    w.strip->setRollPopupActive(true);
    w.strip->initialize();

    auto rightClick = [&](Qt::KeyboardModifiers mods) {
        QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5),
                            w.strip->mapToGlobal(QPoint(5, 5)), mods);
        QApplication::sendEvent(w.strip, &e);
        QMenu *shown = w.strip->popupMenu();
        // The shown menu is closed before the next right-click.
        if (shown)
            shown->close();
        return shown;
    };
    // With Ctrl held, the strip shows its own generated menu, whose actions each carry 777 as
    // data; without a modifier it shows the menu given to setPopupMenu.
    QMenu *generated = rightClick(Qt::ControlModifier);
    ASSERT_EQ(generated, w.strip->generatedMenu());
    QStringList texts;
    for (QAction *a : generated->actions()) {
        texts << a->text();
        EXPECT_EQ(a->data().toInt(), 777);
    }
    EXPECT_EQ(texts, (QStringList{QStringLiteral("Minimizar"), QStringLiteral("Fechar")}));
    EXPECT_EQ(rightClick(Qt::NoModifier), &own);
}

// ---- The main window's strips and the roll document ----

struct MainWindow {
    // The form takes the main window's largest sizes. Each of the three pages gets a vertical
    // layout before createMainRollStrips receives the form and the pages.
    MainWindow() {
        form.resize(kMainVertWidthMax, kMainHorizHeightMax);
        form.move(kHome);
        for (QWidget *&page : pages) {
            page = new QWidget(&form);
            new QVBoxLayout(page);
        }
        strips = createMainRollStrips(&form, {&form, pages[0], pages[1], pages[2]});
        form.show();
    }
    QWidget form;
    QWidget *pages[3] = {};
    TMainRollStrips strips;
};

// Each call makes a fresh folder. The roll file is written only when keys are given, so an empty
// list leaves no file at all, as in the no_file read case.
QString folderWith(const QString &name, const QList<std::pair<QString, TKeyValue>> &keys,
                   TKeyType type = ktInt) {
    const QString dir = newTestDir(name);
    if (!keys.isEmpty()) {
        TIniManager doc(dir, kRollFileName, kRollFileExt);
        for (const auto &[key, value] : keys)
            doc.writeKey(kRollSection, key, value, type, kNoneName);
        EXPECT_TRUE(doc.save(kRollDesc));
    }
    return dir;
}

// Gives nullopt when doc.key() reports no key after the read; otherwise gives the stored integer.
std::optional<qint64> storedKey(const QString &dir, const QString &keyArg) {
    TIniManager doc(dir, kRollFileName, kRollFileExt);
    const TIniKey key = doc.readKey(kRollSection, keyArg, kNoneName, QString(), ktInt);
    if (!doc.key())
        return std::nullopt;
    return key.asInt();
}

struct SaveCase {
    const char *name;
    bool vert;                     // left strip collapsed
    bool player, launcher;         // page strips collapsed
    QSize windowAtSave;            // the user's size of the collapsed window
    std::optional<qint64> vertKey; // what the file holds afterwards
    std::optional<qint64> horizKey;
};

// Going by the table, saving stores the window's width for a collapsed left strip and its height
// when any page strip is collapsed. For example, both at 320 x 260 stores 320 and 260; with
// nothing collapsed, the file gains neither key.
const SaveCase kSaves[] = {
    // Only the left strip: its key alone; the stored height stays as it was (none here).
    {"left_only", true, false, false, {300, 607}, 300, std::nullopt},
    {"pages_only", false, true, true, {1185, 250}, std::nullopt, 250},
    {"both", true, false, true, {320, 260}, 320, 260},
    {"none", false, false, false, {1185, 607}, std::nullopt, std::nullopt},
};

void PrintTo(const SaveCase &c, std::ostream *os) {
    *os << c.name;
}

class SalvarFormatoTest : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SalvarFormatoTest, WritesOnlyTheKeysOfCollapsedStrips) {
    const SaveCase &c = GetParam();
    const QString dir = folderWith(QString::fromLatin1(c.name), {});
    MainWindow w;
    for (TRollImage *s : w.strips.all())
        s->initialize();
    if (c.vert)
        w.strips.Vert->click();
    if (c.player)
        w.strips.Player->click();
    if (c.launcher)
        w.strips.Launcher->click();
    // The window is resized after collapsing, so the saved values come from this size, not from
    // the strip limits.
    w.form.resize(c.windowAtSave);

    TRollDocument doc(dir);
    ASSERT_TRUE(doc.salvarFormato(w.strips));
    EXPECT_EQ(storedKey(dir, kVertRollWidth), c.vertKey);
    EXPECT_EQ(storedKey(dir, kHorizRollHeigth), c.horizKey);
    // Read back: every page strip now collapses to the stored height.
    EXPECT_EQ(w.strips.Vert->frmWidthMin(), c.vertKey.value_or(kMainVertWidthMin));
    for (TRollImage *s : w.strips.horiz())
        EXPECT_EQ(s->frmHeightMin(), c.horizKey.value_or(kMainHorizHeightMin));
}

INSTANTIATE_TEST_SUITE_P(Strips, SalvarFormatoTest, ::testing::ValuesIn(kSaves),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TRollDocument, SavingTheLeftStripKeepsTheStoredHeight) {
    const QString dir = folderWith(QStringLiteral("keep_height"), {{kHorizRollHeigth, 333}});
    MainWindow w;
    for (TRollImage *s : w.strips.all())
        s->initialize();
    w.strips.Vert->click();
    TRollDocument doc(dir);
    ASSERT_TRUE(doc.salvarFormato(w.strips));
    // The left strip is collapsed without a resize, so its stored width is kMainVertWidthMin,
    // while the height 333 written beforehand is left in the file.
    EXPECT_EQ(storedKey(dir, kVertRollWidth), kMainVertWidthMin);
    EXPECT_EQ(storedKey(dir, kHorizRollHeigth), 333);
}

struct ReadCase {
    const char *name;
    QList<std::pair<QString, TKeyValue>> keys;
    TKeyType type;
    int vert, horiz;
};

// Missing keys give the defaults, kMainVertWidthMin and kMainHorizHeightMin.
const ReadCase kReads[] = {
    {"no_file", {}, ktInt, kMainVertWidthMin, kMainHorizHeightMin},
    {"both", {{kVertRollWidth, 300}, {kHorizRollHeigth, 250}}, ktInt, 300, 250},
    {"vert_only", {{kVertRollWidth, 290}}, ktInt, 290, kMainHorizHeightMin},
    // Damaged values are passed over; the strips keep their own sizes.
    {"negative",
     {{kVertRollWidth, -5}, {kHorizRollHeigth, 0}},
     ktInt,
     kMainVertWidthMin,
     kMainHorizHeightMin},
    {"text", {{kVertRollWidth, "largo"}}, ktString, kMainVertWidthMin, kMainHorizHeightMin},
};

void PrintTo(const ReadCase &c, std::ostream *os) {
    *os << c.name;
}

class RollReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(RollReadTest, AppliesTheStoredSizes) {
    const ReadCase &c = GetParam();
    const QString dir = folderWith(QString::fromLatin1(c.name), c.keys, c.type);
    MainWindow w;
    TRollDocument doc(dir);
    // apply returns the sizes it settled on and also sets them as the strips' minima; with no
    // monitor key, Monitor stays empty.
    const TRollStates states = doc.apply(w.strips);
    EXPECT_EQ(states.VertRollWidth, c.vert);
    EXPECT_EQ(states.HorizRollHeigth, c.horiz);
    EXPECT_EQ(w.strips.Vert->frmWidthMin(), c.vert);
    for (TRollImage *s : w.strips.horiz())
        EXPECT_EQ(s->frmHeightMin(), c.horiz);
    EXPECT_FALSE(states.Monitor.has_value());
}

INSTANTIATE_TEST_SUITE_P(Files, RollReadTest, ::testing::ValuesIn(kReads),
                         [](const auto &info) { return std::string(info.param.name); });

struct MonitorCase {
    int stored, count, primary, expected;
};

TEST(RollMonitor, AMonitorNoLongerAttachedFallsBackToThePrimary) {
    // Each case reads as stored, count, primary, expected. An index inside 0..count-1 is kept, as
    // with 1 of 2; 2 of 2, 5 of 3 and -1 fall back to the primary.
    const MonitorCase cases[] = {
        {1, 2, 0, 1}, {0, 2, 1, 0}, {2, 2, 0, 0}, {5, 3, 1, 1}, {-1, 2, 1, 1},
    };
    for (const MonitorCase &c : cases)
        EXPECT_EQ(attachedMonitorOr(c.stored, c.count, c.primary), c.expected)
            << c.stored << " of " << c.count;
}

TEST(RollMonitor, TheStoredMonitorIsReadBackOrReplaced) {
    // monitorIndexOf(nullptr) is taken here as the primary's index, and a stored 7 is expected to
    // give that index back.
    const int primary = monitorIndexOf(nullptr);
    const QString gone = folderWith(QStringLiteral("monitor_gone"), {{kRollMonitor, 7}});
    TRollDocument goneDoc(gone);
    EXPECT_EQ(goneDoc.read(1, 1).Monitor, primary);

    const QString dir = newTestDir(QStringLiteral("monitor_set"));
    TRollDocument doc(dir);
    // writeMonitor stores the index where a new TRollDocument on the same folder reads it back.
    ASSERT_TRUE(doc.writeMonitor(primary));
    TRollDocument reread(dir);
    EXPECT_EQ(reread.read(1, 1).Monitor, primary);
    EXPECT_EQ(storedKey(dir, kVertRollWidth), std::nullopt); // "Definir Monitor" stores no size
}

} // namespace
