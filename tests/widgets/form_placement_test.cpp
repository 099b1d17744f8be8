/*
 * Tests the window-placement helpers. gridPlacement maps a cell code to a position on a monitor
 * with its taskbar, and taskbarFromGeometry with taskbarSideOf finds that bar from the screen and
 * available areas. fitOnMonitor and cellOnScreen keep a window on the monitor, and placeForm and
 * placeFormAt apply all this to a real QWidget. The pure functions run over tables of
 * parameterised cases, while the widget tests use the running platform's primary screen, and
 * TTskBar reads a monitor by index.
 */
#include "widgets/form_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include "support/wait.h"

namespace {

// A 1920x1080 monitor at the origin, and the 400x300 window that every table case places.
const QRect kFullHd(0, 0, 1920, 1080);
const QSize kWin(400, 300);

struct GridCase {
    const char *name;
    QRect monitor;
    QRect bar;
    int code;
    // TFormPos values are written {top, left}: the vertical coordinate comes first in every table.
    TFormPos expected;
};

// For example, none_9 is 1080 - 300 = 780 down and 1920 - 400 = 1520 across, which puts the
// window's bottom-right corner on the monitor's. bottom_5 centres on the whole monitor: (1080 -
// 300) / 2 = 390 and (1920 - 400) / 2 = 760.
const GridCase kGrid[] = {
    // A 40 px bar along the bottom.
    {"bottom_9", kFullHd, {0, 1040, 1920, 40}, 9, {740, 1480}},
    {"bottom_3", kFullHd, {0, 1040, 1920, 40}, 3, {0, 1520}},
    {"bottom_5", kFullHd, {0, 1040, 1920, 40}, 5, {390, 760}},
    {"bottom_1", kFullHd, {0, 1040, 1920, 40}, 1, {0, 0}},
    {"bottom_2", kFullHd, {0, 1040, 1920, 40}, 2, {0, 760}},
    {"bottom_7", kFullHd, {0, 1040, 1920, 40}, 7, {740, 40}},
    // A 30 px bar along the top pushes the first row down.
    {"top_1", kFullHd, {0, 0, 1920, 30}, 1, {30, 0}},
    {"top_3", kFullHd, {0, 0, 1920, 30}, 3, {30, 1520}},
    {"top_9", kFullHd, {0, 0, 1920, 30}, 9, {750, 1490}},
    // A 60 px vertical bar at the left.
    {"left_1", kFullHd, {0, 0, 60, 1080}, 1, {0, 60}},
    {"left_2", kFullHd, {0, 0, 60, 1080}, 2, {0, 790}},
    {"left_3", kFullHd, {0, 0, 60, 1080}, 3, {0, 1550}},
    {"left_5", kFullHd, {0, 0, 60, 1080}, 5, {390, 790}},
    {"left_7", kFullHd, {0, 0, 60, 1080}, 7, {720, 90}},
    {"left_9", kFullHd, {0, 0, 60, 1080}, 9, {720, 1490}},
    // No bar: the cells touch the monitor's edges.
    {"none_1", kFullHd, {}, 1, {0, 0}},
    {"none_9", kFullHd, {}, 9, {780, 1520}},
    // A monitor left of the primary: its own top/left plus the bar's thickness, any side.
    {"neg_1", {-1280, -200, 1280, 1024}, {-1280, 794, 1280, 30}, 1, {-170, -1250}},
    {"neg_2", {-1280, -200, 1280, 1024}, {-1280, 794, 1280, 30}, 2, {-170, -840}},
    {"neg_3", {-1280, -200, 1280, 1024}, {-1280, 794, 1280, 30}, 3, {-170, -430}},
    {"neg_5", {-1280, -200, 1280, 1024}, {-1280, 794, 1280, 30}, 5, {162, -840}},
    {"neg_7", {-1280, -200, 1280, 1024}, {-1280, 794, 1280, 30}, 7, {494, -1250}},
    {"neg_9", {-1280, -200, 1280, 1024}, {-1280, 794, 1280, 30}, 9, {494, -430}},
    {"neg_column_1", {-1280, -200, 1280, 1024}, {-1280, -200, 50, 1024}, 1, {-150, -1230}},
    // A monitor below the primary keeps its windows on itself.
    {"below_9", {0, 1080, 1920, 1080}, {0, 2120, 1920, 40}, 9, {1820, 1480}},
    {"below_top_1", {0, 1080, 1920, 1080}, {0, 1080, 1920, 30}, 1, {1110, 0}},
    // A monitor right of the primary.
    {"right_9", {1920, 0, 1280, 1024}, {1920, 994, 1280, 30}, 9, {694, 2770}},
};

class GridPlacementTest : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridPlacementTest, PutsTheWindowInItsCell) {
    const GridCase &c = GetParam();
    // Takes the monitor, the bar's rectangle, the window size and the cell code; an unusable code
    // gives no value.
    const auto pos = gridPlacement(c.monitor, c.bar, kWin, c.code);
    ASSERT_TRUE(pos.has_value());
    EXPECT_EQ(pos->top, c.expected.top);
    EXPECT_EQ(pos->left, c.expected.left);
}

