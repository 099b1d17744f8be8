#include "connectivity/smtp_message.h"

#include <QRegularExpression>
#include <QUuid>

namespace {

constexpr int kEncodedChunkBytes = 42; // 56 base64 characters: a header line stays within 78
constexpr int kQpLineLength = 76;

bool IsPlainHeaderText(const QString &aText) {
    if (aText.size() > 70 || aText.contains(QStringLiteral("=?"))) return false;
    for (QChar c : aText)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e) return false;
    return true;
}

QString CleanLineEnds(const QString &aText) {
    QString t = aText;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

} // namespace

bool IsValidMailAddress(const QString &aAddress) {
    static const QRegularExpression kAddress(QStringLiteral(
        R"(^[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+(\.[A-Za-z0-9!#$%&'*+/=?^_`{|}~-]+)*)"
        R"(@[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$)"));
    return aAddress.size() <= 254 && kAddress.match(aAddress).hasMatch();
}

QByteArray EncodeHeaderText(const QString &aText) {
    if (IsPlainHeaderText(aText)) return aText.toLatin1();
    QByteArray out;
    QByteArray chunk;
    auto flush = [&] {
        if (chunk.isEmpty()) return;
        if (!out.isEmpty()) out += "\r\n ";
        out += "=?UTF-8?B?" + chunk.toBase64() + "?=";
        chunk.clear();
    };
    // Split only between whole characters, so every encoded word decodes on its own.
    for (qsizetype i = 0; i < aText.size();) {
        const qsizetype len = (aText.at(i).isHighSurrogate() && i + 1 < aText.size()) ? 2 : 1;
        const QByteArray bytes = aText.mid(i, len).toUtf8();
        if (chunk.size() + bytes.size() > kEncodedChunkBytes) flush();
        chunk += bytes;
        i += len;
    }
    flush();
    return out;
}

QByteArray QuotedPrintable(const QString &aText) {
    static const char kHex[] = "0123456789ABCDEF";
    QByteArray out;
    const QStringList lines = CleanLineEnds(aText).split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QByteArray line = lines.at(n).toUtf8();
        QByteArray current;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const auto c = static_cast<unsigned char>(line.at(i));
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
        if (n + 1 < lines.size()) out += "\r\n";
    }
    return out;
}

QString MailMessageProblem(const TMailMessage &aMessage) {
    if (!IsValidMailAddress(aMessage.FRemetente))
        return QStringLiteral("Endereço de remetente inválido: \"%1\".").arg(aMessage.FRemetente);
    if (!IsValidMailAddress(aMessage.FDestinatario))
        return QStringLiteral("Endereço de destinatário inválido: \"%1\".")
            .arg(aMessage.FDestinatario);
    if (aMessage.FAssunto.contains(QLatin1Char('\r')) ||
        aMessage.FAssunto.contains(QLatin1Char('\n')))
        return QStringLiteral("O assunto não pode conter quebras de linha.");
    for (QChar c : aMessage.FAssunto)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("O assunto contém caracteres de controle.");
    return {};
}

QByteArray BuildMailMessage(const TMailMessage &aMessage, const QDateTime &aDate) {
    const QString domain = aMessage.FRemetente.section(QLatin1Char('@'), 1);
    const QByteArray id = QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1();
    QByteArray m;
    m += "Date: " + aDate.toString(Qt::RFC2822Date).toLatin1() + "\r\n";
    m += "From: <" + aMessage.FRemetente.toLatin1() + ">\r\n";
    m += "To: <" + aMessage.FDestinatario.toLatin1() + ">\r\n";
    m += "Subject: " + EncodeHeaderText(aMessage.FAssunto) + "\r\n";
    m += "Message-ID: <" + id + "@" + domain.toLatin1() + ">\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: text/plain; charset=UTF-8\r\n";
    m += "Content-Transfer-Encoding: quoted-printable\r\n";
    m += "X-Mailer: Norva Tools " NORVA_VERSION "\r\n";
    m += "\r\n";
    m += QuotedPrintable(aMessage.FTexto);
    return m;
}

QByteArray DotStuffed(const QByteArray &aMessage) {
    QByteArray out;
    out.reserve(aMessage.size() + 16);
    bool lineStart = true;
    for (char c : aMessage) {
        if (lineStart && c == '.') out += '.';
        out += c;
        lineStart = c == '\n';
    }
    if (!out.endsWith("\r\n")) out += "\r\n";
    out += ".\r\n";
    return out;
}
