// libFuzzer target: bookmark files. Any input reads without a crash, and the links read, written
// back as a bookmark file, read again to the same links (in folder order; a line break in a
// field is written as a blank).

#include "launcher/bookmarks.h"

#include <QByteArray>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// A field as written: a line break is a blank, and a lone surrogate (from broken UTF-16) is what
// UTF-8 writing makes of it.
QString oneLine(const QString &text) {
    return QString::fromUtf8(text.toUtf8()).replace(u'\r', u' ').replace(u'\n', u' ');
}

QStringList rows(const TBookmarks &b) {
    QStringList out;
    for (const TBookmarkLink &l : b.links) {
        QStringList folders;
        for (const QString &f : l.folders)
            folders << oneLine(f).trimmed();
        out << folders.join(QChar(1)) + QChar(2) + oneLine(l.name).trimmed() + QChar(2) +
                   oneLine(l.url).trimmed() + QChar(2) + oneLine(l.description).trimmed();
    }
    std::stable_sort(out.begin(), out.end());
    return out;
}

TBookmarkFolder *folderAt(TBookmarkFolder &root, const QStringList &path) {
    TBookmarkFolder *at = &root;
    for (const QString &name : path) {
        auto found = std::find_if(at->folders.begin(), at->folders.end(),
                                  [&](const TBookmarkFolder &f) { return f.name == name; });
        if (found == at->folders.end()) {
            at->folders.push_back({name, {}, {}});
            found = at->folders.end() - 1;
        }
        at = &*found;
    }
    return at;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size > (64 << 10))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const TBookmarks first = readBookmarks(bytes, false);
    readBookmarks(bytes, true);
    TBookmarkFolder root;
    for (const TBookmarkLink &l : first.links)
        folderAt(root, l.folders)->links.push_back({l.name, l.url, l.description});
    const QByteArray written = writeBookmarks(root, QStringLiteral("Favoritos"));
    const TBookmarks again = readBookmarks(written, false);
    if (rows(first) != rows(again)) {
        std::fprintf(stderr, "bookmarks: written and read again differ\ninput: %s\nwritten: %s\n",
                     bytes.toHex().constData(), written.constData());
        std::abort();
    }
    return 0;
}
