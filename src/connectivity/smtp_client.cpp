/*
 * Runs one SMTP session as a state machine over a QSslSocket without blocking. send() validates
 * the input, builds the dot-stuffed payload, opens the socket and arms the timer. readReplies()
 * cuts incoming bytes into complete, possibly multi-line replies and passes each to onReply().
 * onReply() checks the code expected at m_step and calls command() to write the next line and move
 * m_step on. Every error goes through fail(), which counts as success once the message is
 * accepted. Every outcome ends in finish(), which acts once per sending, drops the socket and
 * password, and emits finished().
 */
#include "connectivity/smtp_client.h"

#include <QDateTime>
#include <QHostAddress>
#include <QSslSocket>
#include <QTimer>

namespace {
// Once more than this many bytes sit in the buffer without a newline, the sending fails, so a
// server that never ends a line can't grow the buffer without limit.
constexpr qsizetype kMaxReplyBytes = 64 * 1024;

// For example, code 250 with lines "Hello" and "OK" gives "250 Hello OK"; trimmed() drops the
// trailing space when there are no lines.
QString replyText(int code, const QStringList &lines) {
    return QStringLiteral("%1 %2").arg(code).arg(lines.join(QLatin1Char(' '))).trimmed();
}
} // namespace

TSmtpClient::TSmtpClient(QObject *parent) : QObject(parent), m_timer(new QTimer(this)) {
    // Single-shot, restarted by armTimer() at each step, so the timeout applies to each wait
    // separately rather than to the whole session.
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("Tempo esgotado aguardando o servidor SMTP.")); });
}

TSmtpClient::~TSmtpClient() {
    // No outcome is reported from here: whoever listened may be half destroyed already.
    if (m_socket) {
        // Disconnecting first keeps abort() from running the error and disconnect lambdas, which
        // would call finish() and emit from a dying object.
        m_socket->disconnect(this);
        m_socket->abort();
    }
}

bool TSmtpClient::send(const TSmtpSettings &settings, const QString &password,
                       const QString &assunto, const QString &texto) {
    if (m_busy)
        return false;
    // Every field of the previous sending is reset before validation, so no capability, reply line
    // or TLS error carries over.
    m_busy = true;
    m_delivered = false;
    m_settings = settings;
    m_password = password;
    m_buffer.clear();
    m_replyLines.clear();
    m_capabilities.clear();
    m_sslErrors.clear();

    const TMailMessage message{settings.m_remetente, settings.m_destinatario, assunto, texto};
    QString problem = mailMessageProblem(message);
    // The checks run in this order and only the first problem found is reported: addresses and
    // subject, then server, then a user without encryption, then TLS support.
    if (problem.isEmpty() && settings.m_servidor.trimmed().isEmpty())
        problem = QStringLiteral("O servidor SMTP não foi configurado.");
    if (problem.isEmpty() && !settings.m_usuario.isEmpty() && settings.m_seguranca == ssNenhuma)
        problem = QStringLiteral("Usuário e senha não são enviados por uma conexão sem "
                                 "criptografia: escolha STARTTLS ou SSL/TLS.");
    if (problem.isEmpty() && settings.m_seguranca != ssNenhuma && !QSslSocket::supportsSsl())
        problem = QStringLiteral("Conexão segura (TLS) indisponível neste sistema.");
    if (!problem.isEmpty()) {
        // Reported from the event loop, as every other outcome.
        QTimer::singleShot(0, this, [this, problem] { finish(false, problem); });
        // True even on a problem: the caller always gets finished() afterwards and never a signal
        // from inside send() itself.
        return true;
    }
    // Built once, dot-stuffed and terminated here, then written whole after the server's 354 to
    // DATA.
    m_payload = dotStuffed(buildMailMessage(message, QDateTime::currentDateTime()));

    auto *socket = new QSslSocket(this);
    // m_socket is a QPointer, so it reads null once the socket is gone; the handlers check that.
    m_socket = socket;
    connect(socket, &QSslSocket::readyRead, this, &TSmtpClient::readReplies);
    // encrypted also fires for implicit TLS while m_step is still stGreeting; EHLO then waits for
    // the 220 greeting. Only after STARTTLS does it trigger EHLO directly.
    connect(socket, &QSslSocket::encrypted, this, [this] {
        if (m_step == stHandshake)
            sendEhlo();
    });
    // Kept so that a following errorOccurred can report the certificate problems instead of the
    // socket's generic text.
    connect(socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
        QStringList texts;
        for (const QSslError &e : errors)
            texts << e.errorString();
        m_sslErrors = texts.join(QStringLiteral("; "));
    });
    connect(socket, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (!m_socket)
            return;
        // The server closing the connection after QUIT is the normal end, not an error.
        if (m_socket->error() == QAbstractSocket::RemoteHostClosedError && m_step == stQuit) {
            finish(true, {});
            return;
        }
        QString text = m_socket->errorString();
        if (!m_sslErrors.isEmpty())
            text = QStringLiteral("Falha na conexão segura: ") + m_sslErrors;
        fail(QStringLiteral("Erro de comunicação com o servidor SMTP: ") + text);
    });
    connect(socket, &QSslSocket::disconnected, this, [this] {
        if (m_step == stQuit)
            finish(true, {});
        else
            fail(QStringLiteral("O servidor SMTP encerrou a conexão."));
    });

    m_step = stGreeting;
    armTimer();
    const QString host = settings.m_servidor.trimmed();
    // The cast keeps only 16 bits, so m_porta must already be within 1..65535.
    const auto port = static_cast<quint16>(settings.m_porta);
    if (settings.m_seguranca == ssSslTls)
        socket->connectToHostEncrypted(host, port);
    else
        socket->connectToHost(host, port);
    return true;
}

