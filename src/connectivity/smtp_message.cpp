/*
 * Turns user text into a mail message that can't inject header lines or end the SMTP data early.
 * Addresses must match a strict pattern, and the subject must hold no control characters; it goes
 * out as plain ASCII or as RFC 2047 encoded words, and the body goes out as quoted-printable.
 * buildMailMessage() relies on mailMessageProblem() having found nothing, and dotStuffed()
 * prepares its result for DATA.
 */
#include "connectivity/smtp_message.h"

#include <QRegularExpression>
#include <QUuid>

namespace {

// 42 bytes encode to exactly 56 base64 characters; with "=?UTF-8?B?" and "?=" the word is 68, so
// "Subject: " plus one word is 77.
constexpr int kEncodedChunkBytes = 42; // 56 base64 characters: a header line stays within 78
constexpr int kQpLineLength = 76;

bool isPlainHeaderText(const QString &text) {
    // Text longer than 70, or holding "=?" that a reader could take for an encoded word, is
    // encoded even when it is ASCII.
    if (text.size() > 70 || text.contains(QStringLiteral("=?")))
        return false;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

QString cleanLineEnds(const QString &text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // A lone CR becomes LF too, so "a\rb" and "a\r\nb" both give two lines.
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

bool isValidMailAddress(const QString &address) {
    static const QRegularExpression kAddress(QStringLiteral(
        R"(^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*)"
        R"(@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$)"));
    // 254 characters is the longest address allowed in an SMTP path.
    return address.size() <= 254 && kAddress.match(address).hasMatch();
}

QByteArray encodeHeaderText(const QString &text) {
    if (isPlainHeaderText(text))
        return text.toLatin1();
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty())
            return;
        if (!out.isEmpty())
            out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    // Split only between whole characters, so every encoded word decodes on its own.
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair moves as one unit, so a chunk never ends inside a character; a high
        // surrogate with nothing after it is taken alone.
        const qsizetype len = (text.at(i).isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QByteArray bytes = text.mid(i, len).toUtf8();
        // For example, with 40 bytes in the chunk, a 3-byte character would make 43 > 42, so the
        // chunk is flushed first.
        if (chunk.size() + bytes.size() > kEncodedChunkBytes)
            flush();
        chunk += bytes;
        i += len;
    }
    flush();
    return out;
}

QByteArray quotedPrintable(const QString &text) {
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    const QStringList lines = cleanLineEnds(text).split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray line = lines.at(n).toUtf8();
        QByteArray current;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line.at(i));
            // A space or tab at the end of a line is encoded (=20, =09), since trailing blanks may
            // be stripped in transit.
            const bool last = i + 1 == line.size();
            QByteArray piece;
            if ((c >= 33 && c <= 126 && c != '=') || ((c == ' ' || c == '\t') && !last))
                piece = QByteArray(1, static_cast<char>(c));
            else
                piece = QByteArray("=") + kHex[c >> 4] + kHex[c & 15];
            // Room for the soft break "=" at the end of a full line.
            if (current.size() + piece.size() > kQpLineLength - 1) {
                out += current + "=\r\n";
                current.clear();
            }
            current += piece;
        }
        out += current;
        // No CR LF after the last line; dotStuffed() adds one if missing.
        if (n + 1 < lines.size())
            out += "\r\n";
    }
    return out;
}

QString mailMessageProblem(const TMailMessage &message) {
    if (!isValidMailAddress(message.m_remetente))
        return QStringLiteral("Endereço de remetente inválido: \"%1\".").arg(message.m_remetente);
    if (!isValidMailAddress(message.m_destinatario))
        return QStringLiteral("Endereço de destinatário inválido: \"%1\".")
            .arg(message.m_destinatario);
    if (message.m_assunto.contains(QLatin1Char('\r')) ||
        message.m_assunto.contains(QLatin1Char('\n')))
        return QStringLiteral("O assunto não pode conter quebras de linha.");
    for (QChar c : message.m_assunto)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("O assunto contém caracteres de controle.");
    return {};
}

QByteArray buildMailMessage(const TMailMessage &message, const QDateTime &date) {
    // The sender's domain, which the address check requires, names the Message-ID's host part.
    const QString domain = message.m_remetente.section(QLatin1Char('@'), 1);
    const QByteArray id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
    QByteArray m;
    m += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    // toLatin1() is exact here, since a valid address is ASCII only.
    m += "From: <" + message.m_remetente.toLatin1() + ">\r\n";
    m += "To: <" + message.m_destinatario.toLatin1() + ">\r\n";
    m += "Subject: " + encodeHeaderText(message.m_assunto) + "\r\n";
    m += "Message-ID: <" + id + "@" + domain.toLatin1() + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: quoted-printable\r\n";
    m += "X-Mailer: Norva Tools " NORVA_VERSION "\r\n";
    m += "\r\n";
    m += quotedPrintable(message.m_texto);
    return m;
}

QByteArray dotStuffed(const QByteArray &message) {
    QByteArray out;
    out.reserve(message.size() + 16);
    bool lineStart = true;
    for (char c : message) {
        if (lineStart && c == '.')
            out += '.';
        out += c;
        lineStart = c == '\n';
    }
    if (!out.endsWith("\r\n"))
        out += "\r\n";
    out += ".\r\n";
    return out;
}