INSTANTIATE_TEST_SUITE_P(Cells, GridPlacementTest, ::testing::ValuesIn(kGrid),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(GridPlacement, UnusedCodesGiveNoPosition) {
    // Only 1, 2, 3, 5, 7 and 9 name cells in these tables; 0, 4, 6, 8 and 10 give nullopt.
    for (int code : {0, 4, 6, 8, 10})
        EXPECT_FALSE(gridPlacement(kFullHd, {0, 1040, 1920, 40}, kWin, code)) << code;
}

struct BarCase {
    const char *name;
    QRect screen;
    QRect available;
    QRect bar;
    TTskBarSide side;
};

// The bar is the strip the available area lacks: in bottom, 1040 of 1080 rows are available, so
// the bar is the last 40. widest_wins loses 28 rows at the top and 40 at the bottom and reports
// the 40 px strip. An available area that is full or empty gives an empty bar, classed tsTopo.
const BarCase kBars[] = {
    {"bottom", kFullHd, {0, 0, 1920, 1040}, {0, 1040, 1920, 40}, tsBase},
    {"top", kFullHd, {0, 28, 1920, 1052}, {0, 0, 1920, 28}, tsTopo},
    {"left", kFullHd, {60, 0, 1860, 1080}, {0, 0, 60, 1080}, tsColuna},
    {"right", kFullHd, {0, 0, 1850, 1080}, {1850, 0, 70, 1080}, tsColuna},
    {"widest_wins", kFullHd, {0, 28, 1920, 1012}, {0, 1040, 1920, 40}, tsBase},
    {"none", kFullHd, kFullHd, {}, tsTopo},
    {"unknown_available", kFullHd, {}, {}, tsTopo},
    {"offset_monitor", {1920, 0, 1280, 1024}, {1920, 0, 1280, 994}, {1920, 994, 1280, 30}, tsBase},
    {"below_top", {0, 1080, 1920, 1080}, {0, 1110, 1920, 1050}, {0, 1080, 1920, 30}, tsTopo},
    {"negative_left",
     {-1280, 0, 1280, 1024},
     {-1230, 0, 1230, 1024},
     {-1280, 0, 50, 1024},
     tsColuna},
};

class TaskbarTest : public ::testing::TestWithParam<BarCase> {};

TEST_P(TaskbarTest, IsTheStripTheScreenLoses) {
    const BarCase &c = GetParam();
    const QRect bar = taskbarFromGeometry(c.screen, c.available);
    // An expected empty bar is compared only by emptiness and by its 0x0 size below, not by
    // position.
    EXPECT_EQ(bar.isEmpty(), c.bar.isEmpty());
    if (!c.bar.isEmpty()) {
        EXPECT_EQ(bar, c.bar);
    }
    EXPECT_EQ(bar.width(), c.bar.width());
    EXPECT_EQ(bar.height(), c.bar.height());
    // A bar on either side is tsColuna, as the left and right cases show.
    EXPECT_EQ(taskbarSideOf(bar, c.screen), c.side);
}

INSTANTIATE_TEST_SUITE_P(Screens, TaskbarTest, ::testing::ValuesIn(kBars),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(TaskbarSide, TallBarAtTheTopIsAColumn) {
    // On a 1080-high screen, a strip at the top counts as a column at 540 rows, half the height,
    // and as tsTopo at 539.
    EXPECT_EQ(taskbarSideOf({0, 0, 1920, 540}, kFullHd), tsColuna);
    EXPECT_EQ(taskbarSideOf({0, 0, 1920, 539}, kFullHd), tsTopo);
}

struct FitCase {
    const char *name;
    QRect monitor;
    QSize window;
    int top, left;
    TFormPos expected;
};

// Each coordinate is clamped into the monitor. past_right_bottom gives 1080 - 300 = 780 and 1920 -
// 400 = 1520. other_monitor gives left 0 - 400 = -400, the last fit on a monitor ending at x 0.
// far_left gives 1024 - 300 = 724 and the monitor's left edge, -1280. A window larger than the
// monitor goes to its top-left corner.
const FitCase kFits[] = {
    {"inside", kFullHd, kWin, 100, 200, {100, 200}},
    {"past_right_bottom", kFullHd, kWin, 900, 1700, {780, 1520}},
    {"before_left_top", kFullHd, kWin, -50, -10, {0, 0}},
    {"larger_than_monitor", {0, 0, 300, 200}, kWin, 50, 50, {0, 0}},
    {"other_monitor", {-1280, 0, 1280, 1024}, kWin, 100, 100, {100, -400}},
    {"far_left", {-1280, 0, 1280, 1024}, kWin, 2000, -3000, {724, -1280}},
};

class FitOnMonitorTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitOnMonitorTest, MovesTheLeastToLieOnTheMonitor) {
    const FitCase &c = GetParam();
    EXPECT_EQ(fitOnMonitor(c.monitor, c.window, c.top, c.left), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Positions, FitOnMonitorTest, ::testing::ValuesIn(kFits),
                         [](const auto &info) { return std::string(info.param.name); });

// The offscreen platform has one screen and no panel.
TEST(PlaceForm, MovesOnlyThePositionOfAHiddenWindow) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry(), screen);
    QWidget form;
    form.resize(200, 100);
    // Code 9 puts the window's bottom-right corner on the screen's, keeps its size and leaves it
    // hidden.
    placeForm(&form, 9, 0);
    EXPECT_EQ(form.pos(), QPoint(screen.right() + 1 - 200, screen.bottom() + 1 - 100));
    EXPECT_EQ(form.size(), QSize(200, 100));
    EXPECT_FALSE(form.isVisible());

    // Code 4 names no cell, so the window stays where code 9 put it.
    placeForm(&form, 4, 0);
    EXPECT_EQ(form.pos(), QPoint(screen.right() + 1 - 200, screen.bottom() + 1 - 100));
}

