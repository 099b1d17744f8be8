#include "connectivity/internet_state.h"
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

#include <optional>

TEST(SmtpConfigWindow, LoadsAcceptsAndSavesTheFields) {
    const QString folder = norva::test::newTestDir(QStringLiteral("cfg-window"));
    TSmtpSettings stored = localSettings(2525);
    ASSERT_TRUE(stored.save(folder));

    TfrmSMTPConfig form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Configuração SMTP do projeto"));
    EXPECT_EQ(form.m_topBasicFrame->frameTopTitle(),
              QStringLiteral("Norva Labs - Configuração de feedback"));
    form.inicializar(folder);
    EXPECT_EQ(form.settings(), stored);
    EXPECT_EQ(form.m_servidorEdit->text(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(form.m_portaSpin->value(), 2525);

    // A port of the user's own stays when the security changes; a usual one follows it.
    form.m_segurancaCombo->setCurrentText(QStringLiteral("SSL/TLS"));
    EXPECT_EQ(form.m_portaSpin->value(), 2525);
    form.m_portaSpin->setValue(465);
    form.m_segurancaCombo->setCurrentText(QStringLiteral("STARTTLS"));
    EXPECT_EQ(form.m_portaSpin->value(), 587);

    form.m_usuarioEdit->setText(QStringLiteral("usuario"));
    // The click saves; the file must then hold the stored settings plus the three changes made
    // here.
    form.m_aceitarButton->click();
    TSmtpSettings expected = stored;
    expected.m_porta = 587;
    expected.m_seguranca = ssStartTls;
    expected.m_usuario = QStringLiteral("usuario");
    EXPECT_EQ(TSmtpSettings::load(folder), expected);

    // A recipient holding a line break and a second header line is refused, and the saved settings
    // stay as they were.
    form.m_destinatarioEdit->setText(QStringLiteral("labs@norva.test\r\nBcc: x@y.z"));
    EXPECT_FALSE(form.aceitar());
    EXPECT_EQ(TSmtpSettings::load(folder), expected);
}

class SuggestionsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The static counter gives each test its own folder (sug-1, sug-2, ...), since it is
        // shared by all fixture instances.
        m_folder = norva::test::newTestDir(QStringLiteral("sug-%1").arg(++m_count));
        m_form.client()->setTimeout(2000);
    }
    bool sendAndWait() {
        QSignalSpy spy(&m_form, &TfrmSugestoes::sendFinished);
        m_form.m_enviarButton->click();
        // Waits up to 15000 ms for exactly one sendFinished.
        return norva::test::waitFor([&] { return spy.count() == 1; }, 15000);
    }
    static inline int m_count = 0;
    QString m_folder;
    TfrmSugestoes m_form;
};

TEST_F(SuggestionsWindowTest, SendsStoresAndListsTheMessage) {
    TSmtpTestServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(localSettings(server.port()).save(m_folder));
    EXPECT_EQ(m_form.windowTitle(), QStringLiteral("Norva Labs - Criticas, sugestões, etc."));
    EXPECT_EQ(m_form.m_topBasicFrame->frameTopTitle(),
              QStringLiteral("Norva Labs - Sugestões e afins..."));
    m_form.inicializar(m_folder);
    // No user is stored, so the prompt must not run; if it did, the test would fail.
    m_form.setPasswordPrompt([](const QString &) -> std::optional<QString> {
        ADD_FAILURE() << "no password without a user";
        return std::nullopt;
    });
    m_form.m_assuntoEdit->setText(QStringLiteral("Ideia"));
    m_form.m_mensagemMemo->setPlainText(QStringLiteral("Texto da ideia"));
    ASSERT_TRUE(sendAndWait());

    EXPECT_EQ(server.count(), 1);
    const QList<TSentMessage> stored = TMessageStore(m_folder).messages();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].m_estado, kEstadoEnviada);
    EXPECT_EQ(stored[0].m_texto, QStringLiteral("Texto da ideia"));
    // After a successful send, column 2 shows the state, the subject is cleared and the send
    // button works again.
    ASSERT_EQ(m_form.m_mensagensView->topLevelItemCount(), 1);
    EXPECT_EQ(m_form.m_mensagensView->topLevelItem(0)->text(2), kEstadoEnviada);
    EXPECT_TRUE(m_form.m_assuntoEdit->text().isEmpty());
    EXPECT_TRUE(m_form.m_enviarButton->isEnabled());
}

