#include "shell/crash_report_window.h"

#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

void WriteJournal(const QString &aFolder, const QByteArray &aBytes) {
    QFile f(QDir(aFolder).filePath(QStringLiteral("Despejo.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(aBytes);
}

} // namespace

TEST(CrashReportWindow, ShowsTheJournalAsReadOnlyPlainText) {
    const QString folder = norva::test::NewTestDir(QStringLiteral("crash-journal"));
    const QByteArray journal = "Parando timers\r\n<b>Janela</b> liberada\r\nDiário gravado\r\n";
    WriteJournal(folder, journal);
    TfrmCrashReport form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Relatório de falha"));
    form.Inicializar(folder);
    EXPECT_TRUE(form.lblAviso->text().contains(QStringLiteral("sem um encerramento ordenado")));
    EXPECT_EQ(form.memDespejo->toPlainText(),
              QStringLiteral("Parando timers\n<b>Janela</b> liberada\nDiário gravado\n"));
    EXPECT_TRUE(form.memDespejo->isReadOnly());
    EXPECT_FALSE(form.memDespejo->isHidden());
    EXPECT_EQ(form.lblDespejo->text(), QStringLiteral("Diário do último encerramento ordenado:"));
}

TEST(CrashReportWindow, SaysSoWhenThereIsNoJournal) {
    TfrmCrashReport form;
    form.Inicializar(norva::test::NewTestDir(QStringLiteral("crash-none")));
    EXPECT_EQ(form.lblDespejo->text(),
              QStringLiteral("Não há diário do último encerramento ordenado (\"Despejo.txt\")."));
    EXPECT_TRUE(form.memDespejo->isHidden());
}

TEST(CrashReportWindow, LongJournalShowsItsEnd) {
    const QString folder = norva::test::NewTestDir(QStringLiteral("crash-long"));
    WriteJournal(folder, QByteArray(kMaxJournalBytes + 100, 'a') + "\r\nFim do diário\r\n");
    TfrmCrashReport form;
    form.Inicializar(folder);
    EXPECT_TRUE(form.memDespejo->toPlainText().endsWith(QStringLiteral("Fim do diário\n")));
    EXPECT_LE(form.memDespejo->toPlainText().size(), kMaxJournalBytes);
}

TEST(CrashReportWindow, FecharClosesIt) {
    TfrmCrashReport form;
    form.Inicializar(norva::test::NewTestDir(QStringLiteral("crash-close")));
    form.show();
    ASSERT_TRUE(form.isVisible());
    EXPECT_EQ(form.btnFechar->text(), QStringLiteral("Fechar"));
    form.btnFechar->click();
    EXPECT_FALSE(form.isVisible());
}
