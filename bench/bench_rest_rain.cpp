// The Matrix rain full screen on its own 1920x1080 Xvfb: CPU of the program plus Xvfb per wall
// second and frames per second, ours (a kept image, partial updates) against a peer that draws
// the same rain by repainting the whole window every frame. 20 s each; 2 s in the smoke run.
//   bench-rest-rain                      the comparison
//   bench-rest-rain --child ours|peer S  one rain for S seconds (run by the comparison)
#include "rest/ui/matrix_window.h"
#include "startup_display.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

namespace {

bool smoke() {
    return std::getenv("NORVA_BENCH_SMOKE") != nullptr;
}

// std::clock counts CPU time of the whole process, across all threads. For example, 2,500,000
// clocks at 1,000,000 per second is 2500 ms.
double processCpuMs() {
    return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
}

// The same rain, drawn into an image, but the whole window repainted every frame.
class TPeerRain : public QWidget {
public:
    // With WA_OpaquePaintEvent, Qt skips erasing the background, since the paint covers the whole
    // window. The tick interval comes from TfrmMatrix, so both rains step at the same rate.
    TPeerRain() {
        setAttribute(Qt::WA_OpaquePaintEvent);
        connect(&m_timer, &QTimer::timeout, this, [this] { step(); });
        m_timer.setInterval(TfrmMatrix::kTickMs);
    }
    // The image takes the widget's current size, so start must run after the window is shown full
    // screen; runChild calls it 300 ms after showing.
    void start() {
        m_image = QImage(size(), QImage::Format_RGB32);
        m_image.fill(Qt::black);
        m_font.setPointSize(5);
        m_timer.start();
    }
    // This is public so that runChild can count frames on its timeouts.
    QTimer m_timer;

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        p.drawImage(0, 0, m_image);
    }

private:
    // Each tick may add one column, up to kMaxColumns. A column holds {x, current y, end y}: x is
    // a random column index times 10, and the end is random in 0..height-86. Each column then
    // draws up to kCellsPerTick cells of 10x12, moving down 12 each time. For example, with an end
    // of 50, cells are drawn at y 0, 12, 24, 36 and 48, then y reaches 60 and the column is
    // dropped.
    void step() {
        static const QColor colours[] = {QColor(0, 128, 0), QColor(206, 236, 213),
                                         QColor(187, 255, 187), QColor(22, 79, 24)};
        static const QString chars = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        // When the width gives no positive column count, no column is added.
        const int columns = width() / TfrmMatrix::kCellWidth - 1;
        if (m_columns.size() < TfrmMatrix::kMaxColumns && columns > 0)
            m_columns.push_back({std::uniform_int_distribution<int>(0, columns - 1)(m_random) * 10,
                                 0,
                                 std::uniform_int_distribution<int>(0, height() - 86)(m_random)});
        QPainter p(&m_image);
        p.setFont(m_font);
        for (auto &c : m_columns)
            for (int i = 0; i < TfrmMatrix::kCellsPerTick && c[1] <= c[2]; ++i) {
                p.fillRect(c[0], c[1], 10, 12, Qt::black);
                p.setPen(colours[m_random() % 4]);
                p.drawText(QRect(c[0], c[1], 10, 12), Qt::AlignCenter,
                           QString(chars[static_cast<int>(m_random() % 36)]));
                c[1] += 12;
            }
        std::erase_if(m_columns, [](const std::array<int, 3> &c) { return c[1] > c[2]; });
        // update() without a rectangle repaints the whole window, which is the difference this
        // peer measures.
        update(); // the whole window
    }
    QImage m_image;
    QFont m_font{QStringLiteral("Matrix_vs_Miltown")};
    std::vector<std::array<int, 3>> m_columns;
    // The fixed seed makes the peer draw the same rain on every run.
    std::mt19937 m_random{7};
};

// Runs inside the child process. It prints one "frames N seconds S cpu_ms C" line, which runOne
// parses from the log.
int runChild(int argc, char **argv, const std::string &which, double seconds) {
    QApplication app(argc, argv);
    QScreen *screen = QGuiApplication::primaryScreen();
    int frames = 0;
    QElapsedTimer wall;
    double cpuStart = 0;
    std::unique_ptr<TfrmMatrix> ours;
    std::unique_ptr<TPeerRain> peer;
    QTimer *ticks = nullptr;
    if (which == "ours") {
        ours = std::make_unique<TfrmMatrix>();
        ours->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        ours->setGeometry(screen->geometry());
        ours->setCLSWidth(screen->geometry().width());
        ours->showFullScreen();
        ticks = &ours->timerCreateThread;
    } else {
        peer = std::make_unique<TPeerRain>();
        peer->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        peer->setGeometry(screen->geometry());
        peer->showFullScreen();
        ticks = &peer->m_timer;
    }
    // A frame here is one timer timeout, not one finished paint.
    QObject::connect(ticks, &QTimer::timeout, [&] { ++frames; });
    // The 300 ms delay lets the window map before the rain starts. The child's wall and CPU clocks
    // start only then, so window creation is left out of the program's figures.
    QTimer::singleShot(300, [&] {
        if (ours)
            ours->startRain();
        else
            peer->start();
        wall.start();
        cpuStart = processCpuMs();
        QTimer::singleShot(static_cast<int>(seconds * 1000), [&] { app.quit(); });
    });
    app.exec();
    // Elapsed time comes from the wall clock, not from the requested seconds, so a late quit is
    // still divided correctly.
    const double elapsed = wall.elapsed() / 1000.0;
    std::printf("frames %d seconds %.3f cpu_ms %.1f\n", frames, elapsed, processCpuMs() - cpuStart);
    return 0;
}

