// search-audio-masks: TFileSearch::myFileGetListOMask with the audio class's masks ("*.mp3;
// *.wav;..."), against myFileGetList with the one mask "*.mp3", on the same generated tree of
// 200,000 entries, alternating in the same run with a warm cache. The ratio is the one-mask time
// over the audio-masks time: reading the folders once, the many masks should cost little more.

#include "bench_timing.h"
#include "search_tree.h"

#include "core/file_classes.h"
#include "core/file_search.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <vector>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const int runs = searchBenchSmoke() ? 3 : 15;
    const TSearchTree tree = makeSearchTree(searchTreeEntries());
    const QString root = QString::fromStdString(tree.root);
    const QString audioMasks = extListMasks(audioExtList());
    std::printf("tree: %zu entries; %lld audio masks; %d runs each, warm\n", tree.entries,
                (long long)audioMasks.count(QLatin1Char(';')) + 1, runs);

    // The same number of masks that match nothing: the walk and the passes alone.
    QStringList none;
    for (int i = 0; i <= audioMasks.count(QLatin1Char(';')); ++i)
        none << QStringLiteral("*.nada%1").arg(i);
    const QString noneMasks = none.join(QLatin1Char(';'));

    std::vector<double> many, one, empty;
    qsizetype foundMany = 0, foundOne = 0;
    bool failed = runSearch(root, audioMasks, true, sftxAudio, foundMany) < 0 ||
                  runSearch(root, QStringLiteral("*.mp3"), false, sftxAudio, foundOne) < 0;
    for (int i = 0; i < runs && !failed; ++i) {
        const double a = runSearch(root, audioMasks, true, sftxAudio, foundMany);
        const double b = runSearch(root, QStringLiteral("*.mp3"), false, sftxAudio, foundOne);
        qsizetype foundNone = 0;
        const double c = runSearch(root, noneMasks, true, sftxAudio, foundNone);
        failed = a < 0 || b < 0 || c < 0 || std::size_t(foundOne) != tree.mp3 ||
                 foundMany <= foundOne || foundNone != 0;
        many.push_back(a);
        one.push_back(b);
        empty.push_back(c);
    }
    removeTree(tree.root);
    if (failed) {
        std::fprintf(stderr, "search-audio-masks: a search failed or miscounted\n");
        return 1;
    }
    const double manyMs = medianOf(many), oneMs = medianOf(one);
    std::printf("ours MyFileGetListOMask (audio class): median %.1f ms, %lld files\n", manyMs,
                (long long)foundMany);
    std::printf("one mask MyFileGetList *.mp3: median %.1f ms, %lld files\n", oneMs,
                (long long)foundOne);
    std::printf("as many masks matching nothing: median %.1f ms\n", medianOf(empty));
    std::printf("search-audio-masks: ours=%.1fms peer=search-one-mask %.1fms ratio=%.2f\n", manyMs,
                oneMs, oneMs / manyMs);
    return 0;
}
