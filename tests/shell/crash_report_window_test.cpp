/*
 * Checks the crash report window, which inicializar fills from Despejo.txt in the given folder.
 * The journal shows in a read-only memo with CRLF turned into LF and markup kept as plain text. A
 * missing journal hides the memo and names the file in the label instead. A journal longer than
 * kMaxJournalBytes is cut so that its end remains.
 */
#include "shell/crash_report_window.h"

#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Writes the bytes unchanged; ASSERT_TRUE in a void helper returns only from the helper, so a
// failed open lets the calling test go on without a journal.
void writeJournal(const QString &folder, const QByteArray &bytes) {
    QFile f(QDir(folder).filePath(QStringLiteral("Despejo.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(CrashReportWindow, ShowsTheJournalAsReadOnlyPlainText) {
    const QString folder = norva::test::newTestDir(QStringLiteral("crash-journal"));
    const QByteArray journal = "Parando timers\r\n<b>Janela</b> liberada\r\nDiário gravado\r\n";
    writeJournal(folder, journal);
    TfrmCrashReport form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Relatório de falha"));
    form.inicializar(folder);
    EXPECT_TRUE(form.m_avisoLabel->text().contains(QStringLiteral("sem um encerramento ordenado")));
    EXPECT_EQ(form.m_despejoMemo->toPlainText(),
              QStringLiteral("Parando timers\n<b>Janela</b> liberada\nDiário gravado\n"));
    EXPECT_TRUE(form.m_despejoMemo->isReadOnly());
    EXPECT_FALSE(form.m_despejoMemo->isHidden());
    EXPECT_EQ(form.m_despejoLabel->text(),
              QStringLiteral("Diário do último encerramento ordenado:"));
}

TEST(CrashReportWindow, SaysSoWhenThereIsNoJournal) {
    TfrmCrashReport form;
    form.inicializar(norva::test::newTestDir(QStringLiteral("crash-none")));
    EXPECT_EQ(form.m_despejoLabel->text(),
              QStringLiteral("Não há diário do último encerramento ordenado (\"Despejo.txt\")."));
    EXPECT_TRUE(form.m_despejoMemo->isHidden());
}

TEST(CrashReportWindow, LongJournalShowsItsEnd) {
    const QString folder = norva::test::newTestDir(QStringLiteral("crash-long"));
    // The journal is 100 bytes over the limit plus a tail line; the memo keeps that tail within
    // kMaxJournalBytes characters, so the cut drops bytes from the front.
    writeJournal(folder, QByteArray(kMaxJournalBytes + 100, 'a') + "\r\nFim do diário\r\n");
    TfrmCrashReport form;
    form.inicializar(folder);
    EXPECT_TRUE(form.m_despejoMemo->toPlainText().endsWith(QStringLiteral("Fim do diário\n")));
    EXPECT_LE(form.m_despejoMemo->toPlainText().size(), kMaxJournalBytes);
}

TEST(CrashReportWindow, FecharClosesIt) {
    TfrmCrashReport form;
    form.inicializar(norva::test::newTestDir(QStringLiteral("crash-close")));
    form.show();
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.m_fecharButton->text(), QStringLiteral("Fechar"));
    form.m_fecharButton->click();
    EXPECT_FALSE(form.isVisible());
}
