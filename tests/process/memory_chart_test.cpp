// The memory chart drawn offscreen: both lines in their colours over the palette's own
// background, the waiting text while there is nothing to draw, and a repaint on each change.

#include "process/mem_history.h"
#include "process/ui/memory_chart.h"

#include "support/wait.h"

#include <QEvent>
#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const QDateTime kStart(QDate(2026, 1, 10), QTime(9, 0), Qt::UTC);
constexpr qint64 kGiB = 1024LL * 1024 * 1024;

QImage render(TMemoryChart &chart) {
    chart.resize(480, 200);
    QImage image(chart.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    chart.render(&image);
    return image;
}

bool near(QRgb pixel, const QColor &color) {
    const int tolerance = 24;
    return std::abs(qRed(pixel) - color.red()) <= tolerance &&
           std::abs(qGreen(pixel) - color.green()) <= tolerance &&
           std::abs(qBlue(pixel) - color.blue()) <= tolerance;
}

int countNear(const QImage &image, const QColor &color, QRect area = QRect()) {
    if (area.isNull())
        area = image.rect();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += near(image.pixel(x, y), color) ? 1 : 0;
    return count;
}

QPalette chartPalette(const QColor &base, const QColor &text) {
    QPalette palette;
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
    return palette;
}

// Ten minutes of passes, one every 30 s; the mark exists only in the second half.
void fill(TMemHistory &history, bool withMark) {
    for (int i = 0; i <= 20; ++i) {
        std::optional<qint64> mark;
        if (withMark && i >= 10)
            mark = kGiB / 2;
        history.add(kStart.addSecs(30 * i), 2 * kGiB, mark);
    }
}

TEST(MemoryChart, DrawsBothLinesInTheirColoursInLightAndDarkPalettes) {
    struct TCase {
        const char *name;
        QColor base, text;
    };
    const TCase cases[] = {
        {"light", QColor(255, 255, 255), QColor(20, 20, 20)},
        {"dark", QColor(30, 30, 34), QColor(235, 235, 235)},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TMemHistory history;
        TMemoryChart chart(&history);
        chart.setPalette(chartPalette(c.base, c.text));

        fill(history, false);
        const QImage mainOnly = render(chart);
        EXPECT_EQ(mainOnly.pixelColor(mainOnly.width() / 2, 4), c.base);
        // A line across most of the plot, far more than the legend's swatch.
        EXPECT_GT(countNear(mainOnly, TMemoryChart::mainColor()), 250);
        const int markSwatch = countNear(mainOnly, TMemoryChart::markColor());
        EXPECT_LT(markSwatch, 100);
        EXPECT_GT(countNear(mainOnly, c.text), 50); // labels and legend in the text colour

        history.clear();
        fill(history, true);
        const QImage both = render(chart);
        EXPECT_GT(countNear(both, TMemoryChart::mainColor()), 250);
        // Half the plot's width of orange line on top of the swatch.
        EXPECT_GT(countNear(both, TMemoryChart::markColor()), markSwatch + 120);
    }
}

TEST(MemoryChart, WaitsWithATextUntilTheFirstSample) {
    const QColor text(200, 0, 200); // only the texts use it
    TMemHistory history;
    TMemoryChart chart(&history);
    chart.setPalette(chartPalette(Qt::white, text));
    const QImage empty = render(chart);
    const QRect middle(empty.width() / 4, empty.height() / 3, empty.width() / 2,
                       empty.height() / 3);
    EXPECT_GT(countNear(empty, text, middle), 30);
    EXPECT_EQ(countNear(empty, TMemoryChart::mainColor()), 0);

    fill(history, true);
    const QImage drawn = render(chart);
    EXPECT_EQ(countNear(drawn, text, middle), 0);

    // Emptied again, or without a history at all: the same waiting picture.
    history.clear();
    EXPECT_EQ(render(chart), empty);
    TMemoryChart none;
    none.setPalette(chartPalette(Qt::white, text));
    EXPECT_EQ(render(none), empty);
}

class TPaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

TEST(MemoryChart, RepaintsWhenTheHistoryChanges) {
    auto *history = new TMemHistory;
    TMemoryChart chart(history);
    EXPECT_GE(chart.minimumSizeHint().width(), 360);
    EXPECT_GE(chart.minimumSizeHint().height(), 160);
    chart.show();
    ASSERT_TRUE(norva::test::waitFor([&] { return chart.isVisible(); }));
    TPaintCounter counter;
    chart.installEventFilter(&counter);
    QCoreApplication::processEvents();

    const int before = counter.paints;
    history->add(kStart, kGiB, {});
    EXPECT_TRUE(norva::test::waitFor([&] { return counter.paints > before; }));

    // A history freed under the chart leaves it waiting, not drawing freed samples.
    const int beforeDelete = counter.paints;
    delete history;
    EXPECT_EQ(chart.history(), nullptr);
    EXPECT_TRUE(norva::test::waitFor([&] { return counter.paints > beforeDelete; }));
    chart.removeEventFilter(&counter);
}

} // namespace
