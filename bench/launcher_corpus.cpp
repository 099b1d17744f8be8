#include "launcher_corpus.h"

#include "launcher/fav_store.h"

#include <QTemporaryDir>

#include <memory>

QByteArray makeBookmarkFile(int links, int folders) {
    QByteArray out = "<!DOCTYPE NETSCAPE-Bookmark-file-1>\n"
                     "<!-- This is an automatically generated file.\n"
                     "     It will be read and overwritten.\n     DO NOT EDIT! -->\n"
                     "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=UTF-8\">\n"
                     "<TITLE>Bookmarks</TITLE>\n<H1>Bookmarks</H1>\n<DL><p>\n";
    const int perFolder = links / folders;
    int link = 0;
    for (int f = 0; f < folders; ++f) {
        // Every fifth folder nests in the one before it.
        const bool nested = f % 5 != 0;
        const QByteArray indent = nested ? "        " : "    ";
        out += indent + "<DT><H3 ADD_DATE=\"1600000000\" LAST_MODIFIED=\"1600000001\">Pasta " +
               QByteArray::number(f) + " Notícias</H3>\n" + indent + "<DL><p>\n";
        for (int i = 0; i < perFolder || (f == folders - 1 && link < links); ++i, ++link) {
            out += indent + "    <DT><A HREF=\"https://www.exemplo" + QByteArray::number(link) +
                   ".com.br/p%C3%A1gina-" + QByteArray::number(i) + ".html\" ADD_DATE=\"" +
                   QByteArray::number(1600000000 + link) + "\"";
            if (link % 10 == 0)
                out += " ICON=\"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAABAAAAAQCAYAAAAf8/"
                       "9hAAAA\"";
            out += ">";
            if (link % 3 == 0)
                out += "Caf&eacute; &amp; p&atilde;o &#8211; n&ordm; " + QByteArray::number(link);
            else
                out += "Página com acentuação nº " + QByteArray::number(link);
            out += "</A>\n";
        }
        out += indent + "</DL><p>\n";
        if (nested && (f + 1) % 5 == 0)
            out += "    </DL><p>\n";
    }
    out += "</DL><p>\n";
    return out;
}

QByteArray makeFavoritesDocument(int entries, int categories) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Favoritos.iniEx"));
    TFavTreeModel model;
    TVTFavUtil store(&model, file, false);
    store.setPastaBase(kFavoritesRoot);
    store.setFavRoot(kFavoritesRoot);
    store.setForceNoCreateDir(true);
    store.setForceNoRelativePath(true);
    store.createNodeList(true);
    store.nodeAdd(kFavoritesRoot, true, false);
    // Three levels: a few tops, ten below each, the rest below those.
    std::vector<TFavNode *> nodes;
    const int tops = std::max(1, categories / 100);
    const int seconds = tops * 10;
    for (int c = 0; c < categories; ++c) {
        QString path;
        if (c < tops)
            path = QStringLiteral("Categoria %1").arg(c);
        else if (c < tops + seconds)
            path = QStringLiteral("Categoria %1\\Seção %2").arg((c - tops) % tops).arg(c);
        else
            path = QStringLiteral("Categoria %1\\Seção %2\\Notícias %3")
                       .arg((c - tops - seconds) % tops)
                       .arg(tops + (c - tops - seconds) % seconds)
                       .arg(c);
        nodes.push_back(store.nodeAdd(kFavoritesRoot + u'\\' + path, true, false));
    }
    for (int e = 0; e < entries; ++e) {
        TFavCtrl &ctrl = *nodes[static_cast<size_t>(e % categories)]->data.favCtrl;
        auto item = std::make_unique<TFavItem>(QStringLiteral("Página de exemplo %1").arg(e),
                                               QStringLiteral("https://www.exemplo%1.com.br/"
                                                              "caminho/pagina.html?id=%1")
                                                   .arg(e));
        if (e % 10 == 0)
            item->setDescription(
                {QStringLiteral("Descrição da página %1").arg(e), QStringLiteral("segunda linha")});
        ctrl.urlAdd(std::move(item));
    }
    if (!store.save(kFavoritesRoot))
        return {};
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
