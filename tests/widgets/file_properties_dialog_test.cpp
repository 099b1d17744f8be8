// The file properties dialog over real temporary files: a file of known size, mode and time,
// links (whole and broken) and a path that is not there.

#include "support/url_catcher.h"
#include "widgets/file_properties_dialog.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMimeDatabase>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

using norva::test::TUrlCatcher;

// Each test gets a fresh temporary folder holding a 3000-byte file with a fixed modification time,
// so the size and time text can be compared exactly.
class FilePropertiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The "<b>" in the name shows whether labels treat it as markup; the plain-text check in
        // the first test relies on it.
        m_file = m_dir.filePath(QStringLiteral("relatório <b>1.txt"));
        QFile file(m_file);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(QByteArray(3000, 'a')), 3000);
        ASSERT_TRUE(file.flush()); // else closing writes and moves the time again
        // The time is set after the flush, so closing the file does not move it again.
        ASSERT_TRUE(file.setFileTime(m_modified, QFile::FileModificationTime));
        file.close();
    }

    QTemporaryDir m_dir;
    QString m_file;
    const QDateTime m_modified{QDate(2024, 3, 5), QTime(14, 7, 9)};
};

// The captions in the order fieldCaptions must return for a regular file; a link adds "Destino do
// link" at the end.
const QStringList kFileCaptions = {
    QStringLiteral("Nome"),          QStringLiteral("Pasta"),
    QStringLiteral("Tipo"),          QStringLiteral("Tamanho"),
    QStringLiteral("Criado em"),     QStringLiteral("Modificado em"),
    QStringLiteral("Último acesso"), QStringLiteral("Proprietário"),
    QStringLiteral("Grupo"),         QStringLiteral("Permissões"),
};

TEST_F(FilePropertiesTest, ShowsAFileAsPlainText) {
    struct TCase {
        QFile::Permissions mode;
        const char *text;
    };
    // Each mode paired with its owner, group and other triplets as the dialog should write them.
    const TCase cases[] = {
        {QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup, "rw-r-----"},
        {QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther,
         "rwxr-xr-x"},
        {QFile::ReadOwner | QFile::WriteOther, "r------w-"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.text);
        // The mode is set before each dialog is built, so each case reads its own mode.
        ASSERT_TRUE(QFile::setPermissions(m_file, c.mode));
        TfrmFileProperties dialog(m_file);
        EXPECT_TRUE(dialog.fileFound());
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Propriedades - relatório <b>1.txt"));
        EXPECT_EQ(dialog.fieldCaptions(), kFileCaptions);
        EXPECT_EQ(dialog.fieldText(QStringLiteral("Nome")), QStringLiteral("relatório <b>1.txt"));
        EXPECT_EQ(dialog.fieldText(QStringLiteral("Pasta")), QDir(m_dir.path()).absolutePath());
        EXPECT_EQ(dialog.fieldText(QStringLiteral("Tipo")),
                  QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain")).comment());
        EXPECT_EQ(dialog.fieldText(QStringLiteral("Tamanho")),
                  QStringLiteral("2,93 KB (3.000 bytes)"));
        EXPECT_EQ(dialog.fieldText(QStringLiteral("Modificado em")),
                  QStringLiteral("05/03/2024 14:07:09"));
        EXPECT_EQ(dialog.fieldText(QStringLiteral("Permissões")), QString::fromLatin1(c.text));
        // These depend on the system and the file system, so only their presence is checked.
        for (const char *caption : {"Criado em", "Último acesso", "Proprietário", "Grupo"})
            EXPECT_FALSE(dialog.fieldText(QString::fromUtf8(caption)).isEmpty()) << caption;
        EXPECT_EQ(dialog.m_naoEncontradoLabel, nullptr);
        // Every label must show plain text, so the "<b>" in the name appears literally.
        for (QLabel *label : dialog.findChildren<QLabel *>())
            EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    }
}

TEST_F(FilePropertiesTest, ShowsALinkAndItsTarget) {
    const QString link = m_dir.filePath(QStringLiteral("atalho"));
    ASSERT_TRUE(QFile::link(m_file, link));
    TfrmFileProperties dialog(link);
    ASSERT_TRUE(dialog.fileFound());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Propriedades - atalho"));
    EXPECT_EQ(dialog.fieldCaptions(),
              kFileCaptions + QStringList{QStringLiteral("Destino do link")});
    // The link's target is shown as the path it points to, and the size is the target's 3000
    // bytes.
    EXPECT_EQ(dialog.fieldText(QStringLiteral("Destino do link")), m_file);
    EXPECT_EQ(dialog.fieldText(QStringLiteral("Tamanho")), QStringLiteral("2,93 KB (3.000 bytes)"));

    // A link whose target is gone is still shown, without the target's own values.
    const QString broken = m_dir.filePath(QStringLiteral("quebrado"));
    // The link points at a file that was never created.
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("sumiu.txt")), broken));
    TfrmFileProperties brokenDialog(broken);
    ASSERT_TRUE(brokenDialog.fileFound());
    EXPECT_EQ(brokenDialog.fieldText(QStringLiteral("Destino do link")),
              m_dir.filePath(QStringLiteral("sumiu.txt")));
    // Values taken from the target read "Não disponível", while the type is still filled in.
    for (const char *caption : {"Tamanho", "Modificado em", "Proprietário", "Permissões"})
        EXPECT_EQ(brokenDialog.fieldText(QString::fromUtf8(caption)),
                  QStringLiteral("Não disponível"))
            << caption;
    EXPECT_FALSE(brokenDialog.fieldText(QStringLiteral("Tipo")).isEmpty());
}

