// libFuzzer target: the favorites store over any settings document. Loading never crashes, and
// the tree is stable once saved: the tree loaded from a saved document saves and loads to the
// same tree and the same document (categories, checks, entries with their dates and
// descriptions). The first save may still change the tree: a document of another root word (a
// favorites document opened as shortcuts) or a category named like the root is taken in as the
// store's layout says.

#include "core/log.h"
#include "core/settings_document.h"
#include "core/text_codec.h"
#include "launcher/fav_store.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

struct TLoaded {
    std::unique_ptr<TFavTreeModel> model = std::make_unique<TFavTreeModel>();
    std::unique_ptr<TVTFavUtil> store;
};

TLoaded load(const QByteArray &bytes, bool forFile) {
    TLoaded l;
    l.store = std::make_unique<TVTFavUtil>(l.model.get(), TIniManager::fromBytes(bytes), forFile);
    const QString &root = forFile ? kShortcutsRoot : kFavoritesRoot;
    l.store->setPastaBase(root);
    l.store->setFavRoot(root);
    l.store->setForceNoCreateDir(true);
    l.store->setForceNoRelativePath(true);
    l.store->createNodeList(true);
    return l;
}

QByteArray saved(TLoaded &l, bool forFile) {
    l.store->fillDocument(forFile);
    TIniManager &doc = *l.store->storeFile();
    doc.getBody(QStringLiteral("Favoritos"), toNone, toNone);
    TTextEncoding encoding = doc.encoding();
    return encodeText(doc.text(), encoding);
}

QStringList dump(const TLoaded &l, bool forFile) {
    QStringList out;
    l.model->forEachNode([&](TFavNode *node) {
        QStringList names;
        for (const TFavNode *n = node; n && n->parent; n = n->parent)
            names.prepend(n->data.caption);
        const TFavCtrl &c = *node->data.favCtrl;
        out << names.join(u'\\') + (node->checked() ? "*" : "") + "|" + c.displayName() + "|" +
                   c.description().join(u'\n');
        for (int i = 0; i < c.count(); ++i) {
            const TFavItem &e = *c.itemAt(i);
            out << "  " + e.displayName(forFile) + "|" + e.address(forFile) + "|" +
                       e.dataCriacao() + "|" + e.dataModify() + "|" + e.description().join(u'\n');
        }
    });
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz-favorites-store";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    if (size < 1 || size > (32 << 10))
        return 0;
    // The first byte picks the kind of store; shortcuts look at the disk, so only short inputs.
    const bool forFile = (data[0] & 1) && size < 2048;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    TLoaded first = load(bytes, forFile);
    const QByteArray once = saved(first, forFile);
    TLoaded second = load(once, forFile);
    const QByteArray twice = saved(second, forFile);
    TLoaded third = load(twice, forFile);
    const QByteArray thrice = saved(third, forFile);
    if (dump(second, forFile) != dump(third, forFile) || twice != thrice) {
        std::fprintf(stderr,
                     "favorites store: not stable after a save\ninput: %s\ntwice:\n%s\n"
                     "thrice:\n%s\n",
                     bytes.toHex().constData(), twice.constData(), thrice.constData());
        std::abort();
    }
    // What the reader logged would otherwise pile up from run to run.
    clearPendingLog();
    return 0;
}
