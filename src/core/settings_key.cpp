/*
 * Converts key values between text and the integer, boolean, real and string forms a TKeyValue
 * holds, and gives TIniKey its typed readers. Text goes through withAscii, which trims it and
 * copies it into a 128-byte ASCII buffer, then to the settings_scan parsers built on
 * std::from_chars. A failure throws EConvertError. TKeyValue's to* methods convert across the held
 * types and throw on bad text. TIniKey's as* methods catch those errors and return fixed defaults,
 * and they report only when the key's declared type is not string.
 */
#include "core/settings_document.h"

#include "core/exception.h"
#include "core/trace_context.h"

#include "core/settings_scan.h"

#include <QLocale>

#include <charconv>

#include <cmath>
#include <limits>

namespace {

const QString kUnitKeys = QStringLiteral("uKeys");

// Folds only A to Z. sameName calls it only after ruling out code units of 128 and above, so the
// narrowing to char loses nothing there.
char asciiLower(char16_t c) {
    return (c >= u'A' && c <= u'Z') ? char(c + 32) : char(c);
}

// Scalar texts are ASCII; anything else does not convert.
template <typename F> bool withAscii(QStringView text, F parse) {
    const QStringView t = trimText(text);
    char buffer[128];
    // A trimmed text of 128 characters or more fails, so the copy stays inside the buffer.
    if (t.size() >= qsizetype(sizeof buffer))
        return false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].unicode() >= 128)
            return false;
        buffer[i] = char(t[i].unicode());
    }
    return parse(std::string_view(buffer, size_t(t.size())));
}

qint64 parseInt(QStringView text) {
    qint64 v = 0;
    if (!withAscii(text, [&v](std::string_view s) { return settings_scan::parseInt(s, v); }))
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(text));
    return v;
}

bool parseBool(QStringView text) {
    bool v = false;
    if (!withAscii(text, [&v](std::string_view s) { return settings_scan::parseBool(s, v); }))
        throw EConvertError(QStringLiteral("'%1' não é um valor booleano válido").arg(text));
    return v;
}

} // namespace

// Equal when the lengths match and each pair of UTF-16 units is identical or equal after ASCII
// folding: "Nome" matches "NOME", but "É" never matches "é".
bool sameName(QStringView a, QStringView b) {
    if (a.size() != b.size())
        return false;
    const char16_t *pa = a.utf16();
    const char16_t *pb = b.utf16();
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (pa[i] == pb[i])
            continue;
        if (pa[i] >= 128 || pb[i] >= 128 || asciiLower(pa[i]) != asciiLower(pb[i]))
            return false;
    }
    return true;
}

// Until the index has been built, added records nothing.
void TNameIndex::added(quint32 fold, int pos) {
    if (m_built)
        m_hash.insert(fold, pos);
}

void TNameIndex::clear() {
    m_hash.clear();
    m_built = false;
}

// ktUnknow, and any value outside the listed types, gives "Desconhecido".
QString typeWord(TKeyType type) {
    switch (type) {
    case ktInt:
        return QStringLiteral("Integer");
    case ktString:
        return QStringLiteral("String");
    case ktBool:
        return QStringLiteral("Boolean");
    case ktFloat:
        return QStringLiteral("Float");
    case ktMult:
        return QStringLiteral("Mult");
    case ktUnknow:
        break;
    }
    return QStringLiteral("Desconhecido");
}

// Matches through sameName, so "integer" gives ktInt; any other word gives ktUnknow.
TKeyType typeOfWord(QStringView wordArg) {
    static const struct {
        QStringView word;
        TKeyType type;
    } kWords[] = {{u"INTEGER", ktInt},
                  {u"STRING", ktString},
                  {u"BOOLEAN", ktBool},
                  {u"FLOAT", ktFloat},
                  {u"MULT", ktMult}};
    for (const auto &w : kWords)
        if (sameName(wordArg, w.word))
            return w.type;
    return ktUnknow;
}

// Uses the default locale, no group separators and 15 significant digits. 1234.5 therefore becomes
// "1234.5" or "1234,5", depending on the locale's decimal point; parseFloat reads both back,
// because it turns ',' into '.'.
QString floatText(double value) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'g', 15);
}

double parseFloatText(QStringView text) {
    double v = 0;
    if (!withAscii(text, [&v](std::string_view s) { return settings_scan::parseFloat(s, v); }))
        throw EConvertError(QStringLiteral("'%1' não é um valor real válido").arg(text));
    return v;
}

// Accepts one leading '+', which from_chars does not. The whole text must be consumed and must fit
// qint64, so "12a", "", "+" and out-of-range numbers all fail.
bool settings_scan::parseInt(std::string_view text, qint64 &value) {
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}

bool settings_scan::parseBool(std::string_view text, bool &value) {
    if (sameWord(text, "True")) {
        value = true;
        return true;
    }
    if (sameWord(text, "False")) {
        value = false;
        return true;
    }
    // Besides the two words, any integer text is accepted: "0" is false and any other value, such
    // as "-3", is true.
    qint64 number = 0;
    if (!parseInt(text, number))
        return false;
    value = number != 0;
    return true;
}

// The copy swaps each ',' for '.', so "1,5" reads 1.5. The '+' is skipped in the copy, after the
// size check.
bool settings_scan::parseFloat(std::string_view text, double &value) {
    char buffer[128];
    if (text.empty() || text.size() >= sizeof buffer)
        return false;
    size_t n = 0;
    for (char c : text)
        buffer[n++] = c == ',' ? '.' : c;
    const char *begin = buffer;
    if (*begin == '+')
        ++begin;
    const auto [end, ec] = std::from_chars(begin, buffer + n, value);
    return ec == std::errc() && end == buffer + n;
}

