#pragma once

// Path and text-field helpers. Pure functions, safe from any thread.
//
// Folder paths of this machine use the native separator ("/" on Linux); names are also split at
// "\" so that paths read from files made on Windows still give their file name.

#include <QLocale>
#include <QString>

// The separator for folder paths of this machine.
QString FolderSeparator();

// With aAdd: aText with aSep appended unless it already ends with it; without aAdd: aText without
// a final aSep. An empty aText stays empty.
QString IncludeTrailing(const QString &aText, const QString &aSep = FolderSeparator(),
                        bool aAdd = true);

// Occurrences of aSep plus one; 0 for an empty aText.
int FieldCount(const QString &aText, const QString &aSep);

// The aIndex-th field (from 1) of aText split at aSep. "None" past the last field and for an
// empty field followed by aSep; an empty last field is the empty text.
QString GetField(const QString &aText, int aIndex, const QString &aSep);
// GetField on aText without a final aSep, trimmed.
QString GetFieldTrim(const QString &aText, int aIndex, const QString &aSep);
// The last field, a final aSep removed first.
QString LastField(const QString &aText, const QString &aSep);

// The text after the last "/" or "\" of aPath (all of it when there is none).
QString FileNamePart(const QString &aPath);
// The text up to and including the last "/" or "\" of aPath (empty when there is none).
QString FolderPart(const QString &aPath);

// The file name of aPath (after the last "/" or "\") without its last extension, inner dots kept
// and each part trimmed; empty when the name has no ".".
QString FileNameNoExt(const QString &aPath);
// The parts of the file name before its extension, each trimmed, joined without dots; empty when
// the name has no ".".
QString JoinNameParts(const QString &aPath);

// The text after the first "//" up to the next "/"; aUrl itself without "//".
QString UrlHost(const QString &aUrl);

// "FOLDER" or "ARQUIVO" for what exists at aPath; otherwise judged by the text: "FOLDER" for a
// folder part with no file name, "ARQUIVO" for a bare name with an extension, else "None".
QString PathKind(const QString &aPath);

// Creation, last access and last write times of an existing file, or "None".
QString FileDatesText(const QString &aPath, const QLocale &aLocale = QLocale());

// Creates every missing folder of aPath; false when one cannot be created.
bool ForceFolders(const QString &aPath);