// Only a check that found no internet holds a mail back, and then a fresh check decides.
TEST_F(SuggestionsWindowTest, TheInternetStateDecidesWithAFreshCheckWhenItSaysNone) {
    // Desconhecido and OK send without a fresh check. SemConexao runs exactly one fresh check, and
    // its answer decides whether the mail goes. value_or(true) lets a check that should not have
    // run still send; the check count catches it.
    struct TCase {
        TInternetState state;
        std::optional<bool> fresh; // the fresh check's answer; none when it must not run
        bool sent;
    };
    const TCase cases[] = {
        {TInternetState::Desconhecido, std::nullopt, true},
        {TInternetState::OK, std::nullopt, true},
        {TInternetState::SemConexao, true, true},
        {TInternetState::SemConexao, false, false},
    };
    TSmtpTestServer server;
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(localSettings(server.port()).save(m_folder));
    m_form.inicializar(m_folder);
    int sent = 0;
    for (const TCase &c : cases) {
        setInternetState(c.state);
        int checks = 0;
        m_form.setFreshCheck([&](std::function<void(bool)> answered) {
            ++checks;
            answered(c.fresh.value_or(true));
        });
        m_form.m_assuntoEdit->setText(QStringLiteral("Assunto"));
        m_form.m_mensagemMemo->setPlainText(QStringLiteral("Texto"));
        ASSERT_TRUE(sendAndWait());
        // The server counts every mail received over all passes, so the expected total
        // accumulates.
        sent += c.sent;
        EXPECT_EQ(checks, c.fresh ? 1 : 0);
        EXPECT_EQ(server.count(), sent);
        const TSentMessage last = TMessageStore(m_folder).messages().last();
        EXPECT_EQ(last.m_estado, c.sent ? kEstadoEnviada : kEstadoNaoEnviada);
        if (!c.sent) {
            EXPECT_EQ(last.m_erro, QStringLiteral("Sem conexão com a internet"));
        }
    }
    // The program-wide state is put back so that later tests start from unknown.
    setInternetState(TInternetState::Desconhecido);
}

TEST_F(SuggestionsWindowTest, FailedSendingKeepsTheTextAndStoresTheError) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    ASSERT_TRUE(localSettings(silent.serverPort()).save(m_folder));
    // A short client timeout makes the silent server produce the timeout error quickly.
    m_form.client()->setTimeout(300);
    m_form.inicializar(m_folder);
    m_form.m_assuntoEdit->setText(QStringLiteral("Falha"));
    m_form.m_mensagemMemo->setPlainText(QStringLiteral("Não vai"));
    ASSERT_TRUE(sendAndWait());

    const QList<TSentMessage> stored = TMessageStore(m_folder).messages();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].m_estado, kEstadoNaoEnviada);
    EXPECT_EQ(stored[0].m_erro, QStringLiteral("Tempo esgotado aguardando o servidor SMTP."));
    // Column 3 shows the stored error, and the subject is kept so the user can try again.
    EXPECT_EQ(m_form.m_mensagensView->topLevelItem(0)->text(3), stored[0].m_erro);
    EXPECT_EQ(m_form.m_assuntoEdit->text(), QStringLiteral("Falha"));
}

TEST(SuggestionsWindow, ClosingWhileSendingIsSafe) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString folder = norva::test::newTestDir(QStringLiteral("sug-close"));
    ASSERT_TRUE(localSettings(silent.serverPort()).save(folder));
    auto *form = new TfrmSugestoes;
    form->inicializar(folder);
    form->m_assuntoEdit->setText(QStringLiteral("A"));
    form->m_mensagemMemo->setPlainText(QStringLiteral("B"));
    form->m_enviarButton->click();
    // Waiting until the client has connected makes sure the send is in progress when the form is
    // deleted.
    ASSERT_TRUE(norva::test::waitFor([&] { return silent.hasPendingConnections(); }));
    ASSERT_TRUE(form->isSending());
    delete form;
    // The message stays stored as not sent.
    const QList<TSentMessage> stored = TMessageStore(folder).messages();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].m_estado, kEstadoNaoEnviada);
}

// With a user stored, the prompt is called with that user's name. Returning nullopt cancels:
// nothing is sent and nothing is stored.
TEST_F(SuggestionsWindowTest, AsksThePasswordOnlyWithAUserAndStopsWhenCancelled) {
    TSmtpSettings s = localSettings(25);
    s.m_usuario = QStringLiteral("maria");
    ASSERT_TRUE(s.save(m_folder));
    m_form.inicializar(m_folder);
    QString askedFor;
    m_form.setPasswordPrompt([&](const QString &user) -> std::optional<QString> {
        askedFor = user;
        return std::nullopt;
    });
    m_form.m_assuntoEdit->setText(QStringLiteral("A"));
    m_form.m_mensagemMemo->setPlainText(QStringLiteral("B"));
    m_form.m_enviarButton->click();
    EXPECT_EQ(askedFor, QStringLiteral("maria"));
    EXPECT_FALSE(m_form.isSending());
    EXPECT_TRUE(TMessageStore(m_folder).messages().isEmpty());
}

TEST_F(SuggestionsWindowTest, TextBoxesReportFocus) {
    m_form.inicializar(m_folder);
    QSignalSpy entered(&m_form, &TfrmSugestoes::focusEntered);
    QSignalSpy left(&m_form, &TfrmSugestoes::focusLeft);
    // The form is shown and made active because Qt gives focus only to widgets in the active
    // window.
    m_form.show();
    QApplication::setActiveWindow(&m_form);
    m_form.m_assuntoEdit->setFocus();
    ASSERT_TRUE(norva::test::waitFor([&] { return entered.count() == 1; }));
    // Moving to the button emits focusLeft; moving to the memo emits a second focusEntered.
    m_form.m_enviarButton->setFocus();
    ASSERT_TRUE(norva::test::waitFor([&] { return left.count() == 1; }));
    m_form.m_mensagemMemo->setFocus();
    EXPECT_TRUE(norva::test::waitFor([&] { return entered.count() == 2; }));
}
