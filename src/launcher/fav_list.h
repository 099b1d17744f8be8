#pragma once

// The launcher's small list files: ".fav" link lists ("name|address" a line) and
// "DefBrowser.list" (the default browser's path). Both are written UTF-8 with CR LF.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

struct TFavListLink {
    QString name;
    QString url;
    bool operator==(const TFavListLink &) const = default;
};

struct TFavList {
    QList<TFavListLink> links;
    int skipped = 0; // lines without "|" or without an address
};

// Each line: the address follows the last "|" (names may hold "|"), both trimmed; a link without
// a name is named by its address. Text by its byte-order mark, as UTF-8 when valid, else
// Windows-1252.
TFavList parseFavList(const QByteArray &bytes);
// nullopt when the file cannot be read.
std::optional<TFavList> readFavList(const QString &file);
// One line per link; a "|" in an address is written "%7C", a line break in a field as a blank.
QByteArray renderFavList(const QList<TFavListLink> &links);
// Replaces file atomically; false (file untouched) when it cannot be written.
bool writeFavList(const QString &file, const QList<TFavListLink> &links, QString *error = nullptr);

inline const QString kDefBrowserFile = QStringLiteral("DefBrowser.list");
// The file in DataManagerAppFolder.
QString defBrowserListPath(const QString &dataManagerAppFolder);
// Its first line, trimmed; empty when the file is missing or has none.
QString readDefBrowser(const QString &file);
bool writeDefBrowser(const QString &file, const QString &browserPath);
