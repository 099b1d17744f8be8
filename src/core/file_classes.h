#pragma once

// File classes by extension: audio, video, picture, simple text, text, archive, executable.
// Pure functions, safe from any thread (the search and monitor workers call them too).

#include <QString>
#include <QStringList>

// The class lists: extensions with their dots, separated by ";", in the program's order.
QString audioExtList();
QString videoExtList();
QString pictureExtList();
QString simpleTextExtList();
QString textExtList();
QString archiveExtList();
QString exeExtList();

// The extension of path's file name: from its last "." (dot included) to the end; empty when
// the name has none. The name starts after the last "/" or "\".
QString fileExtension(const QString &path);

// Whether path's extension, ASCII letters upper-cased, equals one entry of the ";" list list.
bool isExtInList(const QString &path, const QString &list);

bool isAudioFile(const QString &path);
bool isVideoFile(const QString &path);
bool isPictureFile(const QString &path);
bool isSimpleTextFile(const QString &path);
bool isTextFile(const QString &path);
bool isArchiveFile(const QString &path);
bool isExeFile(const QString &path);

// One mask per extension of a ";" list, in order: ".mp3;.wav" gives "*.mp3;*.wav" (the form the
// player passes to the multi-mask search).
QString extListMasks(const QString &list);
