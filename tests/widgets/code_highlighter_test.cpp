// The colours a text viewer gives source files: which span of a line gets which kind, by the
// file's extension, over lines, and readable on light and dark backgrounds.
#include "widgets/code_highlighter.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using T = TCodeToken;

// The kind whose colour covers the first character of `part` in `text`; nothing when plain.
std::optional<T> kindAt(const TCodeHighlighter &h, const QTextDocument &doc, const QString &part) {
    // indexOf takes the first occurrence, so each case's part is checked where it first appears,
    // as with "return".
    const int at = static_cast<int>(doc.toPlainText().indexOf(part));
    if (at < 0)
        return std::nullopt;
    // Formats are stored per block, so the document offset is turned into an offset within its
    // line.
    const QTextBlock block = doc.findBlock(at);
    const int inBlock = at - block.position();
    // These are the ranges the highlighter applied to this block's layout; a character outside all
    // of them is plain.
    for (const QTextLayout::FormatRange &r : block.layout()->formats()) {
        if (inBlock < r.start || inBlock >= r.start + r.length)
            continue;
        // The kind is recovered by matching the range's format against each kind's format in turn,
        // so two kinds sharing one format would report the lower index.
        for (int t = 0; t < kCodeTokenCount; ++t)
            if (r.format == h.format(static_cast<T>(t)))
                return static_cast<T>(t);
    }
    return std::nullopt;
}

// file picks the language by its extension, part is the text whose first character is checked, and
// an empty kind means uncoloured.
struct TCase {
    const char *file;
    const char *text;
    const char *part;
    std::optional<T> kind;
};

TEST(CodeHighlighter, ColoursEachKindByTheFilesExtension) {
    // Extensions match without regard to case, and comment markers inside strings stay strings
    // while tags inside comments stay comments. Block comments carry over to following lines, as
    // "two", "<b>" and "b }" show, and a .txt file gets no colours.
    const TCase cases[] = {
        {"app.JS", "var s = \"// no\"; // yes", "var", T::Keyword},
        {"app.JS", "var s = \"// no\"; // yes", "// no", T::String},
        {"app.JS", "var s = \"// no\"; // yes", "// yes", T::Comment},
        {"app.js", "/* one\ntwo */ return 0x1F;", "two", T::Comment},
        {"app.js", "/* one\ntwo */ return 0x1F;", "return", T::Keyword},
        {"app.js", "/* one\ntwo */ return 0x1F;", "0x1F", T::Number},
        {"app.js", "variable = 1", "variable", std::nullopt},
        {"site.css", "body { color: #fff; }", "color", T::Attribute},
        {"site.css", "body { color: #fff; }", "#fff", T::Number},
        {"site.css", "@media screen", "@media", T::Keyword},
        {"page.HTM", "<a href=\"x\">texto</a>", "<a", T::Tag},
        {"page.htm", "<a href=\"x\">texto</a>", "href", T::Attribute},
        {"page.shtml", "<a href=\"x\">texto</a>", "\"x\"", T::String},
        {"page.html", "<a href=\"x\">texto</a>", "texto", std::nullopt},
        {"page.html", "<!-- a\n<b> -->\n<p>", "<b>", T::Comment},
        {"page.html", "<!-- a\n<b> -->\n<p>", "<p", T::Tag},
        {"data.xml", "<?xml version=\"1.0\"?><r>&amp;</r>", "&amp;", T::Number},
        {"data.xml", "<![CDATA[ <x> ]]><y/>", "<x>", T::String},
        {"data.xml", "<![CDATA[ <x> ]]><y/>", "<y", T::Tag},
        {"Prog.cs", "public string s = @\"c:\\\"; // x", "public", T::Keyword},
        {"Prog.cs", "public string s = @\"c:\\\"; // x", "@\"c:", T::String},
        {"Prog.cs", "#region Main", "#region", T::Tag},
        {"q.sql", "SELECT nome FROM t -- fim", "SELECT", T::Keyword},
        {"q.sql", "select 'it''s -- no' from t", "-- no", T::String},
        {"q.sql", "select 1 -- fim", "-- fim", T::Comment},
        {"u.pas", "begin { a\nb } Writeln('x'); end;", "b }", T::Comment},
        {"u.pas", "begin { a\nb } Writeln('x'); end;", "end", T::Keyword},
        {"u.DPR", "x := $FF; (* c *)", "$FF", T::Number},
        {"u.dpk", "x := $FF; (* c *)", "(* c", T::Comment},
        {"u.inc", "BEGIN", "BEGIN", T::Keyword},
        {"s.pl", "my $x = @list; # c", "$x", T::Variable},
        {"s.PM", "my $x = @list; # c", "# c", T::Comment},
        {"s.cgi", "print \"#no\";", "#no", T::String},
        {"m.bas", "Dim x As Integer ' c", "Dim", T::Keyword},
        {"m.bas", "Dim x As Integer ' c", "' c", T::Comment},
        {"m.bas", "REM old style", "old", T::Comment},
        {"a.ini", "[Geral]\nNome=valor\n; nota", "[Geral]", T::Section},
        {"a.INF", "[Geral]\nNome=valor\n; nota", "Nome", T::Attribute},
        {"a.ini", "[Geral]\nNome=valor\n; nota", "; nota", T::Comment},
        {"a.ini", "[Geral]\nNome=valor\n; nota", "valor", std::nullopt},
        {"notas.txt", "var x = 1 // c", "var", std::nullopt},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.text + " @ " + c.part);
        QTextDocument doc;
        doc.setPlainText(QString::fromUtf8(c.text));
        // The highlighter is attached after the text is set, and setLanguage comes after that, so
        // the existing text must be recoloured without any edit.
        TCodeHighlighter h(&doc);
        h.setLanguage(codeLanguageOf(QString::fromUtf8(c.file)), Qt::white);
        EXPECT_EQ(kindAt(h, doc, QString::fromUtf8(c.part)), c.kind);
    }
}

