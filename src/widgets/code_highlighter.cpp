#include "widgets/code_highlighter.h"

#include <QFileInfo>
#include <QHash>

namespace {

constexpr auto kCaseless = QRegularExpression::CaseInsensitiveOption;

const char *const kDoubleQuoted = R"("(?:[^"\\]|\\.)*")";
const char *const kSingleQuoted = R"('(?:[^'\\]|\\.)*')";
const char *const kNumber = R"(\b(?:0[xX][0-9A-Fa-f]+|\d+(?:\.\d+)?(?:[eE][+-]?\d+)?)\b)";

// Readable on the background: darker tones on a light one, lighter tones on a dark one.
QColor tone(TCodeToken token, bool dark) {
    switch (token) {
    case TCodeToken::Keyword:
        return dark ? QColor(0x82, 0xaa, 0xff) : QColor(0x00, 0x33, 0xb3);
    case TCodeToken::Comment:
        return dark ? QColor(0x8f, 0xbc, 0x8f) : QColor(0x2e, 0x6b, 0x2e);
    case TCodeToken::String:
        return dark ? QColor(0xf0, 0xa0, 0x70) : QColor(0xa3, 0x15, 0x15);
    case TCodeToken::Number:
        return dark ? QColor(0xd7, 0x9c, 0xf0) : QColor(0x80, 0x00, 0x80);
    case TCodeToken::Tag:
    case TCodeToken::Section:
        return dark ? QColor(0x56, 0xc8, 0xd8) : QColor(0x00, 0x5f, 0x73);
    case TCodeToken::Attribute:
        return dark ? QColor(0xe6, 0xc0, 0x6a) : QColor(0x7a, 0x4a, 0x00);
    case TCodeToken::Variable:
        return dark ? QColor(0x7f, 0xd8, 0xbe) : QColor(0x00, 0x6b, 0x55);
    }
    return {};
}

} // namespace

TCodeLanguage codeLanguageOf(const QString &fileName) {
    static const QHash<QString, TCodeLanguage> byExtension{
        {QStringLiteral("js"), TCodeLanguage::JavaScript},
        {QStringLiteral("css"), TCodeLanguage::Css},
        {QStringLiteral("htm"), TCodeLanguage::Html},
        {QStringLiteral("html"), TCodeLanguage::Html},
        {QStringLiteral("shtml"), TCodeLanguage::Html},
        {QStringLiteral("cs"), TCodeLanguage::CSharp},
        {QStringLiteral("sql"), TCodeLanguage::Sql},
        {QStringLiteral("pas"), TCodeLanguage::Pascal},
        {QStringLiteral("dpr"), TCodeLanguage::Pascal},
        {QStringLiteral("dpk"), TCodeLanguage::Pascal},
        {QStringLiteral("inc"), TCodeLanguage::Pascal},
        {QStringLiteral("pl"), TCodeLanguage::Perl},
        {QStringLiteral("pm"), TCodeLanguage::Perl},
        {QStringLiteral("cgi"), TCodeLanguage::Perl},
        {QStringLiteral("bas"), TCodeLanguage::Basic},
        {QStringLiteral("ini"), TCodeLanguage::Ini},
        {QStringLiteral("inf"), TCodeLanguage::Ini},
        {QStringLiteral("xml"), TCodeLanguage::Xml},
    };
    return byExtension.value(QFileInfo(fileName).suffix().toLower(), TCodeLanguage::None);
}

TCodeHighlighter::TCodeHighlighter(QTextDocument *document) : QSyntaxHighlighter(document) {}

void TCodeHighlighter::setLanguage(TCodeLanguage language, const QColor &background) {
    const bool dark = background.lightness() < 128;
    const bool sameTones = m_formats[0].foreground().color() == tone(TCodeToken::Keyword, dark);
    if (language == m_language && sameTones)
        return;
    m_language = language;
    for (int t = 0; t < kCodeTokenCount; ++t) {
        const auto token = static_cast<TCodeToken>(t);
        QTextCharFormat &f = m_formats[t];
        f = QTextCharFormat();
        f.setForeground(tone(token, dark));
        if (token == TCodeToken::Keyword || token == TCodeToken::Section)
            f.setFontWeight(QFont::Bold);
        if (token == TCodeToken::Comment)
            f.setFontItalic(true);
    }
    buildRules();
    rehighlight();
}

void TCodeHighlighter::addKeywords(const char *words, bool ignoreCase) {
    const QString list = QString::fromLatin1(words).simplified().replace(u' ', u'|');
    m_rules.push_back(
        {QRegularExpression(QStringLiteral("\\b(?:%1)\\b").arg(list),
                            ignoreCase ? kCaseless : QRegularExpression::NoPatternOption),
         TCodeToken::Keyword});
}

void TCodeHighlighter::addRule(const char *pattern, TCodeToken token,
                               QRegularExpression::PatternOptions options) {
    m_rules.push_back({QRegularExpression(QString::fromLatin1(pattern), options), token});
}

void TCodeHighlighter::addSpan(const char *start, const char *end, TCodeToken token) {
    m_spans.push_back({QRegularExpression(QString::fromLatin1(start)),
                       QRegularExpression(QString::fromLatin1(end)), token});
}

void TCodeHighlighter::buildRules() {
    m_rules.clear();
    m_spans.clear();
    using T = TCodeToken;
    switch (m_language) {
    case TCodeLanguage::None:
        return;
    case TCodeLanguage::JavaScript:
        addKeywords("async await break case catch class const continue debugger default delete do "
                    "else export extends false finally for function if import in instanceof let "
                    "new null return super switch this throw true try typeof undefined var void "
                    "while with yield",
                    false);
        addRule("//[^\n]*", T::Comment);
        addSpan(R"(/\*)", R"(\*/)", T::Comment);
        addRule(kDoubleQuoted, T::String);
        addRule(kSingleQuoted, T::String);
        addSpan("`", R"((?<!\\)`)", T::String);
        addRule(kNumber, T::Number);
        return;
    case TCodeLanguage::Css:
        addSpan(R"(/\*)", R"(\*/)", T::Comment);
        addRule(R"(@[\w-]+)", T::Keyword);
        addRule(R"([\w-]+(?=\s*:[^:]))", T::Attribute);
        addRule(kDoubleQuoted, T::String);
        addRule(kSingleQuoted, T::String);
        addRule(R"(#[0-9A-Fa-f]{3,8}\b|\b\d+(?:\.\d+)?(?:px|em|rem|%|pt|s|ms|vh|vw)?)", T::Number);
        return;
    case TCodeLanguage::Html:
    case TCodeLanguage::Xml:
        addSpan("<!--", "-->", T::Comment);
        addSpan(R"(<!\[CDATA\[)", R"(\]\]>)", T::String);
        addRule(R"(<[?!]?/?[\w:.-]+|/?[?]?>)", T::Tag);
        addRule(R"([\w:.-]+(?=\s*=))", T::Attribute);
        addRule(kDoubleQuoted, T::String);
        addRule(kSingleQuoted, T::String);
        addRule(R"(&#?\w+;)", T::Number);
        return;
    case TCodeLanguage::CSharp:
        addKeywords("abstract as base bool break byte case catch char checked class const "
                    "continue decimal default delegate do double else enum event explicit extern "
                    "false finally fixed float for foreach goto if implicit in int interface "
                    "internal is lock long namespace new null object operator out override params "
                    "private protected public readonly ref return sbyte sealed short sizeof "
                    "stackalloc static string struct switch this throw true try typeof uint ulong "
                    "unchecked unsafe ushort using var virtual void volatile while",
                    false);
        addRule("//[^\n]*", T::Comment);
        addSpan(R"(/\*)", R"(\*/)", T::Comment);
        addRule(R"(^\s*#\w+)", T::Tag);
        addRule(R"(@"(?:[^"]|"")*")", T::String);
        addRule(kDoubleQuoted, T::String);
        addRule(kSingleQuoted, T::String);
        addRule(kNumber, T::Number);
        return;
    case TCodeLanguage::Sql:
        addKeywords("add all alter and as asc begin between by case check column commit create "
                    "default delete desc distinct drop else end exists foreign from group having "
                    "in index inner insert into is join key left like limit not null on or order "
                    "outer primary references right rollback select set table then transaction "
                    "trigger union unique update values view when where",
                    true);
        addRule("--[^\n]*", T::Comment);
        addSpan(R"(/\*)", R"(\*/)", T::Comment);
        addRule("'(?:[^']|'')*'", T::String);
        addRule(kNumber, T::Number);
        return;
    case TCodeLanguage::Pascal:
        addKeywords("and array as asm begin case class const constructor destructor div do "
                    "downto else end except exports file finalization finally for function goto "
                    "if implementation in inherited initialization inline interface is label "
                    "library mod nil not object of or out packed private procedure program "
                    "property protected public published raise record repeat set shl shr string "
                    "then threadvar to try type unit until uses var while with xor",
                    true);
        addRule("//[^\n]*", T::Comment);
        addSpan(R"(\{)", R"(\})", T::Comment);
        addSpan(R"(\(\*)", R"(\*\))", T::Comment);
        addRule("'(?:[^']|'')*'", T::String);
        addRule(R"(\$[0-9A-Fa-f]+\b|#\d+)", T::Number);
        addRule(kNumber, T::Number);
        return;
    case TCodeLanguage::Perl:
        addKeywords("bless defined die do else elsif eval for foreach if last local my next no "
                    "our package pop print printf push redo ref require return scalar shift sub "
                    "undef unless until use wantarray while",
                    false);
        addRule(R"((?<![\w$])#[^\n]*)", T::Comment);
        addRule(R"([$@%][\w:]+|\$[_0&!@])", T::Variable);
        addRule(kDoubleQuoted, T::String);
        addRule(kSingleQuoted, T::String);
        addRule(kNumber, T::Number);
        return;
    case TCodeLanguage::Basic:
        addKeywords("and as boolean byref byval call case const dim do double each else elseif "
                    "end exit explicit false for function gosub goto if in input integer let long "
                    "loop mod new next not nothing option or print private public redim return "
                    "select set single step string sub then to true until wend while with",
                    true);
        addRule(R"((?:'|\bREM\b)[^\n]*)", T::Comment, kCaseless);
        addRule(R"("(?:[^"]|"")*")", T::String);
        addRule(R"(&[hH][0-9A-Fa-f]+\b)", T::Number);
        addRule(kNumber, T::Number);
        return;
    case TCodeLanguage::Ini:
        addRule(R"(^\s*[;#][^\n]*)", T::Comment);
        addRule(R"(^\s*\[[^\]\n]*\])", T::Section);
        addRule(R"(^\s*[^=;#\[\n][^=\n]*(?==))", T::Attribute);
        return;
    }
}

void TCodeHighlighter::highlightBlock(const QString &text) {
    setCurrentBlockState(0);
    if (m_language == TCodeLanguage::None)
        return;
    const int length = static_cast<int>(text.size());
    int pos = 0;
    // A span left open by the line above goes on here.
    auto runSpan = [&](std::size_t span, int from) {
        const TSpan &s = m_spans[span];
        const auto end = s.end.match(text, from);
        const int stop = end.hasMatch() ? end.capturedEnd() : length;
        setFormat(pos, stop - pos, format(s.token));
        if (!end.hasMatch())
            setCurrentBlockState(static_cast<int>(span) + 1);
        pos = stop;
    };
    if (const int open = previousBlockState(); open > 0 && open <= int(m_spans.size()))
        runSpan(std::size_t(open - 1), 0);

    // Left to right, the earliest match wins (the first listed on a tie), so a comment marker
    // inside a string stays string. Each pattern's next match is kept until passed, so a long
    // line costs one search per token, not one per pattern and token.
    const std::size_t patterns = m_spans.size() + m_rules.size();
    std::vector<int> nextStart(patterns, -1), nextEnd(patterns, -1);
    auto next = [&](std::size_t i) {
        if (nextStart[i] == length || (nextStart[i] >= pos && nextEnd[i] > nextStart[i]))
            return;
        const auto &re =
            i < m_spans.size() ? m_spans[i].start : m_rules[i - m_spans.size()].pattern;
        const auto m = re.match(text, pos);
        nextStart[i] = m.hasMatch() && m.capturedLength() > 0 ? int(m.capturedStart()) : length;
        nextEnd[i] = m.hasMatch() ? int(m.capturedEnd()) : length;
    };
    while (pos < length && currentBlockState() == 0) {
        int best = length, bestEnd = length;
        std::size_t chosen = patterns;
        for (std::size_t i = 0; i < patterns; ++i) {
            next(i);
            if (nextStart[i] < best) {
                best = nextStart[i];
                bestEnd = nextEnd[i];
                chosen = i;
            }
        }
        if (best >= length)
            break;
        pos = best;
        if (chosen < m_spans.size()) {
            runSpan(chosen, bestEnd);
        } else {
            setFormat(best, bestEnd - best, format(m_rules[chosen - m_spans.size()].token));
            pos = bestEnd;
        }
    }
}
