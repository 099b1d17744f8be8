#include "connectivity/smtp_client.h"

#include <QDateTime>
#include <QHostAddress>
#include <QSslSocket>
#include <QTimer>

namespace {
constexpr qsizetype kMaxReplyBytes = 64 * 1024;

QString ReplyText(int aCode, const QStringList &aLines) {
    return QStringLiteral("%1 %2").arg(aCode).arg(aLines.join(QLatin1Char(' '))).trimmed();
}
} // namespace

TSmtpClient::TSmtpClient(QObject *aParent) : QObject(aParent), FTimer(new QTimer(this)) {
    FTimer->setSingleShot(true);
    connect(FTimer, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("Tempo esgotado aguardando o servidor SMTP.")); });
}

TSmtpClient::~TSmtpClient() {
    // No outcome is reported from here: whoever listened may be half destroyed already.
    if (FSocket) {
        FSocket->disconnect(this);
        FSocket->abort();
    }
}

bool TSmtpClient::send(const TSmtpSettings &aSettings, const QString &aPassword,
                       const QString &aAssunto, const QString &aTexto) {
    if (FBusy) return false;
    FBusy = true;
    FDelivered = false;
    FSettings = aSettings;
    FPassword = aPassword;
    FBuffer.clear();
    FReplyLines.clear();
    FCapabilities.clear();
    FSslErrors.clear();

    const TMailMessage message{aSettings.FRemetente, aSettings.FDestinatario, aAssunto, aTexto};
    QString problem = MailMessageProblem(message);
    if (problem.isEmpty() && aSettings.FServidor.trimmed().isEmpty())
        problem = QStringLiteral("O servidor SMTP não foi configurado.");
    if (problem.isEmpty() && !aSettings.FUsuario.isEmpty() && aSettings.FSeguranca == ssNenhuma)
        problem = QStringLiteral("Usuário e senha não são enviados por uma conexão sem "
                                 "criptografia: escolha STARTTLS ou SSL/TLS.");
    if (problem.isEmpty() && aSettings.FSeguranca != ssNenhuma && !QSslSocket::supportsSsl())
        problem = QStringLiteral("Conexão segura (TLS) indisponível neste sistema.");
    if (!problem.isEmpty()) {
        // Reported from the event loop, as every other outcome.
        QTimer::singleShot(0, this, [this, problem] { finish(false, problem); });
        return true;
    }
    FPayload = DotStuffed(BuildMailMessage(message, QDateTime::currentDateTime()));

    auto *socket = new QSslSocket(this);
    FSocket = socket;
    connect(socket, &QSslSocket::readyRead, this, &TSmtpClient::readReplies);
    connect(socket, &QSslSocket::encrypted, this, [this] {
        if (FStep == stHandshake) sendEhlo();
    });
    connect(socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &aErrors) {
        QStringList texts;
        for (const QSslError &e : aErrors)
            texts << e.errorString();
        FSslErrors = texts.join(QStringLiteral("; "));
    });
    connect(socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (!FSocket) return;
        if (FSocket->error() == QAbstractSocket::RemoteHostClosedError && FStep == stQuit) {
            finish(true, {});
            return;
        }
        QString text = FSocket->errorString();
        if (!FSslErrors.isEmpty()) text = QStringLiteral("Falha na conexão segura: ") + FSslErrors;
        fail(QStringLiteral("Erro de comunicação com o servidor SMTP: ") + text);
    });
    connect(socket, &QSslSocket::disconnected, this, [this] {
        if (FStep == stQuit)
            finish(true, {});
        else
            fail(QStringLiteral("O servidor SMTP encerrou a conexão."));
    });

    FStep = stGreeting;
    armTimer();
    const QString host = aSettings.FServidor.trimmed();
    const auto port = static_cast<quint16>(aSettings.FPorta);
    if (aSettings.FSeguranca == ssSslTls)
        socket->connectToHostEncrypted(host, port);
    else
        socket->connectToHost(host, port);
    return true;
}

void TSmtpClient::abort() {
    if (FBusy) fail(QStringLiteral("Envio cancelado."));
}

void TSmtpClient::armTimer() {
    FTimer->start(FTimeoutMs);
}

void TSmtpClient::readReplies() {
    if (!FSocket) return;
    FBuffer += FSocket->readAll();
    while (FBusy && FSocket) {
        const qsizetype end = FBuffer.indexOf('\n');
        if (end < 0) break;
        const QString line = QString::fromUtf8(FBuffer.left(end)).trimmed();
        FBuffer.remove(0, end + 1);
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        if (!ok || line.size() < 3 ||
            (line.size() > 3 && line.at(3) != QLatin1Char('-') && line.at(3) != QLatin1Char(' '))) {
            fail(QStringLiteral("Resposta inválida do servidor SMTP: ") + line.left(200));
            return;
        }
        FReplyLines << line.mid(4);
        if (line.size() > 3 && line.at(3) == QLatin1Char('-'))
            continue; // more lines of the same reply follow
        const QStringList lines = FReplyLines;
        FReplyLines.clear();
        onReply(code, lines);
    }
    if (FBuffer.size() > kMaxReplyBytes)
        fail(QStringLiteral("Resposta do servidor SMTP longa demais."));
}

void TSmtpClient::command(const QByteArray &aLine, TStep aNext) {
    FStep = aNext;
    armTimer();
    FSocket->write(aLine + "\r\n");
}

void TSmtpClient::sendEhlo() {
    // The client's own address as the greeting name: always a valid literal.
    const QHostAddress local = FSocket->localAddress();
    QByteArray name = "[127.0.0.1]";
    if (local.protocol() == QAbstractSocket::IPv4Protocol)
        name = "[" + local.toString().toLatin1() + "]";
    else if (local.protocol() == QAbstractSocket::IPv6Protocol)
        name = "[IPv6:" + local.toString().toLatin1() + "]";
    command("EHLO " + name, stEhlo);
}

