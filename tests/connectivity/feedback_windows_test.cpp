#include "connectivity/message_store.h"
#include "connectivity/smtp_client.h"
#include "connectivity/ui/smtp_config_window.h"
#include "connectivity/ui/suggestions_window.h"

#include "smtp_test_server.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTcpServer>
#include <QTreeWidget>
#include <gtest/gtest.h>

TEST(SmtpConfigWindow, LoadsAcceptsAndSavesTheFields) {
    const QString folder = norva::test::NewTestDir(QStringLiteral("cfg-window"));
    TSmtpSettings stored = LocalSettings(2525);
    ASSERT_TRUE(stored.Save(folder));

    TfrmSMTPConfig form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Configuração SMTP do projeto"));
    EXPECT_EQ(form.frameTopBasic->FrameTopTitle(),
              QStringLiteral("Norva Labs - Configuração de feedback"));
    form.Inicializar(folder);
    EXPECT_EQ(form.p_Settings(), stored);
    EXPECT_EQ(form.edtServidor->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(form.spnPorta->value(), 2525);

    // A port of the user's own stays when the security changes; a usual one follows it.
    form.cbxSeguranca->setCurrentText(QStringLiteral("SSL/TLS"));
    EXPECT_EQ(form.spnPorta->value(), 2525);
    form.spnPorta->setValue(465);
    form.cbxSeguranca->setCurrentText(QStringLiteral("STARTTLS"));
    EXPECT_EQ(form.spnPorta->value(), 587);

    form.edtUsuario->setText(QStringLiteral("usuario"));
    form.btnAceitar->click();
    TSmtpSettings expected = stored;
    expected.FPorta = 587;
    expected.FSeguranca = ssStartTls;
    expected.FUsuario = QStringLiteral("usuario");
    EXPECT_EQ(TSmtpSettings::Load(folder), expected);

    form.edtDestinatario->setText(QStringLiteral("labs@norva.test\r\nBcc: x@y.z"));
    EXPECT_FALSE(form.Aceitar());
    EXPECT_EQ(TSmtpSettings::Load(folder), expected);
}

class SuggestionsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        FFolder = norva::test::NewTestDir(QStringLiteral("sug-%1").arg(++FCount));
        FForm.client()->setTimeout(2000);
    }
    bool SendAndWait() {
        QSignalSpy spy(&FForm, &TfrmSugestoes::sendFinished);
        FForm.btnEnviar->click();
        return norva::test::WaitFor([&] { return spy.count() == 1; }, 15000);
    }
    static inline int FCount = 0;
    QString FFolder;
    TfrmSugestoes FForm;
};

TEST_F(SuggestionsWindowTest, SendsStoresAndListsTheMessage) {
    TSmtpTestServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(LocalSettings(server.port()).Save(FFolder));
    EXPECT_EQ(FForm.windowTitle(), QStringLiteral("Norva Labs - Criticas, sugestões, etc."));
    EXPECT_EQ(FForm.frameTopBasic->FrameTopTitle(),
              QStringLiteral("Norva Labs - Sugestões e afins..."));
    FForm.Inicializar(FFolder);
    FForm.setPasswordPrompt([](const QString &) -> std::optional<QString> {
        ADD_FAILURE() << "no password without a user";
        return std::nullopt;
    });
    FForm.edtAssunto->setText(QStringLiteral("Ideia"));
    FForm.memMensagem->setPlainText(QStringLiteral("Texto da ideia"));
    ASSERT_TRUE(SendAndWait());

    EXPECT_EQ(server.count(), 1);
    const QList<TSentMessage> stored = TMessageStore(FFolder).Messages();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].FEstado, kEstadoEnviada);
    EXPECT_EQ(stored[0].FTexto, QStringLiteral("Texto da ideia"));
    ASSERT_EQ(FForm.lvMensagens->topLevelItemCount(), 1);
    EXPECT_EQ(FForm.lvMensagens->topLevelItem(0)->text(2), kEstadoEnviada);
    EXPECT_TRUE(FForm.edtAssunto->text().isEmpty());
    EXPECT_TRUE(FForm.btnEnviar->isEnabled());
}

TEST_F(SuggestionsWindowTest, FailedSendingKeepsTheTextAndStoresTheError) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(LocalSettings(silent.serverPort()).Save(FFolder));
    FForm.client()->setTimeout(300);
    FForm.Inicializar(FFolder);
    FForm.edtAssunto->setText(QStringLiteral("Falha"));
    FForm.memMensagem->setPlainText(QStringLiteral("Não vai"));
    ASSERT_TRUE(SendAndWait());

    const QList<TSentMessage> stored = TMessageStore(FFolder).Messages();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].FEstado, kEstadoNaoEnviada);
    EXPECT_EQ(stored[0].FErro, QStringLiteral("Tempo esgotado aguardando o servidor SMTP."));
    EXPECT_EQ(FForm.lvMensagens->topLevelItem(0)->text(3), stored[0].FErro);
    EXPECT_EQ(FForm.edtAssunto->text(), QStringLiteral("Falha"));
}

TEST(SuggestionsWindow, ClosingWhileSendingIsSafe) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString folder = norva::test::NewTestDir(QStringLiteral("sug-close"));
    ASSERT_TRUE(LocalSettings(silent.serverPort()).Save(folder));
    auto *form = new TfrmSugestoes;
    form->Inicializar(folder);
    form->edtAssunto->setText(QStringLiteral("A"));
    form->memMensagem->setPlainText(QStringLiteral("B"));
    form->btnEnviar->click();
    ASSERT_TRUE(norva::test::WaitFor([&] { return silent.hasPendingConnections(); }));
    ASSERT_TRUE(form->isSending());
    delete form;
    // The message stays stored as not sent.
    const QList<TSentMessage> stored = TMessageStore(folder).Messages();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].FEstado, kEstadoNaoEnviada);
}

TEST_F(SuggestionsWindowTest, AsksThePasswordOnlyWithAUserAndStopsWhenCancelled) {
    TSmtpSettings s = LocalSettings(25);
    s.FUsuario = QStringLiteral("maria");
    ASSERT_TRUE(s.Save(FFolder));
    FForm.Inicializar(FFolder);
    QString askedFor;
    FForm.setPasswordPrompt([&](const QString &aUser) -> std::optional<QString> {
        askedFor = aUser;
        return std::nullopt;
    });
    FForm.edtAssunto->setText(QStringLiteral("A"));
    FForm.memMensagem->setPlainText(QStringLiteral("B"));
    FForm.btnEnviar->click();
    EXPECT_EQ(askedFor, QStringLiteral("maria"));
    EXPECT_FALSE(FForm.isSending());
    EXPECT_TRUE(TMessageStore(FFolder).Messages().isEmpty());
}

TEST_F(SuggestionsWindowTest, TextBoxesReportFocus) {
    FForm.Inicializar(FFolder);
    QSignalSpy entered(&FForm, &TfrmSugestoes::focusEntered);
    QSignalSpy left(&FForm, &TfrmSugestoes::focusLeft);
    FForm.show();
    QApplication::setActiveWindow(&FForm);
    FForm.edtAssunto->setFocus();
    ASSERT_TRUE(norva::test::WaitFor([&] { return entered.count() == 1; }));
    FForm.btnEnviar->setFocus();
    ASSERT_TRUE(norva::test::WaitFor([&] { return left.count() == 1; }));
    FForm.memMensagem->setFocus();
    EXPECT_TRUE(norva::test::WaitFor([&] { return entered.count() == 2; }));
}
