/*
 * Checks the extension-class predicates and their ';'-joined extension lists. A table of paths
 * gives the expected answer of all seven predicates for each path. It shows that only the text
 * after the last dot of the final path component counts, and that letter case is ignored. Further
 * tests pin each list's size and its first and last entries, check that every listed extension is
 * recognised by its own predicate, and exercise the caller-list helper, fileExtension and mask
 * building.
 */
#include "core/file_classes.h"

#include <gtest/gtest.h>

namespace {

// One row per path, holding the expected result of each class predicate in the column order given
// by the table header.
struct TClassCase {
    const char *path;
    bool audio, video, picture, simpleText, text, archive, exe;
};

// Some rows fall in two classes: ".M4P" and ".3GA" are audio and video, ".txt" and ".rtf" are
// simple text and text. ".tiff" and ".tar.gz" fall in no class, because only the last extension is
// compared. A dot inside a folder name ("pasta.mp3/arquivo"), an empty path and a bare "mp3" never
// count.
const TClassCase kCases[] = {
    //                               aud    vid    pic    simple text   arch   exe
    {"song.mp3", true, false, false, false, false, false, false},
    {"SONG.MP3", true, false, false, false, false, false, false},
    {"/home/u/Música/faixa.Flac", true, false, false, false, false, false, false},
    {"C:\\Musicas\\faixa.xspf", true, false, false, false, false, false, false},
    {"clip.M4P", true, true, false, false, false, false, false},
    {"voz.3GA", true, true, false, false, false, false, false},
    {"filme.mkv", false, true, false, false, false, false, false},
    {"filme.Mpeg4", false, true, false, false, false, false, false},
    {"foto.JPeG", false, false, true, false, false, false, false},
    {"foto.tif", false, false, true, false, false, false, false},
    {"foto.tiff", false, false, false, false, false, false, false},
    {"leia.txt", false, false, false, true, true, false, false},
    {"doc.RTF", false, false, false, true, true, false, false},
    {"AppPrinc.iniex", false, false, false, false, true, false, false},
    {"dados.Cobra", false, false, false, false, true, false, false},
    {"pacote.tar.gz", false, false, false, false, false, false, false},
    {"pacote.gzip", false, false, false, false, false, true, false},
    {"disco.ISO", false, false, false, false, false, true, false},
    {"setup.EXE", false, false, false, false, false, false, true},
    {"song.mp3x", false, false, false, false, false, false, false},
    {"semextensao", false, false, false, false, false, false, false},
    {"pasta.mp3/arquivo", false, false, false, false, false, false, false},
    {"pasta.mp3\\arquivo", false, false, false, false, false, false, false},
    {"", false, false, false, false, false, false, false},
    {"mp3", false, false, false, false, false, false, false},
};

TEST(FileClasses, ClassifiesByLastExtensionIgnoringLetterCase) {
    for (const TClassCase &c : kCases) {
        const QString path = QString::fromUtf8(c.path);
        // Tags any failure below with the row's path, since the loop alone would not show which
        // row failed.
        SCOPED_TRACE(c.path);
        EXPECT_EQ(isAudioFile(path), c.audio);
        EXPECT_EQ(isVideoFile(path), c.video);
        EXPECT_EQ(isPictureFile(path), c.picture);
        EXPECT_EQ(isSimpleTextFile(path), c.simpleText);
        EXPECT_EQ(isTextFile(path), c.text);
        EXPECT_EQ(isArchiveFile(path), c.archive);
        EXPECT_EQ(isExeFile(path), c.exe);
    }
}

TEST(FileClasses, ListsKeepTheirOrderAndSize) {
    // Counts come from splitting on ';', so an added, dropped or doubled separator shows up as a
    // wrong count. ".RUA" shows the text list keeps mixed case.
    struct {
        QString list;
        int count;
        const char *first, *last;
    } lists[] = {
        {audioExtList(), 52, ".mp3", ".xspf"}, {videoExtList(), 32, ".avi", ".vob"},
        {pictureExtList(), 9, ".jpg", ".tif"}, {simpleTextExtList(), 2, ".txt", ".rtf"},
        {textExtList(), 34, ".txt", ".RUA"},   {archiveExtList(), 14, ".zip", ".bz2"},
        {exeExtList(), 1, ".exe", ".exe"},
    };
    for (const auto &l : lists) {
        const QStringList items = l.list.split(QLatin1Char(';'));
        EXPECT_EQ(items.size(), l.count) << l.first;
        EXPECT_EQ(items.first(), QLatin1String(l.first));
        EXPECT_EQ(items.last(), QLatin1String(l.last));
    }
    // ".wav" sits second in the audio list, right after ".mp3".
    EXPECT_EQ(audioExtList().split(QLatin1Char(';')).indexOf(QLatin1String(".wav")), 1);
    // ".flv" stands twice in the video list, as the program has it.
    EXPECT_EQ(videoExtList().count(QLatin1String(".flv;")), 2);
}

TEST(FileClasses, EveryListedExtensionIsInItsClass) {
    // The loops alter the case of each extension (upper, as listed, lower) to show that membership
    // ignores case.
    for (const QString &ext : audioExtList().split(QLatin1Char(';')))
        EXPECT_TRUE(isAudioFile(QStringLiteral("x") + ext.toUpper())) << ext.toStdString();
    for (const QString &ext : videoExtList().split(QLatin1Char(';')))
        EXPECT_TRUE(isVideoFile(QStringLiteral("x") + ext)) << ext.toStdString();
    for (const QString &ext : textExtList().split(QLatin1Char(';')))
        EXPECT_TRUE(isTextFile(QStringLiteral("x") + ext.toLower())) << ext.toStdString();
    for (const QString &ext : archiveExtList().split(QLatin1Char(';')))
        EXPECT_TRUE(isArchiveFile(QStringLiteral("x") + ext)) << ext.toStdString();
}

TEST(FileClasses, CallerListAndMasks) {
    // Entries may carry spaces after ';' and any case. A name with no dot ("abc") or an empty list
    // never matches, and ".ab" is no prefix match for ".abc".
    const QString list = QStringLiteral(".abc; .Def;.g");
    EXPECT_TRUE(isExtInList(QStringLiteral("a.ABC"), list));
    EXPECT_TRUE(isExtInList(QStringLiteral("/x/a.def"), list));
    EXPECT_FALSE(isExtInList(QStringLiteral("a.ab"), list));
    EXPECT_FALSE(isExtInList(QStringLiteral("abc"), list));
    EXPECT_FALSE(isExtInList(QStringLiteral("a.g"), QString()));

    // Keeps the dot and the original case and takes only the last extension. Returns empty when
    // the final component has no dot, even if a folder name has one.
    EXPECT_EQ(fileExtension(QStringLiteral("/a.b/c.tar.GZ")), QStringLiteral(".GZ"));
    EXPECT_EQ(fileExtension(QStringLiteral("C:\\a.b\\c")), QString());
    // Each entry gets a leading "*" and the entry count is unchanged, so the 52 audio extensions
    // give 52 masks.
    EXPECT_EQ(extListMasks(QStringLiteral(".mp3;.wav")), QStringLiteral("*.mp3;*.wav"));
    EXPECT_EQ(extListMasks(audioExtList()).split(QLatin1Char(';')).size(), 52);
}

} // namespace
