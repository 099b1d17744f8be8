#pragma once

// Bookmark files: reading an exported HTML bookmark file into links (with their folders), and
// writing one.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

struct TBookmarkLink {
    QString name;
    QString url;
    QString description; // the DD text after the link
    qint64 addDate = 0;  // ADD_DATE, seconds since 1970 (0: none)
    QStringList folders; // the H3 folders it sits in, outermost first
};

struct TBookmarks {
    std::vector<TBookmarkLink> links; // file order
    QString title;
};

// Text of a bookmark file: UTF-8 when forceUtf8; else by its byte-order mark, as UTF-8 when
// valid, by its "charset" meta, else Windows-1252.
QString decodeBookmarkBytes(const QByteArray &bytes, bool forceUtf8);

// Every A link with its name (the text up to its end, trimmed; a link without a name is named by
// its address; one without an address is skipped), in file order.
TBookmarks readBookmarks(const QByteArray &bytes, bool forceUtf8);
TBookmarks readBookmarksText(QStringView text);

// A folder of a bookmark file to write.
struct TBookmarkFolder {
    QString name;
    struct Link {
        QString name;
        QString url;
        QString description;
    };
    std::vector<Link> links;
    std::vector<TBookmarkFolder> folders;
};

// A Netscape bookmark file (UTF-8): the root's links, then its folders as H3 and DL.
QByteArray writeBookmarks(const TBookmarkFolder &root, const QString &title);
// "&", "<", ">" and '"' as references.
QString escapeHtml(QStringView text);
