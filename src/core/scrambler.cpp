/*
 * Scrambles text into hex pairs and restores it, chaining each output byte on the one before it
 * and cycling through the key. scramble checks the passphrase and the mode, then hands over to
 * encode or decode; refuse is the one exit for bad input, setting the trace and logging before it
 * returns the empty text.
 */
#include "core/scrambler.h"

#include "core/trace_context.h"

#include <QRandomGenerator>

namespace {

// The upper bound is always 255; low is 0 for a passphrase and 1 for text to scramble.
bool allCodesInRange(const QString &text, ushort low) {
    for (const QChar c : text)
        if (c.unicode() < low || c.unicode() > 255)
            return false;
    return true;
}

int hexDigit(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

void appendHex(QString &out, int value) {
    static const char kDigits[] = "0123456789ABCDEF";
    out += QLatin1Char(kDigits[(value >> 4) & 15]);
    out += QLatin1Char(kDigits[value & 15]);
}

QString refuse(const QString &step, const QString &message) {
    setTrace(QStringLiteral("Util"), QStringLiteral("Scramble"), step);
    reportError(message);
    return QString();
}

QString encode(const QString &text, const QString &key) {
    // Seeded once per run by the system; never reseeded from the clock.
    int a = int(QRandomGenerator::global()->bounded(256));
    QString out;
    out.reserve((text.size() + 1) * 2);
    appendHex(out, a);
    qsizetype k = 0;
    for (const QChar c : text) {
        // Example: a is 16, the character is 'A' (65) and the key code is 3: (16 + 65) % 255 = 81,
        // 81 ^ 3 = 82, written "52".
        a = ((a + c.unicode()) % 255) ^ key.at(k).unicode();
        k = (k + 1) % key.size();
        appendHex(out, a);
    }
    return out;
}

QString decode(const QString &text, const QString &key) {
    // Needs the random first pair and whole pairs; two characters alone restore to the empty text.
    if (text.size() < 2 || text.size() % 2 != 0)
        return refuse(QStringLiteral("Restaurando"),
                      QStringLiteral("Texto embaralhado com tamanho inválido"));
    QString out;
    out.reserve(text.size() / 2 - 1);
    int a = -1;
    qsizetype k = 0;
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int hi = hexDigit(text.at(i));
        const int lo = hexDigit(text.at(i + 1));
        if (hi < 0 || lo < 0)
            return refuse(QStringLiteral("Restaurando"),
                          QStringLiteral("Texto embaralhado com dígito inválido"));
        const int b = hi * 16 + lo;
        if (a >= 0) {
            // Undoes the XOR; with the example's 82 and key code 3 this gives 81, and 81 - 16 =
            // 65.
            const int c = b ^ key.at(k).unicode();
            k = (k + 1) % key.size();
            // The scramble step works mod 255, so a first value of 255 counts as 0; without this
            // a code 255 after a 255 would come back as 0.
            const int prev = a % 255;
            const int code = prev < c ? c - prev : c - prev + 255;
            out += QChar(ushort(code));
        }
        // Chains on the scrambled byte, as encode does, not on the restored code.
        a = b;
    }
    return out;
}

} // namespace

QString appPassphrase() {
    return QString::fromLatin1(kScrambleAppPassphrase);
}

QString scramble(const QString &mode, const QString &text, const QString &passphrase) {
    if (text.isEmpty())
        return QString();
    // The prefix has 16 characters, so key is never empty and the modulo by key.size() cannot
    // divide by zero.
    const QString key = QString::fromLatin1(kScrambleKeyPrefix) + passphrase;
    if (!allCodesInRange(passphrase, 0))
        return refuse(QStringLiteral("Lendo a chave"),
                      QStringLiteral("A chave tem caracteres fora dos códigos 0 a 255"));
    if (mode.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0) {
        // Code 0 would scramble like 255, because the step is mod 255, and would come back as 255.
        if (!allCodesInRange(text, 1))
            return refuse(QStringLiteral("Embaralhando"),
                          QStringLiteral("O texto tem caracteres fora dos códigos 1 a 255"));
        return encode(text, key);
    }
    if (mode.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
        return decode(text, key);
    // An unknown mode returns the empty text without a log line.
    return QString();
}
