#pragma once

// File classes by extension: audio, video, picture, simple text, text, archive, executable.
// Pure functions, safe from any thread (the search and monitor workers call them too).

#include <QString>
#include <QStringList>

// The class lists: extensions with their dots, separated by ";", in the program's order.
QString AudioExtList();
QString VideoExtList();
QString PictureExtList();
QString SimpleTextExtList();
QString TextExtList();
QString ArchiveExtList();
QString ExeExtList();

// The extension of path's file name: from its last "." (dot included) to the end; empty when
// the name has none. The name starts after the last "/" or "\".
QString FileExtension(const QString &path);

// Whether path's extension, ASCII letters upper-cased, equals one entry of the ";" list list.
bool IsExtInList(const QString &path, const QString &list);

bool IsAudioFile(const QString &path);
bool IsVideoFile(const QString &path);
bool IsPictureFile(const QString &path);
bool IsSimpleTextFile(const QString &path);
bool IsTextFile(const QString &path);
bool IsArchiveFile(const QString &path);
bool IsExeFile(const QString &path);

// One mask per extension of a ";" list, in order: ".mp3;.wav" gives "*.mp3;*.wav" (the form the
// player passes to the multi-mask search).
QString ExtListMasks(const QString &list);
