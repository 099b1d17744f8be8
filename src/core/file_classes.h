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

// The extension of aPath's file name: from its last "." (dot included) to the end; empty when
// the name has none. The name starts after the last "/" or "\".
QString FileExtension(const QString &aPath);

// Whether aPath's extension, ASCII letters upper-cased, equals one entry of the ";" list aList.
bool IsExtInList(const QString &aPath, const QString &aList);

bool IsAudioFile(const QString &aPath);
bool IsVideoFile(const QString &aPath);
bool IsPictureFile(const QString &aPath);
bool IsSimpleTextFile(const QString &aPath);
bool IsTextFile(const QString &aPath);
bool IsArchiveFile(const QString &aPath);
bool IsExeFile(const QString &aPath);

// One mask per extension of a ";" list, in order: ".mp3;.wav" gives "*.mp3;*.wav" (the form the
// player passes to the multi-mask search).
QString ExtListMasks(const QString &aList);
