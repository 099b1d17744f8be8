// norva-favorites: reads bookmark files and ".fav" lists, and imports, lists, exports and checks
// the launcher's favorites and shortcuts stores from the command line.

#include "core/app_folders.h"
#include "core/atomic_file.h"
#include "core/settings_document.h"
#include "launcher/bookmarks.h"
#include "launcher/fav_list.h"
#include "launcher/fav_store.h"
#include "launcher/opening_rules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <cstdio>

namespace {

const char kUsage[] =
    "usage:\n"
    "  norva-favorites links FILE [--utf8]        print the links of an .html/.htm or .fav FILE\n"
    "                                             as NAME<TAB>URL, in file order\n"
    "  norva-favorites import FILE STORE [--into PATH] [--flat] [--utf8]\n"
    "                                             add FILE's links to a favorites STORE; its\n"
    "                                             folders become categories below the root (or\n"
    "                                             below PATH, a \"\\\"-path made when missing);\n"
    "                                             --flat puts every link into one category\n"
    "  norva-favorites list STORE                 print each category's PATH, then\n"
    "                                             PATH<TAB>NAME<TAB>ADDRESS per entry\n"
    "  norva-favorites export STORE OUT           write the store as a bookmark file (.html,\n"
    "                                             .htm) or a .fav list, by OUT's extension\n"
    "  norva-favorites check STORE                print STATUS<TAB>PATH<TAB>NAME<TAB>ADDRESS for\n"
    "                                             entries that are \"morto\" (nothing there,\n"
    "                                             dangling link, launcher without its program)\n"
    "                                             or \"recusado\" (an address never opened)\n"
    "STORE is a store file, or @favoritos / @atalhos for the program's own documents. A missing\n"
    "STORE is a new favorites store. --utf8 reads FILE as UTF-8 whatever it says.\n"
    "Fields are separated by TAB; a TAB, CR or LF inside a field prints as a blank.\n"
    "exit: 0 done, 1 check found entries, 2 usage or bad input, 3 write failed (file untouched)\n";

// kFound is returned only by check, when it reported at least one entry.
enum TExit { kDone = 0, kFound = 1, kBadInput = 2, kWriteFailed = 3 };

// Bad usage prints the usage text to stderr and exits with kBadInput.
int usage() {
    std::fputs(kUsage, stderr);
    return kBadInput;
}

void writeOut(const QByteArray &bytes) {
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

void printError(const QString &text) {
    const QByteArray bytes = (QStringLiteral("norva-favorites: ") + text + u'\n').toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stderr);
}

// Turns TAB, CR and LF into blanks, so each record stays on one line and its columns stay aligned
// with the TAB separators.
QString field(QString text) {
    return text.replace(u'\t', u' ').replace(u'\r', u' ').replace(u'\n', u' ');
}

void printFields(const QStringList &fields) {
    QStringList clean;
    for (const QString &f : fields)
        clean << field(f);
    // The cleaned fields are joined with TAB, and the line is written as UTF-8 with a trailing LF.
    writeOut((clean.join(u'\t') + u'\n').toUtf8());
}

// Compares the part after the last dot, ignoring case, so "a.HTM" matches "htm" and "a.b.fav"
// matches "fav".
bool hasExtension(const QString &file, std::initializer_list<const char *> exts) {
    const QString suffix = QFileInfo(file).suffix();
    for (const char *e : exts)
        if (suffix.compare(QLatin1String(e), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// --------------------------------------------------------------------------------------------
// Links of a file

struct TSourceLinks {
    TBookmarks bookmarks;
    // Lines of a .fav list that carried no link; it stays 0 for HTML files.
    int skipped = 0;
};

std::optional<TSourceLinks> readLinks(const QString &file, bool utf8) {
    // The extension alone picks the parser, and it is checked before the file is opened.
    const bool html = hasExtension(file, {"html", "htm"});
    if (!html && !hasExtension(file, {"fav"})) {
        printError(QStringLiteral("%1: not an .html, .htm or .fav file").arg(file));
        return std::nullopt;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        printError(QStringLiteral("cannot read %1 (%2)").arg(file, f.errorString()));
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    TSourceLinks out;
    if (html) {
        // For HTML, the bookmark reader gets the raw bytes and the --utf8 flag.
        out.bookmarks = readBookmarks(bytes, utf8);
        return out;
    }
    // .fav links become bookmark links with only a name and URL. They have no folders, so an
    // import without --flat still puts them straight into the base category.
    const TFavList list = parseFavList(bytes);
    out.skipped = list.skipped;
    for (const TFavListLink &l : list.links)
        out.bookmarks.links.push_back({l.name, l.url, {}, 0, {}});
    return out;
}

int links(const QString &file, bool utf8) {
    const auto source = readLinks(file, utf8);
    if (!source)
        return kBadInput;
    for (const TBookmarkLink &l : source->bookmarks.links)
        printFields({l.name, l.url});
    // Skipped lines are reported on stderr, so stdout holds only NAME<TAB>URL records.
    if (source->skipped > 0)
        printError(QStringLiteral("%1 lines without a link skipped").arg(source->skipped));
    return kDone;
}

// --------------------------------------------------------------------------------------------
// Stores

struct TStore {
    // The model is created with the store; util is given the model's pointer and owns the settings
    // document. forFile marks a shortcuts store, and rootWord is the name of its top category.
    std::unique_ptr<TFavTreeModel> model = std::make_unique<TFavTreeModel>();
    std::unique_ptr<TVTFavUtil> util;
    bool forFile = false;
    QString rootWord;
};

QString storePath(const QString &store) {
    const QString folder =
        buildAppFolders(systemFolderRoots(), QStringLiteral("Norva Tools")).DataManagerFolder;
    // The two @ names are matched ignoring case and resolve to documents in the program's
    // DataManagerFolder. Any other name is used as a path as given.
    if (store.compare(QLatin1String("@favoritos"), Qt::CaseInsensitive) == 0)
        return storeDocumentPath(folder, false);
    if (store.compare(QLatin1String("@atalhos"), Qt::CaseInsensitive) == 0)
        return storeDocumentPath(folder, true);
    return store;
}

// Opens the store as the program does; a store file that cannot be read, or holds no document,
// is left alone (exit 2).
std::optional<TStore> openStore(const QString &name) {
    const QString path = storePath(name);
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    // The suffix is passed with its dot, so "x.iniEx" gives ".iniEx" and a file without a suffix
    // gives an empty one. completeBaseName keeps every dot but the last, so "a.b.fav" gives "a.b".
    auto doc = std::make_unique<TIniManager>(info.absolutePath(), info.completeBaseName(),
                                             suffix.isEmpty() ? QString() : u'.' + suffix,
                                             TDamagedFile::Leave);
    if (doc->loadState() == lsUnreadable) {
        printError(QStringLiteral("cannot read %1 (%2)").arg(path, doc->loadError()));
        return std::nullopt;
    }
    if (doc->loadState() == lsDamaged) {
        printError(QStringLiteral("%1 holds no settings document").arg(path));
        return std::nullopt;
    }
    TStore store;
    // FavRoot decides the store's kind. When it names the shortcuts root, this is a shortcuts
    // store; when it is empty or "0", the favorites root word is used; otherwise the stored word
    // itself.
    const QString favRoot =
        doc->readKey(u"Arquivo", u"FavRoot", kNoneName, QString(), ktString).asString();
    store.forFile = sameName(favRoot, kShortcutsRoot);
    store.rootWord = store.forFile                                        ? kShortcutsRoot
                     : favRoot.isEmpty() || favRoot == QLatin1String("0") ? kFavoritesRoot
                                                                          : favRoot;
    store.util = std::make_unique<TVTFavUtil>(store.model.get(), std::move(doc), store.forFile);
    store.util->setPastaBase(store.rootWord);
    store.util->setFavRoot(store.rootWord);
    store.util->setForceNoCreateDir(true);
    store.util->setForceNoRelativePath(true);
    store.util->createNodeList(true);
    // After loading, a store with no top-level category gets its root category, so later nodeAdd
    // paths always have a root to start from.
    if (store.model->topCount() == 0) // a new store: its root category
        store.util->nodeAdd(store.rootWord, true, false);
    return store;
}

QString pathOf(const TFavNode *node) {
    QStringList names;
    // Collects captions from the node upward, stopping before the first ancestor that has no
    // parent. For a chain P→A→B where P has no parent, B's path is "A\B".
    for (const TFavNode *n = node; n && n->parent; n = n->parent)
        names.prepend(n->data.caption);
    return names.join(u'\\');
}

// Every category, depth first, with its entries.
void forEachEntry(const TStore &store,
                  const std::function<void(const QString &path, const TFavItem *item)> &visit) {
    // For each node, the callback first gets a null item for the category line, then each item not
    // marked deleted. Callers tell the two apart by the null.
    store.model->forEachNode([&](TFavNode *node) {
        const QString path = pathOf(node);
        visit(path, nullptr);
        const TFavCtrl &ctrl = *node->data.favCtrl;
        for (int i = 0; i < ctrl.count(); ++i)
            if (!ctrl.itemAt(i)->deleted())
                visit(path, ctrl.itemAt(i));
    });
}

int list(const QString &name) {
    const auto store = openStore(name);
    if (!store)
        return kBadInput;
    forEachEntry(*store, [&](const QString &path, const TFavItem *item) {
        if (!item)
            printFields({path});
        else
            printFields({path, item->displayName(store->forFile), item->address(store->forFile)});
    });
    return kDone;
}

// A folder name as a category name: "\" would split it, the check mark would check it, and the
// root word is taken.
QString categoryName(const QString &folder, const QString &rootWord) {
    // A backslash in a folder name becomes "/", so the name does not split into extra levels. A
    // name that matches the root word gets " (2)" so it stays a separate subcategory.
    QString name = plainNodeName(QString(folder).replace(u'\\', u'/')).trimmed();
    if (sameName(name, rootWord))
        name += QStringLiteral(" (2)");
    return name;
}

int import(const QStringList &args) {
    QString into;
    bool flat = false, utf8 = false;
    QStringList files;
    for (int i = 0; i < args.size(); ++i) {
        // A --into with no value after it falls through to the "--" test and ends in usage. Other
        // words are collected, and exactly FILE and STORE must remain.
        if (args[i] == u"--into" && i + 1 < args.size())
            into = args[++i];
        else if (args[i] == u"--flat")
            flat = true;
        else if (args[i] == u"--utf8")
            utf8 = true;
        else if (args[i].startsWith(u"--"))
            return usage();
        else
            files << args[i];
    }
    if (files.size() != 2)
        return usage();
    // FILE is read before STORE is opened, so an unreadable or wrongly named FILE fails without
    // loading the store.
    const auto source = readLinks(files[0], utf8);
    if (!source)
        return kBadInput;
    auto store = openStore(files[1]);
    if (!store)
        return kBadInput;
    // Links are refused for a shortcuts store, and nothing is written.
    if (store->forFile) {
        printError(QStringLiteral("%1 is a shortcuts store; links go into a favorites store")
                       .arg(files[1]));
        return kBadInput;
    }
    const QString &root = store->rootWord;
    // PATH may start with the root word, as list prints it.
    QStringList base;
    const QStringList intoParts = nodePathComponents(into);
    // A first component equal to the root word is skipped, so "--into Root\Work" and "--into Work"
    // reach the same category. Components that end up empty are dropped.
    for (int i = 0; i < intoParts.size(); ++i) {
        if (i == 0 && sameName(plainNodeName(intoParts[i]).trimmed(), root))
            continue;
        const QString name = categoryName(intoParts[i], root);
        if (!name.isEmpty())
            base << name;
    }
    // The entries already in each category, by name and address.
    QHash<const TFavCtrl *, QSet<QString>> present;
    // The NUL between name and address keeps ("ab","c") and ("a","bc") as different keys.
    auto keyOf = [](const QString &name, const QString &url) { return name + QChar(0) + url; };
    int added = 0, already = 0;
    for (const TBookmarkLink &link : source->bookmarks.links) {
        QStringList parts = base;
        if (!flat)
            for (const QString &folder : link.folders) {
                const QString name = categoryName(folder, root);
                if (!name.isEmpty())
                    parts << name;
            }
        // Each link's category is reached by its full backslash path from the root, which is the
        // base path plus the link's own folders unless --flat is given. With no parts, the root
        // category itself is used.
        TFavNode *node = store->util->nodeAdd(
            parts.isEmpty() ? root : root + u'\\' + parts.join(u'\\'), true, false);
        TFavCtrl &ctrl = *node->data.favCtrl;
        auto found = present.find(&ctrl);
        // A category's key set is filled from its existing items the first time a link lands
        // there. It is then updated as links are added, so duplicates within FILE and duplicates
        // of stored entries both count as "already there".
        if (found == present.end()) {
            QSet<QString> keys;
            for (int i = 0; i < ctrl.count(); ++i)
                keys.insert(
                    keyOf(ctrl.itemAt(i)->displayName(false), ctrl.itemAt(i)->address(false)));
            found = present.insert(&ctrl, keys);
        }
        const QString key = keyOf(link.name, link.url);
        if (found->contains(key)) {
            ++already;
            continue;
        }
        found->insert(key);
        auto item = std::make_unique<TFavItem>(link.name, link.url);
        // An addDate of 0 means no date, so the creation date is left unset. A description is
        // stored only when FILE had one.
        if (link.addDate > 0)
            item->setDataCriacao(favDateText(QDateTime::fromSecsSinceEpoch(link.addDate)));
        if (!link.description.isEmpty())
            item->restoreDescription({link.description});
        ctrl.urlAdd(std::move(item));
        ++added;
    }
    if (source->skipped > 0)
        printError(QStringLiteral("%1 lines without a link skipped").arg(source->skipped));
    // The program's own documents live in a folder the program makes at its first start.
    if (added > 0 && files[1].startsWith(u'@'))
        QDir().mkpath(QFileInfo(store->util->storeFullPath()).absolutePath());
    // The store is saved only when at least one link was added, so an import that finds nothing
    // new leaves the file untouched.
    if (added > 0 && !store->util->save(kFavoritesRoot)) {
        printError(QStringLiteral("could not save %1; it was left unchanged")
                       .arg(store->util->storeFullPath()));
        return kWriteFailed;
    }
    // The summary goes to stdout even when nothing was added.
    writeOut(QStringLiteral("%1 added, %2 already there\n").arg(added).arg(already).toUtf8());
    return kDone;
}

// Builds the bookmark folder recursively: the node's non-deleted items in order, with each
// description's lines joined by blanks, then its children.
TBookmarkFolder folderOf(const TFavNode *node, bool forFile) {
    TBookmarkFolder folder;
    folder.name = node->data.caption;
    const TFavCtrl &ctrl = *node->data.favCtrl;
    for (int i = 0; i < ctrl.count(); ++i) {
        const TFavItem *item = ctrl.itemAt(i);
        if (!item->deleted())
            folder.links.push_back({item->displayName(forFile), item->address(forFile),
                                    item->description().join(u' ')});
    }
    for (const auto &child : node->children)
        folder.folders.push_back(folderOf(child.get(), forFile));
    return folder;
}

int exportStore(const QString &name, const QString &out) {
    // OUT's extension is checked before the store is opened, so a bad name exits 2 without reading
    // anything.
    const bool html = hasExtension(out, {"html", "htm"});
    if (!html && !hasExtension(out, {"fav"})) {
        printError(QStringLiteral("%1: OUT must end in .html, .htm or .fav").arg(out));
        return kBadInput;
    }
    const auto store = openStore(name);
    if (!store)
        return kBadInput;
    QByteArray bytes;
    if (html) {
        TBookmarkFolder root;
        for (int i = 0; i < store->model->topCount(); ++i) {
            TBookmarkFolder top = folderOf(store->model->topNode(i), store->forFile);
            // The first top-level category becomes the file's root, and each later one is appended
            // as a subfolder after its own children. With top categories A and B, B ends up inside
            // A.
            if (i == 0) {
                root = std::move(top);
                continue;
            }
            root.folders.push_back(std::move(top)); // a second top-level category
        }
        bytes = writeBookmarks(root, kFavoritesRoot);
    } else {
        // A .fav list is flat: the category structure is dropped and only the entries remain, in
        // depth-first order.
        QList<TFavListLink> links;
        forEachEntry(*store, [&](const QString &, const TFavItem *item) {
            if (item)
                links.append({item->displayName(store->forFile), item->address(store->forFile)});
        });
        bytes = renderFavList(links);
    }
    QString error;
    // The file is written atomically, so on failure OUT keeps its previous contents and the exit
    // code is 3.
    if (!writeFileAtomically(out, bytes, &error)) {
        printError(
            QStringLiteral("could not write %1 (%2); it was left unchanged").arg(out, error));
        return kWriteFailed;
    }
    return kDone;
}

int check(const QString &name) {
    const auto store = openStore(name);
    if (!store)
        return kBadInput;
    int found = 0;
    forEachEntry(*store, [&](const QString &path, const TFavItem *item) {
        if (!item)
            return;
        const QString address = item->address(store->forFile);
        // The opening plan depends on the store's kind. A shortcut address is planned as a program
        // or file, and a favorite as a web address.
        const TOpenPlan plan =
            store->forFile ? planShortcutOpening(address) : planWebOpening(address);
        QString status;
        // A refused plan prints "recusado". A missing target, or a path plan whose target does not
        // exist on disk, prints "morto". Any other entry prints nothing.
        if (plan.kind == okRefused)
            status = QStringLiteral("recusado");
        else if (plan.kind == okMissing || (plan.kind == okPath && !QFileInfo::exists(plan.target)))
            status = QStringLiteral("morto");
        if (status.isEmpty())
            return;
        ++found;
        printFields({status, path, item->displayName(store->forFile), address});
    });
    // Exit 1 signals that at least one entry was reported, not that the run failed.
    return found > 0 ? kFound : kDone;
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    // --help and --version are recognised only as the sole argument.
    if (args.size() == 1 && (args[0] == u"--help" || args[0] == u"-h")) {
        std::fputs(kUsage, stdout);
        return kDone;
    }
    if (args.size() == 1 && args[0] == u"--version") {
        std::fputs("norva-favorites " NORVA_VERSION "\n", stdout);
        return kDone;
    }
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    // --utf8 is accepted only after FILE. "links --utf8 FILE" has FILE as its second argument,
    // matches no form and ends in usage.
    if (command == u"links" && (args.size() == 1 || (args.size() == 2 && args[1] == u"--utf8")))
        return links(args[0], args.size() == 2);
    // import parses its own options, so any argument count reaches it.
    if (command == u"import")
        return import(args);
    if (command == u"list" && args.size() == 1)
        return list(args[0]);
    if (command == u"export" && args.size() == 2)
        return exportStore(args[0], args[1]);
    if (command == u"check" && args.size() == 1)
        return check(args[0]);
    return usage();
}
