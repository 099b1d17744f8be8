// The settings document and its file: what opening finds (missing, read, damaged, unreadable)
// and what saving may then do, and documents that mix UTF-8 and Windows-1252.
#include "core/alert.h"
#include "core/settings_document.h"
#include "support/alert_catcher.h"
#include "support/test_env.h"
#include "support/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using namespace norva::test;

namespace {

// Gives the first 64 bytes, or empty bytes when the path cannot be opened as a file, so that file
// contents can be compared before and after.
QByteArray readHead(const QString &file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.read(64) : QByteArray();
}

// The alert texts below expect this name and extension, Doc.iniEx.
const QString kName = QStringLiteral("Doc");
const QString kExt = QStringLiteral(".iniEx");

// A section-level key under section "S", so that a later save has something to write.
void writeOneKey(TIniManager &doc) {
    doc.writeKey(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("novo"), ktString,
                 kNoneName);
}

TEST(SettingsFile, UnreadableFileIsNeverWrittenAndSaidOnce) {
    // As root no permission stops a read: a folder of that name and a file over the size limit
    // are the real read failures a test can make.
    struct Case {
        const char *name;
        // make builds the unreadable thing at the path and reports success; reason is the text
        // that the alert must quote.
        std::function<bool(const QString &)> make;
        QString reason;
    } cases[] = {
        {"folder",
         [](const QString &f) {
             // The folder is not empty, since it holds a file.
             return QDir().mkpath(f) && writeFile(f + QStringLiteral("/dentro.txt"), "x");
         },
         QStringLiteral("não é um arquivo")},
        {"over the size limit",
         [](const QString &f) {
             QFile file(f);
             // The file starts with valid opening lines and is then grown to (512 << 20) + 1 =
             // 536870913 bytes, one byte over the size that the reason text quotes.
             return file.open(QIODevice::WriteOnly) &&
                    file.write("\r\n<Manager Norva Tools Desc=\"d\">\r\n") > 0 &&
                    file.resize((qint64(512) << 20) + 1); // sparse: costs no disk
         },
         QStringLiteral("grande demais: 536870913 bytes")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a new folder, so the folder listing check sees only this case's entries.
        const QString folder = newTestDir(QStringLiteral("ilegivel"));
        const QString file = folder + u'/' + kName + kExt;
        ASSERT_TRUE(c.make(file));
        struct stat before {};
        // Inode, size and modification time are recorded, so a rewrite, a rename over the file or
        // a touch would show later.
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &before), 0);
        // The folder case has no head to read; it stays empty and the content check is skipped.
        const QByteArray head = QFileInfo(file).isFile() ? readHead(file) : QByteArray();

        // Collects the alerts raised while it lives, for the single-alert check at the end.
        AlertCatcher catcher;
        TIniManager doc(folder, kName, kExt);
        EXPECT_EQ(doc.loadState(), lsUnreadable);
        EXPECT_EQ(doc.secCount(), 0) << "the program runs on defaults";
        EXPECT_FALSE(doc.mayWrite());
        writeOneKey(doc);
        EXPECT_FALSE(doc.save(QStringLiteral("d")));
        EXPECT_FALSE(doc.backup(QStringLiteral("d")));
        // A second document on the same file must also refuse to save, and must not raise a second
        // alert.
        TIniManager again(folder, kName, kExt);
        EXPECT_FALSE(again.save(QStringLiteral("d")));

        struct stat after {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << "not moved, not replaced";
        EXPECT_EQ(after.st_size, before.st_size);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        if (!head.isEmpty()) {
            EXPECT_EQ(readHead(file), head);
        }
        // Besides the one entry, no temporary, backup or aside copy may be left in the folder.
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList({kName + kExt}));
        EXPECT_EQ(catcher.alerts(),
                  QStringList({QStringLiteral("Não foi possível ler o arquivo Doc.iniEx (%1). "
                                              "Valores padrão foram usados e o arquivo não será "
                                              "alterado.")
                                   .arg(c.reason)}))
            << "said once, however often it is opened";
    }
}

TEST(SettingsFile, DamagedFileIsKeptAsideWithAnAlertAndAFreshDocumentWritten) {
    // A fixed seed keeps the random case the same on every run.
    QByteArray random(4096, Qt::Uninitialized);
    QRandomGenerator rng(28);
    for (char &b : random)
        b = char(rng.bounded(256));
    // Every case counts as damage, even an empty file, whereas a missing file and a saved document
    // with no sections are normal.
    const struct Case {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"random bytes", random},
        {"NUL bytes", QByteArray(300, '\0')},
        {"only a byte-order mark", QByteArray("\xEF\xBB\xBF")},
        {"blank lines", QByteArray("\r\n\r\n   \r\n")},
        {"foreign text", QByteArray("[Crash]\r\nFirst=0\r\nCrashed=1\r\n")},
    };
    // The aside copy keeps the original name, then ".danificado-", 8 digits, a dash and 6 digits.
    const QRegularExpression asideName(QStringLiteral("^Doc\\.iniEx\\.danificado-\\d{8}-\\d{6}$"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = newTestDir(QStringLiteral("danificado"));
        const QString file = folder + u'/' + kName + kExt;
        ASSERT_TRUE(writeFile(file, c.bytes));

        AlertCatcher catcher;
        TIniManager doc(folder, kName, kExt);
        EXPECT_EQ(doc.loadState(), lsDamaged);
        EXPECT_EQ(doc.secCount(), 0);
        const QFileInfo aside(doc.keptAsideAs());
        EXPECT_TRUE(asideName.match(aside.fileName()).hasMatch()) << aside.fileName().toStdString();
        // The copy stays in the same folder as the original.
        EXPECT_EQ(aside.absolutePath(), QFileInfo(folder).absoluteFilePath());
        EXPECT_EQ(readFile(aside.filePath()), c.bytes) << "kept byte for byte";
        // The original is moved, not copied, so the next open starts without it.
        EXPECT_FALSE(QFile::exists(file));
        EXPECT_EQ(catcher.alerts(),
                  QStringList({QStringLiteral("O arquivo Doc.iniEx estava danificado e foi "
                                              "guardado como %1. Valores padrão foram usados.")
                                   .arg(aside.fileName())}));

        writeOneKey(doc);
        // After damage the document may be saved; it writes a fresh file in place of the one moved
        // aside.
        ASSERT_TRUE(doc.save(QStringLiteral("d")));
        TIniManager fresh(folder, kName, kExt);
        EXPECT_EQ(fresh.loadState(), lsRead);
        EXPECT_EQ(fresh.readKey(u"S", u"k", kNoneName, QString(), ktString).asString(),
                  QStringLiteral("novo"));
        // Saving leaves the aside copy as it was and raises no second alert.
        EXPECT_EQ(readFile(aside.filePath()), c.bytes);
        EXPECT_EQ(catcher.alerts().size(), 1);
    }
}

