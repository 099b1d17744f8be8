/*
 * Classifies files by extension against fixed ';'-separated lists and turns such lists into search
 * masks. foldedSet parses each list into a set of trimmed, upper-cased extensions. A path is
 * tested by taking fileExtension and looking up its upper-cased form, so letter case never
 * matters. The is…File tests build their set once; isExtInList parses its list anew on every call.
 */
#include "core/file_classes.h"

#include "core/util_text.h"

#include <QSet>

#include <algorithm>

namespace {

const char kAudio[] =
    ".mp3;.wav;.asf;.aac;.adt;.adts;.m4a;.mid;.rmi;.aif;.aifc;.aiff;.au;.snd;.mp2;.3ga;.a52;.ac3;"
    ".aob;.ape;.ogg;.wma;.flac;.gvi;.gxf;.it;.m3u8;.m4p;.mka;.mlp;.mpga;.oma;.opus;.pls;.qcp;.ra;"
    ".ram;.rec;.s3m;.sdp;.tta;.vlc;.voc;.vqf;.vro;.w64;.webm;.wv;.xa;.xesc;.xm;.xspf";
const char kVideo[] =
    ".avi;.mpeg;.mpeg1;.mpeg2;.mpeg4;.mpg;.wmv;.mp4;.flv;.mkv;.m4v;.m1v;.3gp;.3gpp;.m2v;.mod;.mpa;"
    ".mpe;.mpv2;.mov;.m2t;.mts;.mp4v;.3ga;.669;.divx;.dv;.f4v;.flv;.m4p;.rmvb;.vob";
const char kPicture[] = ".jpg;.png;.gif;.bmp;.pcx;.jpeg;.wmf;.ico;.tif";
const char kSimpleText[] = ".txt;.rtf";
const char kText[] =
    ".txt;.rtf;.bat;.php;.log;.htm;.html;.csv;.ini;.iniEx;.css;.js;.xml;.pas;.dpr;.dfm;.inc;.cfg;"
    ".sql;.INIX;.PESS;.MESS;.ARQMESS;.CONFIGCONEX;.NOTES;.SQLSCRIPTS;.GENERATORS;.INX;.EMPST;"
    ".COBRA;.RECADO;.COISA;.CEP;.RUA";
const char kArchive[] = ".zip;.rar;.7z;.ace;.arj;.cab;.gzip;.jar;.lzh;.tar;.z;.xz;.iso;.bz2";
const char kExe[] = ".exe";

// Empty parts are skipped, so ";.a;;" yields only ".A". Mixed-case entries such as ".iniEx" fold
// to the same key as their other spellings.
QSet<QString> foldedSet(const QString &list) {
    QSet<QString> set;
    for (const QString &ext : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        set.insert(asciiUpperCase(ext.trimmed()));
    return set;
}

// A name without an extension never matches, whatever the list holds.
bool inSet(const QString &path, const QSet<QString> &set) {
    const QString ext = fileExtension(path);
    return !ext.isEmpty() && set.contains(asciiUpperCase(ext));
}

} // namespace

QString audioExtList() {
    return QString::fromLatin1(kAudio);
}
QString videoExtList() {
    return QString::fromLatin1(kVideo);
}
QString pictureExtList() {
    return QString::fromLatin1(kPicture);
}
QString simpleTextExtList() {
    return QString::fromLatin1(kSimpleText);
}
QString textExtList() {
    return QString::fromLatin1(kText);
}
QString archiveExtList() {
    return QString::fromLatin1(kArchive);
}
QString exeExtList() {
    return QString::fromLatin1(kExe);
}

// sep is -1 when there is no separator, so a leading dot counts: ".bashrc" gives ".bashrc". A dot
// inside a folder name is ignored: for "a.b/file" dot 1 is not past sep 3, so the result is empty.
// "file." gives ".".
QString fileExtension(const QString &path) {
    const qsizetype sep =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > sep ? path.mid(dot) : QString();
}

bool isExtInList(const QString &path, const QString &list) {
    return inSet(path, foldedSet(list));
}

// The class sets are built once; the search asks for every file it finds.
bool isAudioFile(const QString &path) {
    static const QSet<QString> set = foldedSet(audioExtList());
    return inSet(path, set);
}
bool isVideoFile(const QString &path) {
    static const QSet<QString> set = foldedSet(videoExtList());
    return inSet(path, set);
}
bool isPictureFile(const QString &path) {
    static const QSet<QString> set = foldedSet(pictureExtList());
    return inSet(path, set);
}
bool isSimpleTextFile(const QString &path) {
    static const QSet<QString> set = foldedSet(simpleTextExtList());
    return inSet(path, set);
}
bool isTextFile(const QString &path) {
    static const QSet<QString> set = foldedSet(textExtList());
    return inSet(path, set);
}
bool isArchiveFile(const QString &path) {
    static const QSet<QString> set = foldedSet(archiveExtList());
    return inSet(path, set);
}
bool isExeFile(const QString &path) {
    static const QSet<QString> set = foldedSet(exeExtList());
    return inSet(path, set);
}

// Entries are trimmed but keep their case: " .mp3;;.wav" gives "*.mp3;*.wav", and an empty list
// gives an empty string.
QString extListMasks(const QString &list) {
    QStringList masks;
    for (const QString &ext : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        masks << QLatin1Char('*') + ext.trimmed();
    return masks.join(QLatin1Char(';'));
}
