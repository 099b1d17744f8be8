#include "core/scrambler.h"

#include "core/trace_context.h"

#include <QRandomGenerator>

namespace {

bool AllCodesInRange(const QString &aText, ushort aLow) {
    for (const QChar c : aText)
        if (c.unicode() < aLow || c.unicode() > 255)
            return false;
    return true;
}

int HexDigit(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

void AppendHex(QString &aOut, int aValue) {
    static const char kDigits[] = "0123456789ABCDEF";
    aOut += QLatin1Char(kDigits[(aValue >> 4) & 15]);
    aOut += QLatin1Char(kDigits[aValue & 15]);
}

QString Refuse(const QString &aStep, const QString &aMessage) {
    SetTrace(QStringLiteral("Util"), QStringLiteral("Scramble"), aStep);
    ReportError(aMessage);
    return QString();
}

QString Encode(const QString &aText, const QString &aKey) {
    // Seeded once per run by the system; never reseeded from the clock.
    int a = int(QRandomGenerator::global()->bounded(256));
    QString out;
    out.reserve((aText.size() + 1) * 2);
    AppendHex(out, a);
    qsizetype k = 0;
    for (const QChar c : aText) {
        a = ((a + c.unicode()) % 255) ^ aKey.at(k).unicode();
        k = (k + 1) % aKey.size();
        AppendHex(out, a);
    }
    return out;
}

QString Decode(const QString &aText, const QString &aKey) {
    if (aText.size() < 2 || aText.size() % 2 != 0)
        return Refuse(QStringLiteral("Restaurando"),
                      QStringLiteral("Texto embaralhado com tamanho inválido"));
    QString out;
    out.reserve(aText.size() / 2 - 1);
    int a = -1;
    qsizetype k = 0;
    for (qsizetype i = 0; i < aText.size(); i += 2) {
        const int hi = HexDigit(aText.at(i));
        const int lo = HexDigit(aText.at(i + 1));
        if (hi < 0 || lo < 0)
            return Refuse(QStringLiteral("Restaurando"),
                          QStringLiteral("Texto embaralhado com dígito inválido"));
        const int b = hi * 16 + lo;
        if (a >= 0) {
            const int c = b ^ aKey.at(k).unicode();
            k = (k + 1) % aKey.size();
            // The scramble step works mod 255, so a first value of 255 counts as 0; without this
            // a code 255 after a 255 would come back as 0.
            const int prev = a % 255;
            const int code = prev < c ? c - prev : c - prev + 255;
            out += QChar(ushort(code));
        }
        a = b;
    }
    return out;
}

} // namespace

QString AppPassphrase() {
    return QString::fromLatin1(kScrambleAppPassphrase);
}

QString Scramble(const QString &aMode, const QString &aText, const QString &aPassphrase) {
    if (aText.isEmpty())
        return QString();
    const QString key = QString::fromLatin1(kScrambleKeyPrefix) + aPassphrase;
    if (!AllCodesInRange(aPassphrase, 0))
        return Refuse(QStringLiteral("Lendo a chave"),
                      QStringLiteral("A chave tem caracteres fora dos códigos 0 a 255"));
    if (aMode.compare(QLatin1String("C"), Qt::CaseInsensitive) == 0) {
        if (!AllCodesInRange(aText, 1))
            return Refuse(QStringLiteral("Embaralhando"),
                          QStringLiteral("O texto tem caracteres fora dos códigos 1 a 255"));
        return Encode(aText, key);
    }
    if (aMode.compare(QLatin1String("D"), Qt::CaseInsensitive) == 0)
        return Decode(aText, key);
    return QString();
}