TEST(CodeHighlighter, TextSetOrEditedInTheViewerIsRecoloured) {
    QPlainTextEdit view;
    QTextDocument &doc = *view.document();
    TCodeHighlighter h(&doc);
    h.setLanguage(TCodeLanguage::JavaScript, Qt::white);
    // Delivers the events queued while attaching, so the checks below see only the effects of
    // setPlainText and the edit.
    QCoreApplication::processEvents();
    // The next file's text, then an edit that closes its open comment.
    view.setPlainText(QStringLiteral("/* aberto\nreturn 1;\nreturn 2;"));
    EXPECT_EQ(kindAt(h, doc, QStringLiteral("return 2")), T::Comment);
    QTextCursor cursor(doc.findBlockByNumber(0));
    cursor.movePosition(QTextCursor::EndOfBlock);
    // Closing the comment on the first line must recolour the two lines after it without any
    // further call.
    cursor.insertText(QStringLiteral(" */"));
    EXPECT_EQ(kindAt(h, doc, QStringLiteral("return 1")), T::Keyword);
    EXPECT_EQ(kindAt(h, doc, QStringLiteral("return 2")), T::Keyword);
}

// WCAG contrast of two colours.
double contrast(const QColor &a, const QColor &b) {
    // Relative luminance: each sRGB channel is linearised, then the channels are weighted 0.2126,
    // 0.7152 and 0.0722.
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double x = luminance(a), y = luminance(b);
    // The lighter value over the darker, each plus 0.05: white on black gives 1.05 / 0.05 = 21,
    // and a colour against itself gives 1.
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

TEST(CodeHighlighter, EveryKindIsReadableOnTheViewersLightAndDarkBackgrounds) {
    // Two light and two dark bases, so every kind must work on both kinds of background.
    for (const QColor &base : {QColor(Qt::white), QColor(0xf0, 0xf0, 0xf0),
                               QColor(0x1e, 0x1e, 0x1e), QColor(0x35, 0x35, 0x35)}) {
        QPlainTextEdit view;
        QPalette palette = view.palette();
        palette.setColor(QPalette::Base, base);
        view.setPalette(palette);
        view.setPlainText(QStringLiteral("x"));
        TCodeHighlighter h(view.document());
        // The viewer's Base colour is handed to setLanguage, so the formats are chosen for that
        // background.
        h.setLanguage(TCodeLanguage::Html, view.palette().color(QPalette::Base));
        for (int t = 0; t < kCodeTokenCount; ++t) {
            SCOPED_TRACE(base.name().toStdString() + " kind " + std::to_string(t));
            // 4.5 is the WCAG AA minimum contrast for normal text.
            EXPECT_GE(contrast(h.format(static_cast<T>(t)).foreground().color(), base), 4.5);
        }
    }
}

} // namespace