TEST_F(FilePropertiesTest, AMissingFileSaysSoInsteadOfTheFields) {
    const QString missing = m_dir.filePath(QStringLiteral("não existe.txt"));
    TfrmFileProperties dialog(missing);
    EXPECT_FALSE(dialog.fileFound());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Propriedades - não existe.txt"));
    // With no file there are no fields at all, only the message with the full path.
    EXPECT_TRUE(dialog.fieldCaptions().isEmpty());
    ASSERT_NE(dialog.m_naoEncontradoLabel, nullptr);
    EXPECT_EQ(dialog.m_naoEncontradoLabel->text(),
              QStringLiteral("O arquivo não foi encontrado: ") + missing);
    EXPECT_EQ(dialog.m_naoEncontradoLabel->textFormat(), Qt::PlainText);
    // Its folder is there, so it can still be opened.
    EXPECT_TRUE(dialog.m_abrirPastaButton->isEnabled());

    // Here the folder is missing too, so the button that opens it is disabled.
    TfrmFileProperties nowhere(QStringLiteral("/nao/existe/nada.txt"));
    EXPECT_FALSE(nowhere.fileFound());
    EXPECT_FALSE(nowhere.m_abrirPastaButton->isEnabled());
}

TEST_F(FilePropertiesTest, ShowsWithoutBlockingOpensTheFolderAndFreesItselfOnClose) {
    TUrlCatcher catcher;
    // File URLs go to the catcher's open slot, so the click below launches nothing.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    QWidget owner;
    // The dialog is created as a child of owner and shown without blocking.
    showFileProperties(&owner, m_file);
    // QPointer turns null when the dialog is deleted, which the last check relies on.
    QPointer<TfrmFileProperties> dialog = owner.findChild<TfrmFileProperties *>();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->isModal());

    dialog->m_abrirPastaButton->click();
    // Unset before the asserts, so a failing one cannot leave the handler pointing at the catcher.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    ASSERT_EQ(catcher.urls.size(), 1);
    // The folder holding the file is opened, not the file itself.
    EXPECT_EQ(catcher.urls.first(), QUrl::fromLocalFile(QDir(m_dir.path()).absolutePath()));

    dialog->m_fecharButton->click();
    // Delivers pending deferred deletions without an event loop, so a dialog that frees itself on
    // close is gone by the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(dialog.isNull());
}

} // namespace
