// launcher-tree: a favorites document of 50,000 entries, 20,000 of them in one category, opened
// by TfrmFavoritesManA (its opening time printed), then that category clicked: click to painted
// entry list, against a QListView over a QStandardItemModel filled with the same names (checkable,
// with the same icon) and painted, in the same run, warm, median. Targets: ratio (peer / ours)
// >= 1; the longest event-loop stall while opening and clicking <= 150 ms.

#include "bench_timing.h"
#include "gui_stall.h"
#include "settings_corpus.h"

#include "launcher/ui/favorites_manager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QStandardItemModel>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Builds a store with one category "Grande" of big entries and spreads the remaining entries over
// 300 further categories, then saves it; returns whether the save succeeded.
bool writeStore(const QString &folder, int entries, int big) {
    TFavTreeModel model;
    TVTFavUtil store(&model, storeDocumentPath(folder, false), false);
    store.setPastaBase(kFavoritesRoot);
    store.setFavRoot(kFavoritesRoot);
    store.createNodeList(true);
    TFavNode *root = store.nodeAdd(kFavoritesRoot, true, false);
    TFavNode *bigNode = store.nodeAdd(kFavoritesRoot + QStringLiteral("\\Grande"), true, false);
    // Hosts cycle through 97 numbers while the path carries i, so each URL differs from the
    // others.
    for (int i = 0; i < big; ++i)
        bigNode->data.favCtrl->urlAdd(std::make_unique<TFavItem>(
            QStringLiteral("Página número %1 — notícias").arg(i),
            QStringLiteral("https://exemplo%1.com.br/caminho/%2").arg(i % 97).arg(i)));
    const int rest = entries - big;
    const int categories = 300;
    for (int c = 0; c < categories; ++c) {
        TFavNode *node =
            store.nodeAdd(kFavoritesRoot + QStringLiteral("\\Categoria %1").arg(c), true, false);
        // Category c gets entries c, c + 300, c + 600 and so on: with 30,000 remaining entries
        // each category holds 100; in the smoke run, with 3,000, each holds 10.
        for (int i = c; i < rest; i += categories)
            node->data.favCtrl->urlAdd(
                std::make_unique<TFavItem>(QStringLiteral("Link %1").arg(i),
                                           QStringLiteral("https://site%1.org/%2").arg(c).arg(i)));
    }
    // The pointer is never read; the nodeAdd call at 855 is made only for its effect on the store.
    Q_UNUSED(root);
    return store.save(kFavoritesRoot);
}

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool smoke = benchSmoke();
    const int entries = smoke ? 5000 : 50000;
    const int big = smoke ? 2000 : 20000;
    const int runs = smoke ? 2 : 9;
    QTemporaryDir dir;
    TfrmFavoritesMan::TFolders folders{dir.path(), dir.path() + QStringLiteral("/app"), dir.path()};
    if (!writeStore(dir.path(), entries, big)) {
        std::fprintf(stderr, "launcher-tree: the document was not written\n");
        return 1;
    }
    std::printf("corpus: %d favorites, one category of %d\n", entries, big);

    double t = nowMs();
    auto manager = std::make_unique<TfrmFavoritesManA>(folders);
    manager->resize(1024, 600);
    manager->show();
    QCoreApplication::processEvents();
    // The opening time covers construction, show and one pass of pending events; it is printed but
    // has no target.
    const double opening = nowMs() - t;
    TFavNode *root = manager->treeModel()->topNode(0);
    TFavNode *bigNode = manager->treeModel()->findChild(root, QStringLiteral("Grande"));
    // "Categoria 0" is selected before each timed click, so every click on "Grande" is a real
    // change of category.
    TFavNode *other = manager->treeModel()->findChild(root, QStringLiteral("Categoria 0"));
    if (!bigNode || !other)
        return 1;

    // The peer: the same names in a standard model, shown the same way.
    QStringList names;
    for (int i = 0; i < bigNode->data.favCtrl->count(); ++i)
        names << bigNode->data.favCtrl->itemAt(i)->displayName(false);
    QListView peerView;
    peerView.setUniformItemSizes(true);
    peerView.resize(manager->entryList()->size());
    peerView.show();
    // The icon is taken from the first row of the manager's entry list as it stands after opening,
    // so the peer paints the same picture.
    const QIcon icon = manager->entryModel()->index(0).data(Qt::DecorationRole).value<QIcon>();

    std::vector<double> ours, peer;
    for (int r = 0; r <= runs; ++r) {
        manager->selectNode(other);
        QCoreApplication::processEvents();
        t = nowMs();
        // The timed span is the selection plus a synchronous repaint of the entry list, so the
        // list has been painted when the clock stops.
        manager->selectNode(bigNode);
        manager->entryList()->viewport()->repaint();
        const double o = nowMs() - t;
        // Any row count other than big ends the run, so a click that loaded too little cannot pass
        // as fast.
        if (manager->entryModel()->rowCount() != big)
            return 1;
        t = nowMs();
        {
            // Each round builds a new model parented to the view, so the peer pays for building
            // every item, as ours does.
            auto *model = new QStandardItemModel(&peerView);
            for (const QString &name : names) {
                auto *item = new QStandardItem(icon, name);
                item->setCheckable(true);
                model->appendRow(item);
            }
            QAbstractItemModel *old = peerView.model();
            peerView.setModel(model);
            peerView.viewport()->repaint();
            // The old model is deleted only after setModel, so the view never holds a deleted
            // model.
            delete old;
        }
        const double p = nowMs() - t;
        if (r > 0) {
            ours.push_back(o);
            peer.push_back(p);
        }
    }
    // Each median is over the kept rounds, since round 0 is skipped at 939.
    const double o = medianOf(ours), p = medianOf(peer);

    // The stall a user feels: opening a second manager and clicking the category.
    std::unique_ptr<TfrmFavoritesManA> second;
    // The second manager is opened from the same stored document, and clicked is set only after
    // its list has been repainted, which ends the watch.
    bool clicked = false;
    const double stall = runWatchingStalls(
        {[&] {
             second = std::make_unique<TfrmFavoritesManA>(folders);
             second->show();
         },
         [&] {
             TFavNode *r2 = second->treeModel()->topNode(0);
             // The result of findChild is passed on unchecked here; the first manager has already
             // found this category at 900.
             second->selectNode(second->treeModel()->findChild(r2, QStringLiteral("Grande")));
             second->entryList()->viewport()->repaint();
             clicked = true;
         }},
        [&] { return clicked; }, 60000);

    // The ratio is peer over ours, so the target of 1 means the list appears at least as fast as
    // with a plain QListView.
    std::printf("launcher-tree: opening %.1fms; click to painted list ours=%.1fms "
                "peer=QListView+QStandardItemModel %.1fms ratio=%.2f (target >= 1): %s\n",
                opening, o, p, p / o, p / o >= 1 ? "met" : "NOT met");
    // The stall is judged against 150 ms, a looser limit than explorer-list's 100 ms.
    std::printf("launcher-tree: longest event-loop stall %.1fms (target <= 150 ms): %s\n", stall,
                stall <= 150 ? "met" : "NOT met");
    return 0;
}