TEST(PlaceForm, UnknownMonitorMeansThePrimaryOne) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget form;
    form.resize(200, 100);
    // Monitors 42 and -1 do not exist, so the primary screen is used. Code 5 centres the window:
    // half the screen minus half of 200x100.
    placeForm(&form, 5, 42);
    EXPECT_EQ(form.pos(), QPoint(screen.left() + screen.width() / 2 - 100,
                                 screen.top() + screen.height() / 2 - 50));
    placeForm(&form, 1, -1);
    EXPECT_EQ(form.pos(), screen.topLeft());
}

TEST(PlaceFormAt, KeepsAStoredPlaceOrBringsTheWindowBack) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget form;
    form.resize(300, 200);
    // placeFormAt takes the top before the left, then the monitor index.
    placeFormAt(&form, screen.top() + 10, screen.left() + 20, 0);
    EXPECT_EQ(form.pos(), screen.topLeft() + QPoint(20, 10));
    // A place far off the screen is brought back to the nearest fit: the left edge and the last
    // row where a 200-high window fits.
    placeFormAt(&form, 100000, -100000, 7);
    EXPECT_EQ(form.pos(), QPoint(screen.left(), screen.bottom() + 1 - 200));
    EXPECT_EQ(form.size(), QSize(300, 200));
}

