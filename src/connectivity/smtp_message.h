#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// Building the text of a mail message (RFC 5322 with MIME) from outside text, so that nothing
// the user types can add header lines or end the transfer early.

// A plain ASCII address "local@domain" with no blanks, line breaks, brackets or quotes.
bool isValidMailAddress(const QString &address);

// A header value as one or more RFC 2047 encoded words (UTF-8, base64) folded onto continuation
// lines; plain ASCII text that needs no encoding is returned as it is.
QByteArray encodeHeaderText(const QString &text);

// UTF-8 text as quoted-printable with CR LF line ends and lines of at most 76 characters.
QByteArray quotedPrintable(const QString &text);

struct TMailMessage {
    QString m_remetente;
    QString m_destinatario;
    QString m_assunto;
    QString m_texto;
};

// The reason message can't be sent as it stands (Portuguese), or an empty text.
QString mailMessageProblem(const TMailMessage &message);

// The message's header and body, lines ended by CR LF. message must have no problem.
QByteArray buildMailMessage(const TMailMessage &message, const QDateTime &date);

// The DATA payload: every line that starts with "." gets another one, and the end marker
// "CR LF . CR LF" is appended.
QByteArray dotStuffed(const QByteArray &message);