TEST(SettingsFile, ALookingToolLeavesADamagedFileAndNeverSavesOverIt) {
    const QString folder = newTestDir(QStringLiteral("deixar"));
    const QString file = folder + u'/' + kName + kExt;
    ASSERT_TRUE(writeFile(file, "lixo"));
    // With Leave the damaged file stays in place and nothing is moved aside; writing stays
    // forbidden, so the damage is never overwritten.
    TIniManager doc(folder, kName, kExt, TDamagedFile::Leave);
    EXPECT_EQ(doc.loadState(), lsDamaged);
    EXPECT_TRUE(doc.keptAsideAs().isEmpty());
    writeOneKey(doc);
    EXPECT_FALSE(doc.save(QStringLiteral("d")));
    EXPECT_EQ(readFile(file), "lixo");
    // Only the original file remains: no aside copy or temporary file.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList({"Doc.iniEx"}));
}

TEST(SettingsFile, MissingAndEmptyDocumentsAreNormal) {
    const QString folder = newTestDir(QStringLiteral("normal"));
    AlertCatcher catcher;
    TIniManager missing(folder, kName, kExt);
    EXPECT_EQ(missing.loadState(), lsMissing);
    // A missing file raises no alert, and saving writes a document with no sections.
    ASSERT_TRUE(missing.save(QStringLiteral("d"))); // a document with no sections
    TIniManager empty(folder, kName, kExt);
    EXPECT_EQ(empty.loadState(), lsRead) << "a saved empty document is no damage";
    EXPECT_TRUE(empty.save(QStringLiteral("d")));
    EXPECT_TRUE(catcher.alerts().isEmpty());
}

TEST(SettingsFile, MixedEncodingReadsUtf8NamesRightAndIsSavedAsUtf8) {
    // A kill list written as UTF-8, then edited by a Windows-1252 program: one line of "ANSI".
    const QByteArray bytes =
        "\r\n<Manager Norva Tools Desc=\"To Kill\">\r\n<Section Nome=\"Matar processos\">\r\n"
        "  <Header Nome=\"Configura\xC3\xA7\xC3\xB5"
        "es \xE2\x80\x93 A\xC3\xA7\xC3\xA3o\">\r\n"
        "    <Key Nome=\"KillBy\" Tipo=\"String\">\r\n      Processo\r\n    </key>\r\n"
        "  </Header>\r\n"
        "  <Header Nome=\"Caf\xE9 \x93quente\x94\">\r\n"
        "    <Key Nome=\"KillBy\" Tipo=\"String\">\r\n      Processo\r\n    </key>\r\n"
        "  </Header>\r\n</Section>\r\n</Manager>\r\n";
    // The first header name is stored as UTF-8 and the second as Windows-1252, so the file as a
    // whole is not valid UTF-8.
    ASSERT_FALSE(bytes.isValidUtf8());
    const QString folder = newTestDir(QStringLiteral("misto"));
    ASSERT_TRUE(writeFile(folder + QStringLiteral("/ProcessToKill.iniEx"), bytes));

    TIniManager doc(folder, QStringLiteral("ProcessToKill"), kExt);
    EXPECT_EQ(doc.loadState(), lsRead);
    ASSERT_TRUE(doc.getSection(u"Matar processos"));
    // headerList is read only after getHeaderList has filled it.
    doc.section()->getHeaderList();
    const QString utf8Title = QStringLiteral("Configurações – Ação");
    const QString ansiTitle = QStringLiteral("Café “quente”");
    // Both names come out as the right text, each decoded in its own encoding.
    EXPECT_EQ(doc.section()->headerList(), QStringList({utf8Title, ansiTitle}));
    // The document as a whole is still reported as UTF-8.
    EXPECT_EQ(doc.encoding(), TTextEncoding::Utf8);

    // Saving writes the whole file as valid UTF-8, with the Windows-1252 name re-encoded.
    ASSERT_TRUE(doc.save(QStringLiteral("To Kill")));
    const QByteArray saved = readFile(folder + QStringLiteral("/ProcessToKill.iniEx"));
    EXPECT_TRUE(saved.isValidUtf8());
    EXPECT_TRUE(saved.contains(utf8Title.toUtf8()));
    EXPECT_TRUE(saved.contains(ansiTitle.toUtf8()));
    TIniManager again(folder, QStringLiteral("ProcessToKill"), kExt);
    ASSERT_TRUE(again.getSection(u"Matar processos"));
    again.section()->getHeaderList();
    // A second reading of the saved file gives the same two names.
    EXPECT_EQ(again.section()->headerList(), QStringList({utf8Title, ansiTitle}));
}

} // namespace
