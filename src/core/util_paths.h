#pragma once

// Path and text-field helpers. Pure functions, safe from any thread.
//
// Folder paths of this machine use the native separator ("/" on Linux); names are also split at
// "\" so that paths read from files made on Windows still give their file name.

#include "core/text_codec.h"

#include <QLocale>
#include <QString>

// The separator for folder paths of this machine.
QString folderSeparator();

// With add: text with sep appended unless it already ends with it; without add: text without
// a final sep. An empty text stays empty.
QString includeTrailing(const QString &text, const QString &sep = folderSeparator(),
                        bool add = true);

// Occurrences of sep plus one; 0 for an empty text.
int fieldCount(const QString &text, const QString &sep);

// The index-th field (from 1) of text split at sep. "None" past the last field and for an
// empty field followed by sep; an empty last field is the empty text.
QString getField(const QString &text, int index, const QString &sep);
// getField on text without a final sep, trimmed.
QString getFieldTrim(const QString &text, int index, const QString &sep);
// The last field, a final sep removed first.
QString lastField(const QString &text, const QString &sep);

// The text after the last "/" or "\" of path (all of it when there is none).
QString fileNamePart(const QString &path);
// The text up to and including the last "/" or "\" of path (empty when there is none).
QString folderPart(const QString &path);

// The file name of path (after the last "/" or "\") without its last extension, inner dots kept
// and each part trimmed; empty when the name has no ".".
QString fileNameNoExt(const QString &path);
// The parts of the file name before its extension, each trimmed, joined without dots; empty when
// the name has no ".".
QString joinNameParts(const QString &path);
// joinNameParts(path) appended to out (playlist writers call it once per item).
void appendJoinedNameParts(QString &out, QStringView path);
// Calls part(view) for each trimmed piece joinNameParts joins, in order (writers that render
// straight into bytes take the pieces one by one).
template <class F> void forEachNamePart(QStringView path, F part) {
    // One backward pass for the last separator of either kind.
    qsizetype sep = path.size() - 1;
    while (sep >= 0 && path[sep] != u'/' && path[sep] != u'\\')
        --sep;
    const QStringView name = path.sliced(sep + 1);
    const qsizetype ext = name.lastIndexOf(u'.');
    if (ext < 0)
        return;
    qsizetype from = 0;
    while (true) {
        const qsizetype dot = name.indexOf(u'.', from);
        part(trimText(name.sliced(from, dot - from)));
        if (dot == ext)
            break;
        from = dot + 1;
    }
}

// The text after the first "//" up to the next "/"; url itself without "//".
QString urlHost(const QString &url);

// "FOLDER" or "ARQUIVO" for what exists at path; otherwise judged by the text: "FOLDER" for a
// folder part with no file name, "ARQUIVO" for a bare name with an extension, else "None".
QString pathKind(const QString &path);

// Creation, last access and last write times of an existing file, or "None".
QString fileDatesText(const QString &path, const QLocale &locale = QLocale());

// Creates every missing folder of path; false when one cannot be created.
bool forceFolders(const QString &path);
