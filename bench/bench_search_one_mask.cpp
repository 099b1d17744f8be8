// search-one-mask: TFileSearch::myFileGetList with "*.mp3" and sub-folders over a generated tree
// of 200,000 entries, against `find DIR -name '*.mp3'` on the same tree, alternating in the same
// run with a warm cache. find's output is read through a pipe and counted, so both sides must
// report the same files.

#include "bench_timing.h"
#include "search_tree.h"

#include "core/file_search.h"

#include <QCoreApplication>

#include <cstdio>
#include <vector>

namespace {

// Wall time of one find run and the number of lines it printed; negative time on failure.
double runFind(const std::string &root, std::size_t &lines) {
    return runPeerCountingLines({"find", root, "-name", "*.mp3"}, lines);
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int runs = searchBenchSmoke() ? 3 : 15;
    const TSearchTree tree = makeSearchTree(searchTreeEntries());
    const QString root = QString::fromStdString(tree.root);
    std::printf("tree: %zu entries, %zu *.mp3 files; %d runs each, warm\n", tree.entries, tree.mp3,
                runs);

    std::vector<double> ours, peer;
    std::size_t lines = 0;
    qsizetype found = 0;
    // Warm-up, and proof that both sides work.
    bool failed = runFind(tree.root, lines) < 0 ||
                  runSearch(root, QStringLiteral("*.mp3"), false, sftxAny, found) < 0;
    for (int i = 0; i < runs && !failed; ++i) {
        const double a = runSearch(root, QStringLiteral("*.mp3"), false, sftxAny, found);
        const double b = runFind(tree.root, lines);
        failed = a < 0 || b < 0 || std::size_t(found) != tree.mp3 || lines != tree.mp3;
        ours.push_back(a);
        peer.push_back(b);
    }
    removeTree(tree.root);
    if (failed) {
        std::fprintf(stderr,
                     "search-one-mask: a side failed or miscounted (ours %lld, find %zu, "
                     "expected %zu)\n",
                     (long long)found, lines, tree.mp3);
        return 1;
    }
    const double oursMs = medianOf(ours), peerMs = medianOf(peer);
    std::printf("ours MyFileGetList: median %.1f ms, %.2f M entries/s\n", oursMs,
                tree.entries / 1e3 / oursMs);
    std::printf("peer find -name: median %.1f ms, %.2f M entries/s\n", peerMs,
                tree.entries / 1e3 / peerMs);
    std::printf("search-one-mask: ours=%.1fms peer=find %.1fms ratio=%.2f\n", oursMs, peerMs,
                peerMs / oursMs);
    return 0;
}
