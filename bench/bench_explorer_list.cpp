// explorer-list: a folder of 100,000 files; the mini explorer moved there until every row is
// read, sorted and painted, against `ls -f DIR | wc -l` (counting lines), warm, median, in the
// same run. Targets: ratio (ls / ours) >= 0.2; first rows painted <= 100 ms; the longest
// event-loop stall <= 100 ms.

#include "bench_timing.h"
#include "gui_stall.h"
#include "settings_corpus.h"

#include "launcher/ui/folder_browser.h"
#include "launcher/ui/folder_models.h"
#include "launcher/ui/link_window.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

int main(int argc, char **argv) {
    // The offscreen platform is set only when the caller chose none, so the run needs no display
    // but can still be pointed at a real one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool smoke = benchSmoke();
    const int files = smoke ? 2000 : 100000;
    const int runs = smoke ? 2 : 7;
    QTemporaryDir root;
    const QString big = root.path() + QStringLiteral("/grande");
    const QString small = root.path() + QStringLiteral("/pequena");
    QDir().mkpath(big);
    QDir().mkpath(small);
    const QByteArray base = QFile::encodeName(big);
    for (int i = 0; i < files; ++i) {
        // 7919 shares no factor with 2,000 or 100,000, so i * 7919 % files takes each value from 0
        // to files - 1 exactly once: no two files share a name, and creation order differs from
        // sorted order. With files = 2000, i = 1 gives 1919.
        const QByteArray name = base + "/arquivo " + QByteArray::number(i * 7919 % files) + ".txt";
        // Files are created empty and closed at once; if any cannot be created, the run ends with
        // exit code 1 before anything is timed.
        const int fd = ::open(name.constData(), O_CREAT | O_WRONLY, 0644);
        if (fd < 0)
            return 1;
        ::close(fd);
    }
    std::printf("corpus: %d empty files in one folder\n", files);

    TfrmLink link(root.path());
    link.resize(1024, 600);
    link.show();
    TFolderBrowser *browser = link.browser();
    TFileListModel *model = browser->listModel();

    std::vector<double> ours, peer, first;
    // The loop runs runs + 1 rounds; round 0 is timed but not kept, because the push at 487 skips
    // r = 0.
    for (int r = 0; r <= runs; ++r) {
        // Moving to the small folder and waiting until it stops loading makes each round load the
        // big folder from the start, not from rows left over from the last round.
        browser->setFolder(small);
        while (model->isLoading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const double t = nowMs();
        double firstRows = -1;
        browser->setFolder(big);
        while (model->rowCount() != files) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            // The first time any rows exist, a synchronous repaint is forced, so firstRows
            // includes painting them, not just reading them.
            if (firstRows < 0 && model->rowCount() > 0) {
                browser->listView()->viewport()->repaint();
                firstRows = nowMs() - t;
            }
        }
        browser->listView()->viewport()->repaint();
        const double o = nowMs() - t;
        std::size_t lines = 0;
        const double p = runPeerCountingLines({"ls", "-f", big.toStdString()}, lines);
        // ls -f also lists "." and "..", so a full listing has files + 2 lines; any other count,
        // or a failed peer (p < 0), ends the run.
        if (p < 0 || lines != static_cast<std::size_t>(files) + 2)
            return 1;
        if (r > 0) {
            ours.push_back(o);
            peer.push_back(p);
            // If every row arrived before the loop saw a partial count, firstRows stays -1 and the
            // full time stands in for it.
            first.push_back(firstRows < 0 ? o : firstRows);
        }
    }
    // The stall while the big folder is shown once more.
    browser->setFolder(small);
    while (model->isLoading())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    bool shown = false;
    const double stall = runWatchingStalls(
        {[&] { browser->setFolder(big); }},
        [&] {
            // The folder counts as shown only once all rows are present and painted; after that
            // the predicate keeps returning true.
            if (!shown && model->rowCount() == files) {
                browser->listView()->viewport()->repaint();
                shown = true;
            }
            return shown;
        },
        60000);

    // Each figure is a median over the kept rounds; the ratio is peer over ours, so a larger value
    // means ours is closer to ls.
    const double o = medianOf(ours), p = medianOf(peer), f = medianOf(first);
    std::printf("explorer-list: all rows sorted and painted ours=%.1fms peer=ls -f|wc -l %.1fms "
                "ratio=%.2f (target >= 0.2): %s\n",
                o, p, p / o, p / o >= 0.2 ? "met" : "NOT met");
    std::printf("explorer-list: first rows %.1fms (target <= 100 ms): %s\n", f,
                f <= 100 ? "met" : "NOT met");
    std::printf("explorer-list: longest event-loop stall %.1fms (target <= 100 ms): %s\n", stall,
                stall <= 100 ? "met" : "NOT met");
    return 0;
}
