/*
 * Tests the SMTP client against a python3 smtpd server started per fixture test, and against plain
 * Qt sockets for a silent server and a closed port. The send helper connects to finished, starts
 * the send, and spins the event loop until the outcome arrives or 15 seconds pass. The server
 * saves each message it receives as a JSON file, and the tests read that file to compare envelope,
 * headers, body and raw text with what was sent. Failure cases expect a specific error text and an
 * empty server.
 */
#include "connectivity/smtp_client.h"

#include "smtp_test_server.h"
#include "support/wait.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <gtest/gtest.h>

namespace {

// Filled by the finished signal. done stays false if the wait ran out first.
struct TOutcome {
    bool done = false;
    bool ok = false;
    QString error;
};

TOutcome send(TSmtpClient &client, const TSmtpSettings &settings, const QString &assunto,
              const QString &texto, const QString &password = {}) {
    TOutcome out;
    // Tying the connection to a local QObject drops it when the helper returns, so a later
    // finished emission cannot write into a dead out.
    QObject guard;
    QObject::connect(&client, &TSmtpClient::finished, &guard, [&](bool ok, const QString &err) {
        out.done = true;
        out.ok = ok;
        out.error = err;
    });
    // send returning true only means the client took the job; the result arrives later through
    // finished.
    EXPECT_TRUE(client.send(settings, password, assunto, texto));
    norva::test::waitFor([&] { return out.done; }, 15000);
    return out;
}

class SmtpClientTest : public ::testing::Test {
protected:
    // Each test gets its own server process and folder. The test stops at once when no port was
    // reported.
    void SetUp() override { ASSERT_TRUE(m_server.start()) << "python3 smtpd did not start"; }
    TSmtpTestServer m_server;
    TSmtpClient m_client;
};

} // namespace

TEST_F(SmtpClientTest, DeliversHeadersSubjectAndBodyIntact) {
    // Accented letters, an emoji and the length of this subject force the encoded Subject header
    // that is checked in the raw text below.
    const QString assunto = QStringLiteral("Crítica e sugestão: o reprodutor não toca 😀 "
                                           "quando a lista é grande, ação necessária já");
    // The body holds a lone "." line, lines starting with one and with two dots, an "=" sign, a
    // line over 76 characters and a trailing space. These are the cases that dot-stuffing and
    // quoted-printable encoding must carry through unchanged.
    const QString texto = QStringLiteral(
        "Olá,\n.\n.linha com ponto\n..dois pontos\nação = ok\n\n"
        "uma linha bem longa que passa de setenta e seis caracteres para testar a quebra suave "
        "do quoted-printable, com acentuação: çãõé\nfim com espaço ");
    const TOutcome out = send(m_client, localSettings(m_server.port()), assunto, texto);
    ASSERT_TRUE(out.done);
    ASSERT_TRUE(out.ok) << out.error.toStdString();
    EXPECT_FALSE(m_client.isBusy());

    ASSERT_EQ(m_server.count(), 1);
    // Message numbers start at 1, matching the server's numbered files.
    const QJsonObject m = *m_server.message(1);
    EXPECT_EQ(m[u"mailfrom"].toString(), QStringLiteral("usuario@norva.test"));
    EXPECT_EQ(m[u"rcpttos"].toArray().toVariantList(),
              QVariantList{QStringLiteral("labs@norva.test")});
    const QJsonObject h = m[u"headers"].toObject();
    EXPECT_EQ(h[u"Subject"].toString(), assunto);
    EXPECT_EQ(h[u"From"].toString(), QStringLiteral("usuario@norva.test"));
    EXPECT_EQ(h[u"To"].toString(), QStringLiteral("labs@norva.test"));
    EXPECT_FALSE(h[u"Date"].toString().isEmpty());
    EXPECT_TRUE(h[u"Message-ID"].toString().endsWith(QStringLiteral("@norva.test>")));
    EXPECT_TRUE(h[u"Content-Type"].toString().contains(QStringLiteral("charset=\"utf-8\""),
                                                       Qt::CaseInsensitive));
    // The text comes back exactly, the lone "." and the leading dots included.
    EXPECT_EQ(m[u"body"].toString().toStdString(), texto.toStdString());

    const QString raw = m[u"raw"].toString();
    EXPECT_TRUE(raw.contains(QStringLiteral("Subject: =?UTF-8?B?")));
    // Every raw line must stay within 78 characters, so long header and body lines have to come
    // out folded or encoded.
    for (const QString &line : raw.split(QLatin1Char('\n')))
        EXPECT_LE(line.size(), 78) << line.toStdString();
}

