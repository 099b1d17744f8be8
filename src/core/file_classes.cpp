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


QSet<QString> FoldedSet(const QString &list) {
    QSet<QString> set;
    for (const QString &ext : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        set.insert(AsciiUpperCase(ext.trimmed()));
    return set;
}

bool InSet(const QString &path, const QSet<QString> &set) {
    const QString ext = FileExtension(path);
    return !ext.isEmpty() && set.contains(AsciiUpperCase(ext));
}

} // namespace

QString AudioExtList() { return QString::fromLatin1(kAudio); }
QString VideoExtList() { return QString::fromLatin1(kVideo); }
QString PictureExtList() { return QString::fromLatin1(kPicture); }
QString SimpleTextExtList() { return QString::fromLatin1(kSimpleText); }
QString TextExtList() { return QString::fromLatin1(kText); }
QString ArchiveExtList() { return QString::fromLatin1(kArchive); }
QString ExeExtList() { return QString::fromLatin1(kExe); }

QString FileExtension(const QString &path) {
    const qsizetype sep = std::max(path.lastIndexOf(QLatin1Char('/')),
                                   path.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return dot > sep ? path.mid(dot) : QString();
}

bool IsExtInList(const QString &path, const QString &list) {
    return InSet(path, FoldedSet(list));
}

// The class sets are built once; the search asks for every file it finds.
bool IsAudioFile(const QString &path) {
    static const QSet<QString> set = FoldedSet(AudioExtList());
    return InSet(path, set);
}
bool IsVideoFile(const QString &path) {
    static const QSet<QString> set = FoldedSet(VideoExtList());
    return InSet(path, set);
}
bool IsPictureFile(const QString &path) {
    static const QSet<QString> set = FoldedSet(PictureExtList());
    return InSet(path, set);
}
bool IsSimpleTextFile(const QString &path) {
    static const QSet<QString> set = FoldedSet(SimpleTextExtList());
    return InSet(path, set);
}
bool IsTextFile(const QString &path) {
    static const QSet<QString> set = FoldedSet(TextExtList());
    return InSet(path, set);
}
bool IsArchiveFile(const QString &path) {
    static const QSet<QString> set = FoldedSet(ArchiveExtList());
    return InSet(path, set);
}
bool IsExeFile(const QString &path) {
    static const QSet<QString> set = FoldedSet(ExeExtList());
    return InSet(path, set);
}

QString ExtListMasks(const QString &list) {
    QStringList masks;
    for (const QString &ext : list.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        masks << QLatin1Char('*') + ext.trimmed();
    return masks.join(QLatin1Char(';'));
}
