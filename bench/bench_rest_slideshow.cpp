// The slide show at its tick: 30 generated 4000x3000 JPEGs, one a second, on a 1920x1080 screen
// (Qt's offscreen platform). Ours swaps in the picture a worker decoded ahead; the peer decodes
// and scales the file on the UI thread at the tick. The figure is the largest delay over 30 ticks
// from the timer's timeout to the end of the paint showing the new picture. Smoke: 4 pictures
// of 1000x750.
#include "rest/ui/picture_rest.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

bool smoke() {
    return std::getenv("NORVA_BENCH_SMOKE") != nullptr;
}

// A picture with some detail, so that the decoder has real work.
void makePicture(const QString &path, const QSize &size, int seed) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 200, 230));
    g.setColorAt(1, QColor::fromHsv(seed * 91 % 360, 160, 60));
    p.fillRect(image.rect(), g);
    for (int i = 0; i < 400; ++i) {
        p.setPen(QColor::fromHsv((seed * 13 + i * 7) % 360, 255, 255));
        p.drawEllipse(QPoint((i * 7919 + seed * 104729) % size.width(),
                             (i * 104723 + seed * 7907) % size.height()),
                      40 + i % 200, 30 + i % 150);
    }
    p.end();
    image.save(path, "JPG", 90);
}

// The peer: decodes and scales at the tick, on the UI thread.
class TPeerView : public QWidget {
public:
    std::function<void()> painted;
    void load(const QString &path) {
        QImage image = QImageReader(path).read();
        m_image = image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        m_new = true;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override {
        {
            QPainter p(this);
            p.fillRect(rect(), Qt::black);
            p.drawImage((width() - m_image.width()) / 2, (height() - m_image.height()) / 2,
                        m_image);
        }
        if (m_new && painted) {
            m_new = false;
            painted();
        }
    }

private:
    QImage m_image;
    bool m_new = false;
};

// Runs ticks of one second; tick() changes the picture, the delay ends when done() is called.
double largestDelay(QApplication &app, int ticks, const std::function<void()> &tick,
                    std::function<void()> &done) {
    QElapsedTimer clock;
    double largest = 0;
    std::vector<double> delays;
    int count = 0;
    bool waiting = false;
    done = [&] {
        if (!waiting)
            return;
        waiting = false;
        delays.push_back(clock.nsecsElapsed() / 1e6);
        largest = std::max(largest, delays.back());
        if (++count >= ticks)
            app.quit();
    };
    QTimer timer;
    timer.setInterval(smoke() ? 300 : 1000);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        clock.start();
        waiting = true;
        tick();
    });
    timer.start();
    app.exec();
    std::sort(delays.begin(), delays.end());
    if (!delays.empty())
        std::fprintf(stderr, "  delays: median %.1f ms, largest %.1f ms\n",
                     delays[delays.size() / 2], largest);
    return largest;
}

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir work;
    const QString config = work.path() + "/screen.json";
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({ "screens": [ { "name": "one", "x": 0, "y": 0, "width": 1920,
      "height": 1080, "logicalDpi": 96, "logicalBpi": 96, "dpr": 1 } ] })");
    file.close();
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);

    const int count = smoke() ? 4 : 30;
    const QSize size = smoke() ? QSize(1000, 750) : QSize(4000, 3000);
    const QString folder = work.path() + "/fotos";
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < count; ++i) {
        files << folder + QStringLiteral("/foto%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
        makePicture(files.back(), size, i);
    }
    const QRect screen(0, 0, 1920, 1080);

    // Ours.
    TfrmDescansoPic ours;
    ours.showProgress = false;
    ours.setGeometry(screen);
    ours.show();
    std::function<void()> oursDone;
    QObject::connect(&ours, &TfrmDescansoPic::pictureShown, [&] {
        if (oursDone)
            oursDone();
    });
    ours.inicializar(folder);
    const double oursMs = largestDelay(
        app, count, [&] { ours.tmrLoadPicTimer(); }, oursDone);
    ours.close();

    // The peer, same files.
    TPeerView peer;
    peer.setGeometry(screen);
    peer.show();
    std::function<void()> peerDone;
    peer.painted = [&] {
        if (peerDone)
            peerDone();
    };
    int next = 0;
    const double peerMs = largestDelay(
        app, count, [&] { peer.load(files.at(next++ % count)); }, peerDone);

    std::printf("rest-slideshow: ours=%.1f ms peer=ui-thread-decode %.1f ms ratio=%.1f "
                "(largest delay over %d ticks from timeout to painted; target ours <= 16 ms)\n",
                oursMs, peerMs, peerMs / std::max(oursMs, 0.001), count);
    return 0;
}
