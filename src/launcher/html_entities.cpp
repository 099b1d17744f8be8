/*
 * Decodes HTML character references in text: named ones are looked up in a sorted table of HTML 4
 * names, and decimal or hex numeric ones are parsed directly. appendDecoded does the work in place
 * at the end of its output string, entityCode resolves one name, and decodeEntities wraps
 * appendDecoded for a fresh string after holdsEntity's test. Code points that UTF-16 cannot hold
 * become U+FFFD, and anything not recognized as a reference is copied unchanged.
 */
#include "launcher/html_entities.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// A reference name, matched case-sensitively, and the code point it stands for.
struct TEntity {
    const char *name;
    char32_t code;
};

// The 252 names of HTML 4, sorted for a binary search.
constexpr TEntity kEntities[] = {
    {"AElig", 198},   {"Aacute", 193},  {"Acirc", 194},   {"Agrave", 192},  {"Alpha", 913},
    {"Aring", 197},   {"Atilde", 195},  {"Auml", 196},    {"Beta", 914},    {"Ccedil", 199},
    {"Chi", 935},     {"Dagger", 8225}, {"Delta", 916},   {"ETH", 208},     {"Eacute", 201},
    {"Ecirc", 202},   {"Egrave", 200},  {"Epsilon", 917}, {"Eta", 919},     {"Euml", 203},
    {"Gamma", 915},   {"Iacute", 205},  {"Icirc", 206},   {"Igrave", 204},  {"Iota", 921},
    {"Iuml", 207},    {"Kappa", 922},   {"Lambda", 923},  {"Mu", 924},      {"Ntilde", 209},
    {"Nu", 925},      {"OElig", 338},   {"Oacute", 211},  {"Ocirc", 212},   {"Ograve", 210},
    {"Omega", 937},   {"Omicron", 927}, {"Oslash", 216},  {"Otilde", 213},  {"Ouml", 214},
    {"Phi", 934},     {"Pi", 928},      {"Prime", 8243},  {"Psi", 936},     {"Rho", 929},
    {"Scaron", 352},  {"Sigma", 931},   {"THORN", 222},   {"Tau", 932},     {"Theta", 920},
    {"Uacute", 218},  {"Ucirc", 219},   {"Ugrave", 217},  {"Upsilon", 933}, {"Uuml", 220},
    {"Xi", 926},      {"Yacute", 221},  {"Yuml", 376},    {"Zeta", 918},    {"aacute", 225},
    {"acirc", 226},   {"acute", 180},   {"aelig", 230},   {"agrave", 224},  {"alefsym", 8501},
    {"alpha", 945},   {"amp", 38},      {"and", 8743},    {"ang", 8736},    {"aring", 229},
    {"asymp", 8776},  {"atilde", 227},  {"auml", 228},    {"bdquo", 8222},  {"beta", 946},
    {"brvbar", 166},  {"bull", 8226},   {"cap", 8745},    {"ccedil", 231},  {"cedil", 184},
    {"cent", 162},    {"chi", 967},     {"circ", 710},    {"clubs", 9827},  {"cong", 8773},
    {"copy", 169},    {"crarr", 8629},  {"cup", 8746},    {"curren", 164},  {"dArr", 8659},
    {"dagger", 8224}, {"darr", 8595},   {"deg", 176},     {"delta", 948},   {"diams", 9830},
    {"divide", 247},  {"eacute", 233},  {"ecirc", 234},   {"egrave", 232},  {"empty", 8709},
    {"emsp", 8195},   {"ensp", 8194},   {"epsilon", 949}, {"equiv", 8801},  {"eta", 951},
    {"eth", 240},     {"euml", 235},    {"euro", 8364},   {"exist", 8707},  {"fnof", 402},
    {"forall", 8704}, {"frac12", 189},  {"frac14", 188},  {"frac34", 190},  {"frasl", 8260},
    {"gamma", 947},   {"ge", 8805},     {"gt", 62},       {"hArr", 8660},   {"harr", 8596},
    {"hearts", 9829}, {"hellip", 8230}, {"iacute", 237},  {"icirc", 238},   {"iexcl", 161},
    {"igrave", 236},  {"image", 8465},  {"infin", 8734},  {"int", 8747},    {"iota", 953},
    {"iquest", 191},  {"isin", 8712},   {"iuml", 239},    {"kappa", 954},   {"lArr", 8656},
    {"lambda", 955},  {"lang", 9001},   {"laquo", 171},   {"larr", 8592},   {"lceil", 8968},
    {"ldquo", 8220},  {"le", 8804},     {"lfloor", 8970}, {"lowast", 8727}, {"loz", 9674},
    {"lrm", 8206},    {"lsaquo", 8249}, {"lsquo", 8216},  {"lt", 60},       {"macr", 175},
    {"mdash", 8212},  {"micro", 181},   {"middot", 183},  {"minus", 8722},  {"mu", 956},
    {"nabla", 8711},  {"nbsp", 160},    {"ndash", 8211},  {"ne", 8800},     {"ni", 8715},
    {"not", 172},     {"notin", 8713},  {"nsub", 8836},   {"ntilde", 241},  {"nu", 957},
    {"oacute", 243},  {"ocirc", 244},   {"oelig", 339},   {"ograve", 242},  {"oline", 8254},
    {"omega", 969},   {"omicron", 959}, {"oplus", 8853},  {"or", 8744},     {"ordf", 170},
    {"ordm", 186},    {"oslash", 248},  {"otilde", 245},  {"otimes", 8855}, {"ouml", 246},
    {"para", 182},    {"part", 8706},   {"permil", 8240}, {"perp", 8869},   {"phi", 966},
    {"pi", 960},      {"piv", 982},     {"plusmn", 177},  {"pound", 163},   {"prime", 8242},
    {"prod", 8719},   {"prop", 8733},   {"psi", 968},     {"quot", 34},     {"rArr", 8658},
    {"radic", 8730},  {"rang", 9002},   {"raquo", 187},   {"rarr", 8594},   {"rceil", 8969},
    {"rdquo", 8221},  {"real", 8476},   {"reg", 174},     {"rfloor", 8971}, {"rho", 961},
    {"rlm", 8207},    {"rsaquo", 8250}, {"rsquo", 8217},  {"sbquo", 8218},  {"scaron", 353},
    {"sdot", 8901},   {"sect", 167},    {"shy", 173},     {"sigma", 963},   {"sigmaf", 962},
    {"sim", 8764},    {"spades", 9824}, {"sub", 8834},    {"sube", 8838},   {"sum", 8721},
    {"sup", 8835},    {"sup1", 185},    {"sup2", 178},    {"sup3", 179},    {"supe", 8839},
    {"szlig", 223},   {"tau", 964},     {"there4", 8756}, {"theta", 952},   {"thetasym", 977},
    {"thinsp", 8201}, {"thorn", 254},   {"tilde", 732},   {"times", 215},   {"trade", 8482},
    {"uArr", 8657},   {"uacute", 250},  {"uarr", 8593},   {"ucirc", 251},   {"ugrave", 249},
    {"uml", 168},     {"upsih", 978},   {"upsilon", 965}, {"uuml", 252},    {"weierp", 8472},
    {"xi", 958},      {"yacute", 253},  {"yen", 165},     {"yuml", 255},    {"zeta", 950},
    {"zwj", 8205},    {"zwnj", 8204},
};

