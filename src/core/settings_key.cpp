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

char asciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char(c + 32) : char(c); }

// Scalar texts are ASCII; anything else does not convert.
template <typename F> bool withAscii(QStringView aText, F aParse) {
    const QStringView t = TrimText(aText);
    char buffer[128];
    if (t.size() >= qsizetype(sizeof buffer))
        return false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i].unicode() >= 128)
            return false;
        buffer[i] = char(t[i].unicode());
    }
    return aParse(std::string_view(buffer, size_t(t.size())));
}

qint64 parseInt(QStringView aText) {
    qint64 v = 0;
    if (!withAscii(aText, [&v](std::string_view s) { return settings_scan::parseInt(s, v); }))
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(aText));
    return v;
}

bool parseBool(QStringView aText) {
    bool v = false;
    if (!withAscii(aText, [&v](std::string_view s) { return settings_scan::parseBool(s, v); }))
        throw EConvertError(QStringLiteral("'%1' não é um valor booleano válido").arg(aText));
    return v;
}

} // namespace

bool SameName(QStringView a, QStringView b) {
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

size_t qHash(const TNameIndex::Folded &aKey, size_t aSeed) noexcept {
    size_t h = aSeed ^ 0x9E3779B97F4A7C15ull;
    for (QChar c : aKey.name) {
        const char16_t u = c.unicode();
        h = (h ^ (u < 128 ? char16_t(asciiLower(u)) : u)) * 0x100000001B3ull;
    }
    return h;
}

void TNameIndex::added(const QString &aName, int aPos) {
    if (FBuilt)
        FHash.insert(Folded{aName}, aPos);
}

void TNameIndex::clear() {
    FHash.clear();
    FBuilt = false;
}

QString TypeWord(TKeyType aType) {
    switch (aType) {
    case ktInt: return QStringLiteral("Integer");
    case ktString: return QStringLiteral("String");
    case ktBool: return QStringLiteral("Boolean");
    case ktFloat: return QStringLiteral("Float");
    case ktMult: return QStringLiteral("Mult");
    case ktUnknow: break;
    }
    return QStringLiteral("Desconhecido");
}

TKeyType TypeOfWord(QStringView aWord) {
    static const struct {
        QStringView word;
        TKeyType type;
    } kWords[] = {{u"INTEGER", ktInt},
                  {u"STRING", ktString},
                  {u"BOOLEAN", ktBool},
                  {u"FLOAT", ktFloat},
                  {u"MULT", ktMult}};
    for (const auto &w : kWords)
        if (SameName(aWord, w.word))
            return w.type;
    return ktUnknow;
}

QString FloatText(double aValue) {
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(aValue, 'g', 15);
}

double ParseFloatText(QStringView aText) {
    double v = 0;
    if (!withAscii(aText, [&v](std::string_view s) { return settings_scan::parseFloat(s, v); }))
        throw EConvertError(QStringLiteral("'%1' não é um valor real válido").arg(aText));
    return v;
}

bool settings_scan::parseInt(std::string_view aText, qint64 &aValue) {
    if (!aText.empty() && aText.front() == '+')
        aText.remove_prefix(1);
    if (aText.empty())
        return false;
    const auto [end, ec] = std::from_chars(aText.data(), aText.data() + aText.size(), aValue);
    return ec == std::errc() && end == aText.data() + aText.size();
}

bool settings_scan::parseBool(std::string_view aText, bool &aValue) {
    if (sameWord(aText, "True")) {
        aValue = true;
        return true;
    }
    if (sameWord(aText, "False")) {
        aValue = false;
        return true;
    }
    qint64 number = 0;
    if (!parseInt(aText, number))
        return false;
    aValue = number != 0;
    return true;
}

bool settings_scan::parseFloat(std::string_view aText, double &aValue) {
    char buffer[128];
    if (aText.empty() || aText.size() >= sizeof buffer)
        return false;
    size_t n = 0;
    for (char c : aText)
        buffer[n++] = c == ',' ? '.' : c;
    const char *begin = buffer;
    if (*begin == '+')
        ++begin;
    const auto [end, ec] = std::from_chars(begin, buffer + n, aValue);
    return ec == std::errc() && end == buffer + n;
}

TKeyValue ConvertValueText(QStringView aText, TKeyType aType) {
    switch (aType) {
    case ktInt: return TKeyValue(parseInt(aText));
    case ktBool: return TKeyValue(parseBool(aText));
    case ktFloat: return TKeyValue(ParseFloatText(aText));
    default: return TKeyValue(TrimText(aText));
    }
}

QString TKeyValue::toText() const {
    if (const auto *i = std::get_if<qint64>(&FData))
        return QString::number(*i);
    if (const auto *b = std::get_if<bool>(&FData))
        return *b ? QStringLiteral("True") : QStringLiteral("False");
    if (const auto *d = std::get_if<double>(&FData))
        return FloatText(*d);
    return std::get<QString>(FData);
}

qint64 TKeyValue::toInt() const {
    if (const auto *i = std::get_if<qint64>(&FData))
        return *i;
    if (const auto *b = std::get_if<bool>(&FData))
        return *b ? 1 : 0;
    if (const auto *d = std::get_if<double>(&FData)) {
        if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18)
            throw EConvertError(QStringLiteral("'%1' excede o limite do tipo inteiro").arg(*d));
        return std::llround(*d);
    }
    return parseInt(std::get<QString>(FData));
}