void TSmtpClient::abort() {
    if (m_busy)
        fail(QStringLiteral("Envio cancelado."));
}

void TSmtpClient::armTimer() {
    m_timer->start(m_timeoutMs);
}

void TSmtpClient::readReplies() {
    if (!m_socket)
        return;
    m_buffer += m_socket->readAll();
    // Stops as soon as a reply has ended the sending or the socket is gone; any bytes left over
    // are not parsed.
    while (m_busy && m_socket) {
        const qsizetype end = m_buffer.indexOf('\n');
        if (end < 0)
            break;
        // trimmed() removes the CR of each CR LF along with any other surrounding blanks.
        const QString line = QString::fromUtf8(m_buffer.left(end)).trimmed();
        m_buffer.remove(0, end + 1);
        bool ok = false;
        const int code = line.left(3).toInt(&ok);
        // A valid line is three digits followed by nothing, '-' (more lines follow) or a space
        // (last line). For example, "250-SIZE 1000" continues a reply, "250 OK" ends it, and
        // "250X" fails.
        if (!ok || line.size() < 3 ||
            (line.size() > 3 && line.at(3) != QLatin1Char('-') && line.at(3) != QLatin1Char(' '))) {
            fail(QStringLiteral("Resposta inválida do servidor SMTP: ") + line.left(200));
            return;
        }
        // mid(4) drops the code and separator; a bare "250" adds an empty string.
        m_replyLines << line.mid(4);
        if (line.size() > 3 && line.at(3) == QLatin1Char('-'))
            continue; // more lines of the same reply follow
        const QStringList lines = m_replyLines;
        // Cleared before dispatch, so the next reply starts empty whatever onReply() does.
        m_replyLines.clear();
        onReply(code, lines);
    }
    // Checked after the loop, so only an unfinished last line can exceed the limit.
    if (m_buffer.size() > kMaxReplyBytes)
        fail(QStringLiteral("Resposta do servidor SMTP longa demais."));
}

void TSmtpClient::command(const QByteArray &line, TStep next) {
    // The step is set and the timer armed before writing, so even an immediate reply is matched
    // against the new step.
    m_step = next;
    armTimer();
    m_socket->write(line + "\r\n");
}

void TSmtpClient::sendEhlo() {
    // The client's own address as the greeting name: always a valid literal.
    const QHostAddress local = m_socket->localAddress();
    // Used when the local address is neither IPv4 nor IPv6.
    QByteArray name = "[127.0.0.1]";
    if (local.protocol() == QAbstractSocket::IPv4Protocol)
        name = "[" + local.toString().toLatin1() + "]";
    else if (local.protocol() == QAbstractSocket::IPv6Protocol)
        name = "[IPv6:" + local.toString().toLatin1() + "]";
    command("EHLO " + name, stEhlo);
}