// A 1024x600 screen with the panels desktops put on it: every cell keeps a window inside the
// free part, also one larger than it (placed from the free part's corner once shrunk).
TEST(CellOnScreen, KeepsEveryWindowInsideASmallScreen) {
    const QRect screen(0, 0, 1024, 600);
    const QRect frees[] = {
        screen,
        {0, 0, 1024, 570},  // bottom panel
        {0, 24, 1024, 576}, // top panel
        {0, 24, 1024, 546}, // top and bottom panels
        {48, 0, 976, 600},  // left dock
        {0, 0, 976, 600},   // right dock
    };
    // 400x300 fits every free part. 1002x560 is too wide for a dock's 976 and too tall for the 546
    // left by both panels. 1024x600 fits only the bare screen, and 1185x607 fits none.
    const QSize windows[] = {{400, 300}, {1002, 560}, {1024, 600}, {1185, 607}};
    for (const QRect &free : frees)
        for (const QSize &window : windows)
            for (int code : {1, 2, 3, 5, 7, 9}) {
                SCOPED_TRACE(testing::Message()
                             << "free " << free.x() << "," << free.y() << " " << free.width() << "x"
                             << free.height() << " window " << window.width() << "x"
                             << window.height() << " code " << code);
                // boundedTo shrinks each side to the free part's: 1185x607 in 1024x546 becomes
                // 1024x546.
                const QSize fitted = window.boundedTo(free.size());
                const auto pos = cellOnScreen(screen, free, fitted, code);
                ASSERT_TRUE(pos.has_value());
                EXPECT_TRUE(free.contains(QRect(QPoint(pos->left, pos->top), fitted)));
                // Too large to fit: the corner of the free part.
                const auto big = cellOnScreen(screen, free, window, code);
                if (window.width() > free.width()) {
                    EXPECT_EQ(big->left, free.left());
                }
                if (window.height() > free.height()) {
                    EXPECT_EQ(big->top, free.top());
                }
            }
}

// The main window of the report: 1185x607 centred on a smaller screen went to x = -80.
TEST(PlaceForm, ShrinksAWindowLargerThanTheScreenAndKeepsItInside) {
    QScreen *screen = QGuiApplication::primaryScreen();
    const QRect free = screen->availableGeometry();
    for (int code : {1, 2, 3, 5, 7, 9}) {
        SCOPED_TRACE(code);
        QWidget form;
        // A window 161x7 too big is shrunk to the free part's size and placed wholly inside it.
        form.resize(free.width() + 161, free.height() + 7);
        placeForm(&form, code, 0);
        EXPECT_TRUE(free.contains(form.frameGeometry())) << form.x() << "," << form.y();
        EXPECT_EQ(form.size(), free.size());

        // A window that cannot get smaller keeps its size, at the free part's corner.
        QWidget wide;
        // The minimum width wins over the free part: the window becomes free.width + 40 wide,
        // keeps its height of 200 and starts at the free part's left edge.
        wide.setMinimumSize(free.width() + 40, 100);
        wide.resize(free.width() + 80, 200);
        placeForm(&wide, code, 0);
        EXPECT_EQ(wide.size(), QSize(free.width() + 40, 200));
        EXPECT_EQ(wide.x(), free.left());
    }
    QWidget form;
    form.resize(free.width() + 100, free.height() + 100);
    // An oversized window placed far up and to the left ends up filling exactly the free part.
    placeFormAt(&form, free.top() - 50, free.left() - 500, 0);
    EXPECT_EQ(form.frameGeometry(), free);
}

// Placed while hidden the window has no frame yet; shown, the frame must not push it off the
// screen.
TEST(PlaceForm, AWindowPlacedBeforeItIsShownStaysInsideWithItsFrame) {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    for (int code : {1, 5, 9}) {
        SCOPED_TRACE(code);
        QWidget form;
        form.resize(free.size());
        placeForm(&form, code, 0);
        form.show();
        // The frame exists only after show, so the check polls until the frame differs from the
        // geometry and lies inside the free part.
        EXPECT_TRUE(norva::test::waitFor([&] {
            return form.frameGeometry() != form.geometry() && free.contains(form.frameGeometry());
        })) << form.frameGeometry().x()
            << "," << form.frameGeometry().y() << " " << form.frameGeometry().width() << "x"
            << form.frameGeometry().height();
    }
}

TEST(TTskBar, ReadsTheMonitorItWasGiven) {
    // Monitor 0 on a platform with no panel gives an empty 0x0 bar, classed tsTopo like the "none"
    // case.
    const TTskBar bar(0);
    EXPECT_TRUE(bar.rect().isEmpty());
    EXPECT_EQ(bar.width(), 0);
    EXPECT_EQ(bar.height(), 0);
    EXPECT_EQ(bar.posicao(), tsTopo);
}

} // namespace
