// favorites-save: saving a favorites store of 50,000 entries in 500 categories (TVTFavUtil::save:
// the document built from the tree, rendered and written) against TIniManager::save of the
// document it built (rendered and written), warm, alternating, in one run. Target: ratio
// (TIniManager::save / ours) >= 0.5.

#include "bench_timing.h"
#include "launcher_corpus.h"
#include "settings_corpus.h"

#include "launcher/fav_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const bool smoke = benchSmoke();
    const int entries = smoke ? 2000 : 50000;
    const int categories = smoke ? 50 : 500;
    const int runs = smoke ? 2 : 11;
    const QByteArray bytes = makeFavoritesDocument(entries, categories);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Favoritos.iniEx"));
    if (bytes.isEmpty() || !dir.isValid())
        return 1;
    QFile out(file);
    // The document is written to disk first because the store at 797 is opened from the file path,
    // not from the bytes.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
        return 1;
    out.close();
    std::printf("corpus: %d entries in %d categories, %.2f MB\n", entries, categories,
                bytes.size() / 1e6);

    TFavTreeModel model;
    TVTFavUtil store(&model, file, false);
    store.setPastaBase(kFavoritesRoot);
    store.setFavRoot(kFavoritesRoot);
    store.setForceNoCreateDir(true);
    store.setForceNoRelativePath(true);
    // The tree is loaded once, outside the timed loop; every round saves the same tree.
    store.createNodeList(true);

    std::vector<double> ours, peer;
    for (int r = 0; r <= runs; ++r) {
        double t = nowMs();
        // Ours covers building the document from the tree, rendering it and writing the file; any
        // failed save ends the run.
        if (!store.save(kFavoritesRoot))
            return 1;
        const double o = nowMs() - t;
        t = nowMs();
        // The peer saves the document the store holds, so it pays only for rendering and writing,
        // not for building from the tree.
        if (!store.storeFile()->save(kFavoritesRoot))
            return 1;
        const double p = nowMs() - t;
        // Round 0 is left out of both series.
        if (r > 0) {
            ours.push_back(o);
            peer.push_back(p);
        }
    }
    const double o = medianOf(ours), p = medianOf(peer);
    std::printf("favorites-save: ours=%.1fms peer=TIniManager::save %.1fms ratio=%.2f "
                "(target >= 0.5): %s\n",
                o, p, p / o, p / o >= 0.5 ? "met" : "NOT met");
    return 0;
}