// A user name and password over ssNenhuma make the client refuse before anything reaches the
// server. The error mentions criptografia.
TEST_F(SmtpClientTest, RefusesCredentialsOverAPlainConnection) {
    TSmtpSettings s = localSettings(m_server.port());
    s.m_usuario = QStringLiteral("usuario");
    const TOutcome out = send(m_client, s, QStringLiteral("Assunto"), QStringLiteral("Texto"),
                              QStringLiteral("segredo"));
    ASSERT_TRUE(out.done);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.error.contains(QStringLiteral("criptografia"))) << out.error.toStdString();
    EXPECT_EQ(m_server.count(), 0);
}

// The test server offers no STARTTLS, so asking for it must end with this exact error and no
// delivered message.
TEST_F(SmtpClientTest, StartTlsThatTheServerDoesNotOfferFails) {
    TSmtpSettings s = localSettings(m_server.port());
    s.m_seguranca = ssStartTls;
    const TOutcome out = send(m_client, s, QStringLiteral("Assunto"), QStringLiteral("Texto"));
    ASSERT_TRUE(out.done);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, QStringLiteral("O servidor SMTP não oferece STARTTLS."));
    EXPECT_EQ(m_server.count(), 0);
}

// Each case slips a line break or extra address syntax into the subject, the sender or the
// recipient. The client must refuse with an error naming the affected part. The last case shows
// that a display-name form around the address is refused as well.
TEST_F(SmtpClientTest, RejectsHeaderInjection) {
    struct Case {
        const char *remetente;
        const char *destinatario;
        const char *assunto;
        const char *expected;
    };
    const Case cases[] = {
        {"usuario@norva.test", "labs@norva.test", "Oi\r\nBcc: vitima@norva.test",
         "quebras de linha"},
        {"usuario@norva.test", "labs@norva.test", "Oi\nX-Extra: 1", "quebras de linha"},
        {"usuario@norva.test\r\nBcc: vitima@norva.test", "labs@norva.test", "Oi", "remetente"},
        {"usuario@norva.test", "labs@norva.test>\r\nRCPT TO:<vitima@norva.test", "Oi",
         "destinatário"},
        {"usuario@norva.test", "Labs <labs@norva.test>", "Oi", "destinatário"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.assunto);
        TSmtpSettings s = localSettings(m_server.port());
        s.m_remetente = QString::fromUtf8(c.remetente);
        s.m_destinatario = QString::fromUtf8(c.destinatario);
        const TOutcome out = send(m_client, s, QString::fromUtf8(c.assunto), QStringLiteral("x"));
        ASSERT_TRUE(out.done);
        EXPECT_FALSE(out.ok);
        EXPECT_TRUE(out.error.contains(QString::fromUtf8(c.expected))) << out.error.toStdString();
    }
    EXPECT_EQ(m_server.count(), 0);
}

// The server accepts connections but never replies. With the 300 ms timeout, the client gives up
// with the timeout error after exactly one connection.
TEST(SmtpClient, SilentServerEndsInATimeout) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> accepted; // kept open and never answered
    QObject::connect(&silent, &QTcpServer::newConnection, [&] {
        while (QTcpSocket *s = silent.nextPendingConnection())
            accepted << s;
    });
    TSmtpClient client;
    client.setTimeout(300);
    const TOutcome out =
        send(client, localSettings(silent.serverPort()), QStringLiteral("A"), QStringLiteral("B"));
    ASSERT_TRUE(out.done);
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, QStringLiteral("Tempo esgotado aguardando o servidor SMTP."));
    EXPECT_EQ(accepted.size(), 1);
}

// The listener closes when its block ends, so connecting to the port fails and the error carries
// the communication prefix.
TEST(SmtpClient, ClosedPortIsACommunicationError) {
    quint16 port = 0;
    {
        QTcpServer probe; // a port that was free a moment ago and is closed now
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    TSmtpClient client;
    const TOutcome out =
        send(client, localSettings(port), QStringLiteral("A"), QStringLiteral("B"));
    ASSERT_TRUE(out.done);
    EXPECT_FALSE(out.ok);
    EXPECT_TRUE(out.error.startsWith(QStringLiteral("Erro de comunicação com o servidor SMTP")))
        << out.error.toStdString();
}

// The second send is refused while the first is still waiting. Only one finished arrives, after
// the 200 ms timeout, and the client is then free again.
TEST(SmtpClient, OneSendingAtATime) {
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    TSmtpClient client;
    client.setTimeout(200);
    QSignalSpy spy(&client, &TSmtpClient::finished);
    const TSmtpSettings s = localSettings(silent.serverPort());
    EXPECT_TRUE(client.send(s, {}, QStringLiteral("A"), QStringLiteral("B")));
    EXPECT_FALSE(client.send(s, {}, QStringLiteral("A"), QStringLiteral("B")));
    ASSERT_TRUE(norva::test::waitFor([&] { return spy.count() == 1; }));
    EXPECT_FALSE(client.isBusy());
}