// String, list and unknown types keep the trimmed text; the numeric types throw EConvertError on
// bad text.
TKeyValue convertValueText(QStringView text, TKeyType type) {
    switch (type) {
    case ktInt:
        return TKeyValue(parseInt(text));
    case ktBool:
        return TKeyValue(parseBool(text));
    case ktFloat:
        return TKeyValue(parseFloatText(text));
    default:
        return TKeyValue(trimText(text));
    }
}

// Booleans become "True" or "False" and reals go through floatText, which are the forms parseBool
// and parseFloat read back.
QString TKeyValue::toText() const {
    if (const auto *i = std::get_if<qint64>(&m_data))
        return QString::number(*i);
    if (const auto *b = std::get_if<bool>(&m_data))
        return *b ? QStringLiteral("True") : QStringLiteral("False");
    if (const auto *d = std::get_if<double>(&m_data))
        return floatText(*d);
    return std::get<QString>(m_data);
}

qint64 TKeyValue::toInt() const {
    if (const auto *i = std::get_if<qint64>(&m_data))
        return *i;
    if (const auto *b = std::get_if<bool>(&m_data))
        return *b ? 1 : 0;
    // Rounds to the nearest integer. Magnitudes of 9.2e18 and up, just under the qint64 limit of
    // about 9.22e18, and non-finite values throw instead of overflowing.
    if (const auto *d = std::get_if<double>(&m_data)) {
        if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18)
            throw EConvertError(QStringLiteral("'%1' excede o limite do tipo inteiro").arg(*d));
        return std::llround(*d);
    }
    return parseInt(std::get<QString>(m_data));
}

// Tests by trying the conversion and catching EConvertError: a string "abc" fits ktString but not
// ktInt. ktMult and ktUnknow never fit.
bool TKeyValue::fits(TKeyType type) const {
    switch (type) {
    case ktString:
        return true;
    case ktMult:
    case ktUnknow:
        return false;
    default:
        break;
    }
    try {
        if (type == ktInt)
            toInt();
        else if (type == ktBool)
            toBool();
        else
            toFloat();
        return true;
    } catch (const EConvertError &) {
        return false;
    }
}

bool TKeyValue::toBool() const {
    if (const auto *b = std::get_if<bool>(&m_data))
        return *b;
    if (const auto *i = std::get_if<qint64>(&m_data))
        return *i != 0;
    if (const auto *d = std::get_if<double>(&m_data))
        return *d != 0;
    return parseBool(std::get<QString>(m_data));
}

double TKeyValue::toFloat() const {
    if (const auto *d = std::get_if<double>(&m_data))
        return *d;
    if (const auto *i = std::get_if<qint64>(&m_data))
        return double(*i);
    if (const auto *b = std::get_if<bool>(&m_data))
        return *b ? 1.0 : 0.0;
    return parseFloatText(std::get<QString>(m_data));
}

// List items are joined with CR LF into one text, and other values use toText; each entry keeps a
// pointer to its key.
QList<TManagerKey> keyListOf(const std::vector<TIniKey *> &keys) {
    QList<TManagerKey> list;
    list.reserve(qsizetype(keys.size()));
    for (TIniKey *key : keys) {
        const QString value = key->type() == ktMult ? key->valueMult().join(QLatin1String("\r\n"))
                                                    : key->value().toText();
        list.append(TManagerKey{key->nome(), value, key->type(), key});
    }
    return list;
}

QString TIniKey::asString() const {
    return trimmedText(value().toText());
}

// Only int, string and bool keys give a value. A bool key gives 1 only when its trimmed text is
// exactly "True", and any other type gives -1.
qint64 TIniKey::asInt() const {
    try {
        switch (m_type) {
        case ktInt:
            return value().toInt();
        case ktString:
            return parseInt(value().toText());
        case ktBool:
            return asString() == QLatin1String("True") ? 1 : 0;
        default:
            return -1;
        }
    } catch (const EConvertError &e) {
        if (m_type == ktString)
            return -1; // text that is not a number reads as -1 without a report
        // A failure on an int key is traced and reported. -1 comes back either way, so a stored -1
        // cannot be told from a failure.
        setTrace(kUnitKeys, QStringLiteral("AsInt ") + nome(),
                 QStringLiteral("Erro ao retornar como inteiro"));
        reportError(e.message());
        return -1;
    }
}

// Compares text instead of converting. An int key is true only for exactly "1", so "2" is false; a
// string key only for "true" in any case; a bool key for either of these.
bool TIniKey::asBool() const {
    const QString text = asString();
    switch (m_type) {
    case ktInt:
        return text == QLatin1String("1");
    case ktString:
        return text.toUpper() == QLatin1String("TRUE");
    case ktBool:
        return text.toUpper() == QLatin1String("TRUE") || text == QLatin1String("1");
    default:
        return false;
    }
}

// Only string and float keys convert. A string that fails reads 0 silently, while a float key's
// failure is traced and reported.
double TIniKey::asFloat() const {
    try {
        switch (m_type) {
        case ktString:
            return parseFloatText(value().toText());
        case ktFloat:
            return value().toFloat();
        default:
            return 0;
        }
    } catch (const EConvertError &e) {
        if (m_type == ktString)
            return 0;
        setTrace(kUnitKeys, QStringLiteral("AsFloat ") + nome(),
                 QStringLiteral("Erro ao retornar como real"));
        reportError(e.message());
        return 0;
    }
}

// List and unknown keys give the placeholder text "Vazio" instead of their content.
TKeyValue TIniKey::getValue() const {
    if (m_type == ktMult || m_type == ktUnknow)
        return TKeyValue(QStringLiteral("Vazio"));
    return value();
}
