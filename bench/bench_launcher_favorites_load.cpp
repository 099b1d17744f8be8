// favorites-load: a favorites store of 50,000 entries in 500 categories (three levels, one entry
// in ten described) loaded as the program does (TVTFavUtil over the document, then
// createNodeList) against the settings reader alone on the same bytes (TIniManager::fromBytes),
// warm, alternating, in one run. Target: ratio (reader / ours) >= 0.5.

#include "bench_timing.h"
#include "launcher_corpus.h"
#include "settings_corpus.h"

#include "launcher/fav_store.h"

#include <QCoreApplication>

#include <cstdio>
#include <vector>

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    const bool smoke = benchSmoke();
    const int entries = smoke ? 2000 : 50000;
    const int categories = smoke ? 50 : 500;
    const int runs = smoke ? 2 : 11;
    const QByteArray bytes = makeFavoritesDocument(entries, categories);
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "favorites-load: the document was not made\n");
        return 1;
    }
    std::printf("corpus: %d entries in %d categories, %.2f MB\n", entries, categories,
                bytes.size() / 1e6);

    std::vector<double> ours, peer;
    for (int r = 0; r <= runs; ++r) {
        double t = nowMs();
        {
            TFavTreeModel model;
            TVTFavUtil store(&model, TIniManager::fromBytes(bytes), false);
            store.setPastaBase(kFavoritesRoot);
            store.setFavRoot(kFavoritesRoot);
            store.setForceNoCreateDir(true);
            store.setForceNoRelativePath(true);
            store.createNodeList(true);
            int loaded = 0;
            model.forEachNode([&](TFavNode *n) { loaded += n->data.favCtrl->count(); });
            if (loaded != entries) {
                std::fprintf(stderr, "favorites-load: %d entries, not %d\n", loaded, entries);
                return 1;
            }
        }
        const double o = nowMs() - t;
        t = nowMs();
        {
            auto doc = TIniManager::fromBytes(bytes);
            if (doc->secCount() < categories)
                return 1;
        }
        const double p = nowMs() - t;
        if (r > 0) {
            ours.push_back(o);
            peer.push_back(p);
        }
    }
    const double o = medianOf(ours), p = medianOf(peer);
    std::printf("favorites-load: ours=%.1fms peer=TIniManager::fromBytes %.1fms ratio=%.2f "
                "(target >= 0.5): %s\n",
                o, p, p / o, p / o >= 0.5 ? "met" : "NOT met");
    return 0;
}
