#include "core/file_classes.h"

#include <gtest/gtest.h>

namespace {

struct TClassCase {
    const char *path;
    bool audio, video, picture, simpleText, text, archive, exe;
};

const TClassCase kCases[] = {
    //                               aud    vid    pic    simple text   arch   exe
    {"song.mp3",                     true,  false, false, false, false, false, false},
    {"SONG.MP3",                     true,  false, false, false, false, false, false},
    {"/home/u/Música/faixa.Flac",    true,  false, false, false, false, false, false},
    {"C:\\Musicas\\faixa.xspf",      true,  false, false, false, false, false, false},
    {"clip.M4P",                     true,  true,  false, false, false, false, false},
    {"voz.3GA",                      true,  true,  false, false, false, false, false},
    {"filme.mkv",                    false, true,  false, false, false, false, false},
    {"filme.Mpeg4",                  false, true,  false, false, false, false, false},
    {"foto.JPeG",                    false, false, true,  false, false, false, false},
    {"foto.tif",                     false, false, true,  false, false, false, false},
    {"foto.tiff",                    false, false, false, false, false, false, false},
    {"leia.txt",                     false, false, false, true,  true,  false, false},
    {"doc.RTF",                      false, false, false, true,  true,  false, false},
    {"AppPrinc.iniex",               false, false, false, false, true,  false, false},
    {"dados.Cobra",                  false, false, false, false, true,  false, false},
    {"pacote.tar.gz",                false, false, false, false, false, false, false},
    {"pacote.gzip",                  false, false, false, false, false, true,  false},
    {"disco.ISO",                    false, false, false, false, false, true,  false},
    {"setup.EXE",                    false, false, false, false, false, false, true},
    {"song.mp3x",                    false, false, false, false, false, false, false},
    {"semextensao",                  false, false, false, false, false, false, false},
    {"pasta.mp3/arquivo",            false, false, false, false, false, false, false},
    {"pasta.mp3\\arquivo",           false, false, false, false, false, false, false},
    {"",                             false, false, false, false, false, false, false},
    {"mp3",                          false, false, false, false, false, false, false},
};

TEST(FileClasses, ClassifiesByLastExtensionIgnoringLetterCase) {
    for (const TClassCase &c : kCases) {
        const QString path = QString::fromUtf8(c.path);
        SCOPED_TRACE(c.path);
        EXPECT_EQ(IsAudioFile(path), c.audio);
        EXPECT_EQ(IsVideoFile(path), c.video);
        EXPECT_EQ(IsPictureFile(path), c.picture);
        EXPECT_EQ(IsSimpleTextFile(path), c.simpleText);
        EXPECT_EQ(IsTextFile(path), c.text);
        EXPECT_EQ(IsArchiveFile(path), c.archive);
        EXPECT_EQ(IsExeFile(path), c.exe);
    }
}

TEST(FileClasses, ListsKeepTheirOrderAndSize) {
    struct {
        QString list;
        int count;
        const char *first, *last;
    } lists[] = {
        {AudioExtList(), 52, ".mp3", ".xspf"},   {VideoExtList(), 32, ".avi", ".vob"},
        {PictureExtList(), 9, ".jpg", ".tif"},   {SimpleTextExtList(), 2, ".txt", ".rtf"},
        {TextExtList(), 34, ".txt", ".RUA"},     {ArchiveExtList(), 14, ".zip", ".bz2"},
        {ExeExtList(), 1, ".exe", ".exe"},
    };
    for (const auto &l : lists) {
        const QStringList items = l.list.split(QLatin1Char(';'));
        EXPECT_EQ(items.size(), l.count) << l.first;
        EXPECT_EQ(items.first(), QLatin1String(l.first));
        EXPECT_EQ(items.last(), QLatin1String(l.last));
    }
    EXPECT_EQ(AudioExtList().split(QLatin1Char(';')).indexOf(QLatin1String(".wav")), 1);
    // ".flv" stands twice in the video list, as the program has it.
    EXPECT_EQ(VideoExtList().count(QLatin1String(".flv;")), 2);
}

TEST(FileClasses, EveryListedExtensionIsInItsClass) {
    for (const QString &ext : AudioExtList().split(QLatin1Char(';')))
        EXPECT_TRUE(IsAudioFile(QStringLiteral("x") + ext.toUpper())) << ext.toStdString();
    for (const QString &ext : VideoExtList().split(QLatin1Char(';')))
        EXPECT_TRUE(IsVideoFile(QStringLiteral("x") + ext)) << ext.toStdString();
    for (const QString &ext : TextExtList().split(QLatin1Char(';')))
        EXPECT_TRUE(IsTextFile(QStringLiteral("x") + ext.toLower())) << ext.toStdString();
    for (const QString &ext : ArchiveExtList().split(QLatin1Char(';')))
        EXPECT_TRUE(IsArchiveFile(QStringLiteral("x") + ext)) << ext.toStdString();
}

TEST(FileClasses, CallerListAndMasks) {
    const QString list = QStringLiteral(".abc; .Def;.g");
    EXPECT_TRUE(IsExtInList(QStringLiteral("a.ABC"), list));
    EXPECT_TRUE(IsExtInList(QStringLiteral("/x/a.def"), list));
    EXPECT_FALSE(IsExtInList(QStringLiteral("a.ab"), list));
    EXPECT_FALSE(IsExtInList(QStringLiteral("abc"), list));
    EXPECT_FALSE(IsExtInList(QStringLiteral("a.g"), QString()));

    EXPECT_EQ(FileExtension(QStringLiteral("/a.b/c.tar.GZ")), QStringLiteral(".GZ"));
    EXPECT_EQ(FileExtension(QStringLiteral("C:\\a.b\\c")), QString());
    EXPECT_EQ(ExtListMasks(QStringLiteral(".mp3;.wav")), QStringLiteral("*.mp3;*.wav"));
    EXPECT_EQ(ExtListMasks(AudioExtList()).split(QLatin1Char(';')).size(), 52);
}

} // namespace