struct TRun {
    double cpuPercent = 0; // program + Xvfb, % of one core
    double fps = 0;
};

// Reruns this executable in child mode, with an environment holding only the Xvfb display, the xcb
// platform, and HOME and XDG_RUNTIME_DIR set to the temporary folder; its output goes to the log.
// The child gets 30 seconds beyond its run to finish.
bool runOne(const std::string &which, double seconds, const std::string &display, TChild &xvfb,
            const std::string &dir, TRun &run) {
    const std::string log = dir + "/" + which + ".log";
    const double xvfbBefore = cpuMs(xvfb.pid);
    TChild child = spawnChild({"/proc/self/exe", "--child", which, std::to_string(seconds)},
                              cleanEnvironment({"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
                                                "HOME=" + dir, "XDG_RUNTIME_DIR=" + dir}),
                              log);
    if (child.pid <= 0 || !waitChild(child, seconds * 1000 + 30000))
        return false;
    const double xvfbMs = cpuMs(xvfb.pid) - xvfbBefore;
    std::ifstream in(log);
    std::string line, word;
    int frames = 0;
    double wall = 0, cpu = 0;
    // If several "frames " lines appear, the last one wins. If there is none, wall stays 0 and the
    // run fails.
    while (std::getline(in, line))
        if (line.rfind("frames ", 0) == 0) {
            std::istringstream fields(line);
            fields >> word >> frames >> word >> wall >> word >> cpu;
        }
    if (wall <= 0)
        return false;
    // Xvfb's share counts from the child's start: both runs pay the same start-up.
    run.cpuPercent = (cpu + xvfbMs) / (wall * 1000.0) * 100.0;
    run.fps = frames / wall;
    std::printf("  %-4s %.2f%% of a core (program %.2f%%, Xvfb %.2f%%), %.1f frames/s\n",
                which.c_str(), run.cpuPercent, cpu / wall / 10.0, xvfbMs / wall / 10.0, run.fps);
    return true;
}

} // namespace

int main(int argc, char **argv) {
    // Child mode is checked first, so a child never starts its own Xvfb.
    if (argc >= 4 && std::string(argv[1]) == "--child")
        return runChild(argc, argv, argv[2], std::atof(argv[3]));
    killChildrenOnSignals();
    const double seconds = smoke() ? 2 : 20;
    char dirTemplate[] = "/tmp/bench-rest-rain-XXXXXX";
    const std::string dir = ::mkdtemp(dirTemplate);
    int fds[2];
    if (::pipe(fds) != 0)
        return 1;
    // With -displayfd, Xvfb chooses a free display number and writes it to that descriptor, ending
    // with a newline. The parent closes its own write end so that the read loop sees end of file
    // if Xvfb dies without writing.
    TChild xvfb = spawnChild({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                              "1920x1080x24", "-noreset", "-nolisten", "tcp"},
                             cleanEnvironment({}), dir + "/xvfb.log", fds[1]);
    ::close(fds[1]);
    std::string number;
    char c = 0;
    // Reads one byte at a time until the newline. An empty result means Xvfb never reported a
    // display.
    while (xvfb.pid > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        number += c;
    ::close(fds[0]);
    if (number.empty()) {
        std::fprintf(stderr, "rest-rain: Xvfb did not start\n");
        return 1;
    }
    const std::string display = ":" + number;
    TRun ours, peer;
    // Both rains run one after the other on the same Xvfb. If ours fails, the peer is not run.
    const bool ok = runOne("ours", seconds, display, xvfb, dir, ours) &&
                    runOne("peer", seconds, display, xvfb, dir, peer);
    // Xvfb is stopped whether or not the runs succeeded.
    stopChild(xvfb, 5000);
    if (!ok) {
        std::fprintf(stderr, "rest-rain: a run failed (logs in %s)\n", dir.c_str());
        return 1;
    }
    // A ratio above 1 means ours used less CPU than the full-repaint peer.
    std::printf("rest-rain: ours=%.2f%% peer=full-repaint %.2f%% ratio=%.2f (ours %.1f "
                "frames/s; target ours <= 5%%, >= 22.5 frames/s, ratio >= 1.3)\n",
                ours.cpuPercent, peer.cpuPercent, peer.cpuPercent / ours.cpuPercent, ours.fps);
    return 0;
}