bool TSmtpClient::hasCapability(const QString &aWord) const {
    for (const QString &c : FCapabilities)
        if (c.section(QLatin1Char(' '), 0, 0).compare(aWord, Qt::CaseInsensitive) == 0) return true;
    return false;
}

void TSmtpClient::afterEhlo() {
    const bool secure = FSocket->isEncrypted();
    if (FSettings.FSeguranca == ssStartTls && !secure) {
        if (!hasCapability(QStringLiteral("STARTTLS"))) {
            fail(QStringLiteral("O servidor SMTP não oferece STARTTLS."));
            return;
        }
        command("STARTTLS", stStartTls);
        return;
    }
    if (!FSettings.FUsuario.isEmpty()) {
        if (!secure) { // never reached by the settings check; kept so it can't regress
            fail(QStringLiteral("Usuário e senha não são enviados por uma conexão sem "
                                "criptografia."));
            return;
        }
        startAuth();
        return;
    }
    command("MAIL FROM:<" + FSettings.FRemetente.toLatin1() + ">", stMailFrom);
}

void TSmtpClient::startAuth() {
    QStringList mechanisms;
    for (const QString &c : FCapabilities) {
        const QString upper = c.toUpper();
        if (upper.startsWith(QStringLiteral("AUTH ")) || upper.startsWith(QStringLiteral("AUTH=")))
            mechanisms << upper.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    if (mechanisms.contains(QStringLiteral("PLAIN"))) {
        const QByteArray token =
            ('\0' + FSettings.FUsuario.toUtf8() + '\0' + FPassword.toUtf8()).toBase64();
        command("AUTH PLAIN " + token, stAuthPlain);
    } else if (mechanisms.contains(QStringLiteral("LOGIN"))) {
        command("AUTH LOGIN", stAuthLogin);
    } else {
        fail(QStringLiteral("O servidor SMTP não oferece autenticação PLAIN nem LOGIN."));
    }
}

void TSmtpClient::onReply(int aCode, const QStringList &aLines) {
    const QString reply = ReplyText(aCode, aLines);
    switch (FStep) {
    case stGreeting:
        if (aCode != 220)
            return fail(QStringLiteral("O servidor SMTP recusou a conexão: ") + reply);
        return sendEhlo();
    case stEhlo:
        if (aCode == 250) {
            FCapabilities = aLines.mid(1);
            return afterEhlo();
        }
        // An old server without EHLO is fine when nothing needs its extensions.
        if (aCode >= 500 && FSettings.FSeguranca == ssNenhuma && FSettings.FUsuario.isEmpty())
            return command("HELO " + FSocket->localAddress().toString().toLatin1(), stHelo);
        return fail(QStringLiteral("O servidor SMTP recusou EHLO: ") + reply);
    case stHelo:
        if (aCode != 250) return fail(QStringLiteral("O servidor SMTP recusou HELO: ") + reply);
        return command("MAIL FROM:<" + FSettings.FRemetente.toLatin1() + ">", stMailFrom);
    case stStartTls:
        if (aCode != 220) return fail(QStringLiteral("O servidor SMTP recusou STARTTLS: ") + reply);
        FStep = stHandshake;
        armTimer();
        FSocket->startClientEncryption();
        return;
    case stHandshake:
        return fail(QStringLiteral("Resposta inesperada do servidor SMTP: ") + reply);
    case stAuthPlain:
    case stAuthPass:
        FPassword.clear();
        if (aCode != 235)
            return fail(QStringLiteral("Autenticação recusada pelo servidor SMTP: ") + reply);
        return command("MAIL FROM:<" + FSettings.FRemetente.toLatin1() + ">", stMailFrom);
    case stAuthLogin:
        if (aCode != 334)
            return fail(QStringLiteral("Autenticação recusada pelo servidor SMTP: ") + reply);
        return command(FSettings.FUsuario.toUtf8().toBase64(), stAuthUser);
    case stAuthUser:
        if (aCode != 334)
            return fail(QStringLiteral("Autenticação recusada pelo servidor SMTP: ") + reply);
        return command(FPassword.toUtf8().toBase64(), stAuthPass);
    case stMailFrom:
        if (aCode != 250)
            return fail(QStringLiteral("O servidor SMTP recusou o remetente: ") + reply);
        return command("RCPT TO:<" + FSettings.FDestinatario.toLatin1() + ">", stRcptTo);
    case stRcptTo:
        if (aCode != 250 && aCode != 251)
            return fail(QStringLiteral("O servidor SMTP recusou o destinatário: ") + reply);
        return command("DATA", stData);
    case stData:
        if (aCode != 354) return fail(QStringLiteral("O servidor SMTP recusou DATA: ") + reply);
        FStep = stBody;
        armTimer();
        FSocket->write(FPayload);
        return;
    case stBody:
        if (aCode != 250)
            return fail(QStringLiteral("O servidor SMTP recusou a mensagem: ") + reply);
        FDelivered = true;
        return command("QUIT", stQuit);
    case stQuit:
        return finish(true, {});
    }
}

void TSmtpClient::fail(const QString &aError) {
    // Once the message is accepted, a rough goodbye does not undo the delivery.
    if (FDelivered)
        finish(true, {});
    else
        finish(false, aError);
}

void TSmtpClient::finish(bool aOk, const QString &aError) {
    if (!FBusy) return;
    FBusy = false;
    FTimer->stop();
    FPassword.clear();
    FPayload.clear();
    if (FSocket) {
        QSslSocket *socket = FSocket;
        FSocket = nullptr;
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
    emit finished(aOk, aError);
}
