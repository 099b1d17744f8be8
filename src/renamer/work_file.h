#pragma once

// Renamer work files (".stgWork"): UTF-8 with a byte-order mark, CR LF after every line; first
// "columns,rows" (rows with the header row), then "cw i,width" per column, then "column,row,text"
// per non-empty cell. A text with a line break has CR written as character 9, LF as 8. Cells that
// escape cannot carry (tab, characters 8 and 1, NUL, bytes that are not UTF-8) switch the whole
// file to a backslash escape (\\ \t \n \r \xHH), marked by a third field on the first line
// ("10,N,2"); every other file is written as it always was.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

class TRenameGridModel;

struct TWorkFileContent {
    QStringList headers;
    QList<int> widths;
    std::vector<std::vector<QByteArray>> rows;
};

QByteArray renderWorkFile(const TWorkFileContent &content);
// False with error "File contains no data or corrupt file " + fileName when the counts read as
// zero. Bad lines are skipped and logged; cells outside the grid are ignored. In files without
// the backslash escape, "\" in the folder columns (files made on Windows) reads as "/".
bool parseWorkFile(const QByteArray &bytes, const QString &fileName, TWorkFileContent &content,
                   QString *error);

bool saveWorkFile(const TRenameGridModel &grid, const QString &fileName, QString *error);
// The grid keeps what it had when the file cannot be read.
bool loadWorkFile(TRenameGridModel &grid, const QString &fileName, QString *error);

// The backslash escape of bytes (also used for the command line's lists and the journal).
QByteArray escapeBytes(const QByteArray &bytes);
// False when text holds a bad escape.
bool unescapeBytes(const QByteArray &text, QByteArray &out);
bool isValidUtf8(const QByteArray &bytes);
