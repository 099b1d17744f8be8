#pragma once

// Generated inputs of the launcher benchmarks: a Chrome-style bookmark file and a favorites
// store document, full size or (smoke) small.

#include <QByteArray>

// links in folders, Chrome-style: nested DL lists, an ADD_DATE per link, an ICON data URI on one
// link in ten, character references in a third of the names, accented names.
QByteArray makeBookmarkFile(int links, int folders);

// A favorites store document of entries spread over categories three levels deep (one entry in
// ten described), as TVTFavUtil::save writes it.
QByteArray makeFavoritesDocument(int entries, int categories);