// Where the names of each first letter begin in kEntities (at the first name starting with that
// letter or a later one): a search looks only among the names of its own first letter.
constexpr auto kFirstLetter = [] {
    // Slot c holds the number of names whose first byte is below c. Slot 128 holds the table size,
    // so from[first + 1] is valid for any ASCII first letter. For 'b', the slice runs from
    // from['b'] to from['c']; a letter with no names gets an empty slice.
    std::array<unsigned short, 129> from{};
    size_t e = 0;
    for (size_t c = 0; c < from.size(); ++c) {
        while (e < std::size(kEntities) && static_cast<unsigned char>(kEntities[e].name[0]) < c)
            ++e;
        from[c] = static_cast<unsigned short>(e);
    }
    return from;
}();

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(QChar c) {
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// Only ASCII letters and digits count, so a name scan stops at ';' or at any other character.
bool isNameChar(QChar c) {
    return isDigit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Orders by UTF-16 code unit, which matches the byte order of kEntities, so uppercase names sort
// first. A name that is a prefix of the text sorts lower: "sup" against "sup1" leaves the loop at
// i = 3 with the name ended and the text not, giving -1.
int compareName(const char *name, QStringView text) {
    qsizetype i = 0;
    for (; name[i] && i < text.size(); ++i) {
        const char16_t t = text[i].unicode();
        if (static_cast<char16_t>(name[i]) != t)
            return static_cast<char16_t>(name[i]) < t ? -1 : 1;
    }
    if (!name[i] && i == text.size())
        return 0;
    return name[i] ? 1 : -1;
}

// Writes a code point at to, returns the end.
char16_t *putCode(char16_t *to, char32_t code) {
    // NUL, values past the Unicode range and surrogate values are replaced by U+FFFD.
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    // Above the BMP the value becomes a surrogate pair: 0x1F600 gives v = 0xF600, a high unit of
    // 0xD800 + 0x3D = 0xD83D and a low unit of 0xDC00 + 0x200 = 0xDE00.
    if (code > 0xFFFF) {
        const char32_t v = code - 0x10000;
        *to++ = static_cast<char16_t>(0xD800 + (v >> 10));
        *to++ = static_cast<char16_t>(0xDC00 + (v & 0x3FF));
    } else {
        *to++ = static_cast<char16_t>(code);
    }
    return to;
}

} // namespace

// Returns 0 for an empty name, a name starting outside ASCII, or a name not in the table. Case
// matters, so "AMP" is unknown while "amp" is found. The binary search covers only the slice of
// names sharing the first letter.
char32_t entityCode(QStringView name) {
    if (name.isEmpty() || name[0].unicode() >= 128)
        return 0;
    const char16_t first = name[0].unicode();
    const auto *begin = std::begin(kEntities) + kFirstLetter[first];
    const auto *end = std::begin(kEntities) + kFirstLetter[first + 1];
    const auto *it = std::lower_bound(begin, end, name, [](const TEntity &e, QStringView n) {
        return compareName(e.name, n) < 0;
    });
    return it != end && compareName(it->name, name) == 0 ? it->code : 0;
}

void appendDecoded(QString &out, QStringView text) {
    const qsizetype n = text.size();
    const qsizetype start = out.size();
    if (out.constData() <= text.data() && text.data() < out.constData() + out.capacity()) {
        appendDecoded(out, text.toString()); // text inside out: growing out would move it
        return;
    }
    // Decoded text is never longer: every reference is longer than what it stands for.
    out.resize(start + n);
    // Writes straight into out's buffer, and the final truncate drops the slack: "&lt;" takes 4
    // units of space but leaves 1, so 3 are trimmed.
    char16_t *const base = reinterpret_cast<char16_t *>(out.data());
    char16_t *to = base + start;
    const char16_t *s = text.utf16();
    qsizetype i = 0;
    while (i < n) {
        if (s[i] != u'&') {
            *to++ = s[i++];
            continue;
        }
        qsizetype j = i + 1;
        if (j < n && s[j] == u'#') {
            ++j;
            // An 'x' or 'X' right after "&#" selects hex; the digits start at j.
            const bool hex = j < n && (s[j] == u'x' || s[j] == u'X');
            if (hex)
                ++j;
            const qsizetype digits = j;
            char32_t code = 0;
            bool over = false;
            while (j < n && (hex ? isHexDigit(s[j]) : isDigit(s[j]))) {
                const char16_t c = s[j];
                // (c | 0x20) folds 'A'-'F' onto 'a'-'f', so 'F' gives 15 and 'f' gives 15.
                const int v = c <= u'9' ? c - u'0' : (c | 0x20) - u'a' + 10;
                // Once the value passes 0x10FFFF it stops growing, so a long digit run cannot wrap
                // char32_t. The remaining digits are still consumed, and the whole reference
                // becomes U+FFFD.
                if (!over)
                    code = code * (hex ? 16 : 10) + static_cast<char32_t>(v);
                over = over || code > 0x10FFFF;
                ++j;
            }
            if (j == digits) { // "&#" alone stays as written
                *to++ = s[i++];
                continue;
            }
            // The ';' is optional for numeric references: "&#65" and "&#65;" both decode, and the
            // text resumes right after the digits or the ';'.
            if (j < n && s[j] == u';')
                ++j;
            // "&#0;" reaches putCode with code 0 and also becomes U+FFFD.
            to = putCode(to, over ? 0x110000 : code);
            i = j;
            continue;
        }
        while (j < n && isNameChar(s[j]))
            ++j;
        // Named references need the closing ';'. "&amp" without it, "&;" (an empty name, for which
        // entityCode gives 0) and unknown names keep only their '&' here; the characters after it
        // are copied as ordinary text on later passes.
        const char32_t code = j < n && s[j] == u';' ? entityCode(text.mid(i + 1, j - i - 1)) : 0;
        if (code == 0) { // unknown: kept
            *to++ = s[i++];
            continue;
        }
        to = putCode(to, code);
        i = j + 1;
    }
    out.truncate(to - base);
}

QString decodeEntities(QStringView text) {
    // When holdsEntity returns false, the text is copied without decoding.
    if (!holdsEntity(text))
        return text.toString();
    QString out;
    // text.size() is enough capacity because decoding never lengthens text, so the resize in
    // appendDecoded needs no reallocation. out is a separate buffer, so the branch for text that
    // lies inside out is not taken.
    out.reserve(text.size());
    appendDecoded(out, text);
    return out;
}
