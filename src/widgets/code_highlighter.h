#pragma once

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <array>
#include <vector>

// Languages a text viewer colours by the file's extension.
enum class TCodeLanguage {
    None,
    JavaScript,
    Css,
    Html,
    CSharp,
    Sql,
    Pascal,
    Perl,
    Basic,
    Ini,
    Xml,
};

enum class TCodeToken { Keyword, Comment, String, Number, Tag, Attribute, Section, Variable };
inline constexpr int kCodeTokenCount = 8;

// The language of a file name's extension (".JS", ".HTM", ".INF", any case); None for others.
TCodeLanguage codeLanguageOf(const QString &fileName);

// Keywords, comments, strings, numbers and markup of one language. Colours follow the
// background they are read on, so a dark skin gets light colours.
class TCodeHighlighter : public QSyntaxHighlighter {
public:
    explicit TCodeHighlighter(QTextDocument *document);

    // Rehighlights when the language or the background changes.
    void setLanguage(TCodeLanguage language, const QColor &background);
    TCodeLanguage language() const { return m_language; }
    const QTextCharFormat &format(TCodeToken token) const {
        return m_formats[static_cast<int>(token)];
    }

protected:
    void highlightBlock(const QString &text) override;

private:
    struct TRule {
        QRegularExpression pattern;
        TCodeToken token;
    };
    // A comment or string that may run over lines: its block state is its index + 1.
    struct TSpan {
        QRegularExpression start;
        QRegularExpression end;
        TCodeToken token;
    };

    void buildRules();
    void addKeywords(const char *words, bool ignoreCase);
    void addRule(const char *pattern, TCodeToken token,
                 QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);
    void addSpan(const char *start, const char *end, TCodeToken token);

    TCodeLanguage m_language = TCodeLanguage::None;
    std::array<QTextCharFormat, kCodeTokenCount> m_formats;
    std::vector<TRule> m_rules;
    std::vector<TSpan> m_spans;
};