bool TKeyValue::fits(TKeyType aType) const {
    switch (aType) {
    case ktString: return true;
    case ktMult:
    case ktUnknow: return false;
    default: break;
    }
    try {
        if (aType == ktInt)
            toInt();
        else if (aType == ktBool)
            toBool();
        else
            toFloat();
        return true;
    } catch (const EConvertError &) {
        return false;
    }
}

bool TKeyValue::toBool() const {
    if (const auto *b = std::get_if<bool>(&FData))
        return *b;
    if (const auto *i = std::get_if<qint64>(&FData))
        return *i != 0;
    if (const auto *d = std::get_if<double>(&FData))
        return *d != 0;
    return parseBool(std::get<QString>(FData));
}

double TKeyValue::toFloat() const {
    if (const auto *d = std::get_if<double>(&FData))
        return *d;
    if (const auto *i = std::get_if<qint64>(&FData))
        return double(*i);
    if (const auto *b = std::get_if<bool>(&FData))
        return *b ? 1.0 : 0.0;
    return ParseFloatText(std::get<QString>(FData));
}

QList<TManagerKey> KeyListOf(const std::vector<TIniKey *> &aKeys) {
    QList<TManagerKey> list;
    list.reserve(qsizetype(aKeys.size()));
    for (TIniKey *key : aKeys) {
        const QString value = key->p_Type() == ktMult
                                  ? key->p_ValueMult().join(QLatin1String("\r\n"))
                                  : key->p_Value().toText();
        list.append(TManagerKey{key->p_Nome(), value, key->p_Type(), key});
    }
    return list;
}

TIniKey *TKeyArena::next() {
    if (FUsed == FSlabSize) {
        // Slabs grow so that small documents stay small and large ones allocate rarely.
        FSlabSize = std::min<size_t>(FSlabSize ? FSlabSize * 2 : 8, 1024);
        FSlabs.push_back(std::make_unique<TIniKey[]>(FSlabSize));
        FUsed = 0;
    }
    return &FSlabs.back()[FUsed++];
}

TIniKey *TKeyArena::make(const QString &aNome, const TKeyValue &aValue, TKeyType aType) {
    return &(*next() = TIniKey(aNome, aValue, aType));
}

TIniKey *TKeyArena::make(const QString &aNome, const QStringList &aItems, TKeyType aType) {
    return &(*next() = TIniKey(aNome, aItems, aType));
}

TIniKey::TIniKey(const QString &aNome, const TKeyValue &aValue, TKeyType aType)
    : FNome(aNome), FValue(aValue), FType(aType) {}

TIniKey::TIniKey(const QString &aNome, const QStringList &aItems, TKeyType aType)
    : FNome(aNome), FValueMult(aItems), FType(aType) {}

QString TIniKey::AsString() const { return TrimmedText(FValue.toText()); }

qint64 TIniKey::AsInt() const {
    try {
        switch (FType) {
        case ktInt: return FValue.toInt();
        case ktString: return parseInt(FValue.toText());
        case ktBool: return AsString() == QLatin1String("True") ? 1 : 0;
        default: return -1;
        }
    } catch (const EConvertError &e) {
        if (FType == ktString)
            return -1; // text that is not a number reads as -1 without a report
        SetTrace(kUnitKeys, QStringLiteral("AsInt ") + FNome,
                 QStringLiteral("Erro ao retornar como inteiro"));
        ReportError(e.message());
        return -1;
    }
}

bool TIniKey::AsBool() const {
    const QString text = AsString();
    switch (FType) {
    case ktInt: return text == QLatin1String("1");
    case ktString: return text.toUpper() == QLatin1String("TRUE");
    case ktBool: return text.toUpper() == QLatin1String("TRUE") || text == QLatin1String("1");
    default: return false;
    }
}

double TIniKey::AsFloat() const {
    try {
        switch (FType) {
        case ktString: return ParseFloatText(FValue.toText());
        case ktFloat: return FValue.toFloat();
        default: return 0;
        }
    } catch (const EConvertError &e) {
        if (FType == ktString)
            return 0;
        SetTrace(kUnitKeys, QStringLiteral("AsFloat ") + FNome,
                 QStringLiteral("Erro ao retornar como real"));
        ReportError(e.message());
        return 0;
    }
}

TKeyValue TIniKey::GetValue() const {
    if (FType == ktMult || FType == ktUnknow)
        return TKeyValue(QStringLiteral("Vazio"));
    return FValue;
}