bool TSmtpClient::hasCapability(const QString &word) const {
    // Only the first word of each extension line counts, case ignored: "SIZE 1000" matches "size".
    for (const QString &c : m_capabilities)
        if (c.section(QLatin1Char(' '), 0, 0).compare(word, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TSmtpClient::afterEhlo() {
    // After STARTTLS the second EHLO returns here encrypted, so the STARTTLS branch runs at most
    // once per session.
    const bool secure = m_socket->isEncrypted();
    if (m_settings.m_seguranca == ssStartTls && !secure) {
        if (!hasCapability(QStringLiteral("STARTTLS"))) {
            fail(QStringLiteral("O servidor SMTP não oferece STARTTLS."));
            return;
        }
        command("STARTTLS", stStartTls);
        return;
    }
    if (!m_settings.m_usuario.isEmpty()) {
        if (!secure) { // never reached by the settings check; kept so it can't regress
            fail(QStringLiteral("Usuário e senha não são enviados por uma conexão sem "
                                "criptografia."));
            return;
        }
        startAuth();
        return;
    }
    command("MAIL FROM:<" + m_settings.m_remetente.toLatin1() + ">", stMailFrom);
}

void TSmtpClient::startAuth() {
    QStringList mechanisms;
    // Reads both "AUTH PLAIN LOGIN" and the older "AUTH=PLAIN LOGIN" forms; upper-casing makes the
    // mechanism match ignore case.
    for (const QString &c : m_capabilities) {
        const QString upper = c.toUpper();
        if (upper.startsWith(QStringLiteral("AUTH ")) || upper.startsWith(QStringLiteral("AUTH=")))
            mechanisms << upper.mid(5).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    }
    // PLAIN is taken over LOGIN when both are offered, since it needs one round trip.
    if (mechanisms.contains(QStringLiteral("PLAIN"))) {
        const QByteArray token =
            ('\0' + m_settings.m_usuario.toUtf8() + '\0' + m_password.toUtf8()).toBase64();
        command("AUTH PLAIN " + token, stAuthPlain);
    } else if (mechanisms.contains(QStringLiteral("LOGIN"))) {
        command("AUTH LOGIN", stAuthLogin);
    } else {
        fail(QStringLiteral("O servidor SMTP não oferece autenticação PLAIN nem LOGIN."));
    }
}

void TSmtpClient::onReply(int code, const QStringList &lines) {
    const QString reply = replyText(code, lines);
    switch (m_step) {
    case stGreeting:
        if (code != 220)
            return fail(QStringLiteral("O servidor SMTP recusou a conexão: ") + reply);
        return sendEhlo();
    case stEhlo:
        if (code == 250) {
            // The first 250 line is the server's greeting name; only the lines after it are
            // extensions.
            m_capabilities = lines.mid(1);
            return afterEhlo();
        }
        // An old server without EHLO is fine when nothing needs its extensions.
        if (code >= 500 && m_settings.m_seguranca == ssNenhuma && m_settings.m_usuario.isEmpty())
            return command("HELO " + m_socket->localAddress().toString().toLatin1(), stHelo);
        return fail(QStringLiteral("O servidor SMTP recusou EHLO: ") + reply);
    case stHelo:
        if (code != 250)
            return fail(QStringLiteral("O servidor SMTP recusou HELO: ") + reply);
        return command("MAIL FROM:<" + m_settings.m_remetente.toLatin1() + ">", stMailFrom);
    case stStartTls:
        if (code != 220)
            return fail(QStringLiteral("O servidor SMTP recusou STARTTLS: ") + reply);
        // From here the socket's encrypted signal sends the next EHLO; any reply arriving before
        // then fails at stHandshake.
        m_step = stHandshake;
        armTimer();
        m_socket->startClientEncryption();
        return;
    case stHandshake:
        return fail(QStringLiteral("Resposta inesperada do servidor SMTP: ") + reply);
    case stAuthPlain:
    case stAuthPass:
        // The password is dropped as soon as the server answers the step that carried it, whether
        // it accepted it or not.
        m_password.clear();
        if (code != 235)
            return fail(QStringLiteral("Autenticação recusada pelo servidor SMTP: ") + reply);
        return command("MAIL FROM:<" + m_settings.m_remetente.toLatin1() + ">", stMailFrom);
    case stAuthLogin:
        if (code != 334)
            return fail(QStringLiteral("Autenticação recusada pelo servidor SMTP: ") + reply);
        // LOGIN sends the user, then the password, each in base64 and each after its own 334
        // prompt.
        return command(m_settings.m_usuario.toUtf8().toBase64(), stAuthUser);
    case stAuthUser:
        if (code != 334)
            return fail(QStringLiteral("Autenticação recusada pelo servidor SMTP: ") + reply);
        return command(m_password.toUtf8().toBase64(), stAuthPass);
    case stMailFrom:
        if (code != 250)
            return fail(QStringLiteral("O servidor SMTP recusou o remetente: ") + reply);
        return command("RCPT TO:<" + m_settings.m_destinatario.toLatin1() + ">", stRcptTo);
    case stRcptTo:
        // 251 means the server will forward the mail; it is accepted like 250.
        if (code != 250 && code != 251)
            return fail(QStringLiteral("O servidor SMTP recusou o destinatário: ") + reply);
        return command("DATA", stData);
    case stData:
        if (code != 354)
            return fail(QStringLiteral("O servidor SMTP recusou DATA: ") + reply);
        m_step = stBody;
        armTimer();
        // The payload ends with its own terminator, so the next reply is the verdict on the whole
        // message.
        m_socket->write(m_payload);
        return;
    case stBody:
        if (code != 250)
            return fail(QStringLiteral("O servidor SMTP recusou a mensagem: ") + reply);
        // From here on the delivery stands even if QUIT or the connection goes wrong.
        m_delivered = true;
        return command("QUIT", stQuit);
    case stQuit:
        // Any reply to QUIT ends the sending as a success.
        return finish(true, {});
    }
}

void TSmtpClient::fail(const QString &error) {
    // Once the message is accepted, a rough goodbye does not undo the delivery.
    if (m_delivered)
        finish(true, {});
    else
        finish(false, error);
}

void TSmtpClient::finish(bool ok, const QString &error) {
    // Only the first outcome of a sending is reported; later timer, socket or reply events find
    // m_busy false and do nothing.
    if (!m_busy)
        return;
    m_busy = false;
    m_timer->stop();
    m_password.clear();
    m_payload.clear();
    if (m_socket) {
        QSslSocket *socket = m_socket;
        m_socket = nullptr;
        socket->disconnect(this);
        socket->abort();
        // deleteLater rather than delete, since finish() often runs inside one of this socket's
        // own signal handlers.
        socket->deleteLater();
    }
    // Emitted last, with the client already idle, so a slot may call send() again at once.
    emit finished(ok, error);
}
