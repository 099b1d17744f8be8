#pragma once

// The bookmark parser: walks HTML text once, reports every tag, text and comment, and sorts the
// links, pictures and frames it meets into lists. Events receive views into the text (or into a
// decoded copy), valid during the call only.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// Links on the same site and links to other sites.
class TLocalRemote {
public:
    QStringList local;
    QStringList remote;
};

class TParsed {
public:
    QStringList hyperlinks;
    QStringList images;
    QStringList emails;
    QStringList httpLinks;
    QStringList ftpLinks;
    QStringList localLinks;
    QStringList framePages;
    TLocalRemote html, image, media, java, activeX, asp, php, perl;
    QString title;
    QString keyword;
    QString description;
};

// The name of a tag ("A", "/TITLE", "!--"): its text up to the first blank, in capitals.
QString tagName(QStringView tag);
// The raw value of attribute name in a tag: attributes are read as tokens (names outside quoted
// values; double, single or no quotes; blanks around "="; the first of a name wins), names
// compared ignoring ASCII case. nullopt when the tag has no such attribute.
std::optional<QStringView> tagAttribute(QStringView tag, QStringView name);
// The same value with its character references decoded.
std::optional<QString> tagAttributeText(QStringView tag, QStringView name);

class THTMLParser {
public:
    // The text between "<" and ">", as written.
    std::function<void(QStringView tag)> onFoundTag;
    // The text between two tags: references decoded, a line break a blank.
    std::function<void(QStringView text)> onFoundText;
    std::function<void(QStringView comment)> onFoundComment;
    // A link of a scheme other than http, https and ftp (and not mailto).
    std::function<void(QStringView hyperlink)> onFoundHyperlink;
    // Raised for every character when set: line number and number of lines.
    std::function<void(int line, int total)> onParsing;
    // When false, links, pictures, frames and metas are left out of parsed() (only the title is
    // kept): for callers that read the tags themselves.
    bool sortLinks = true;

    const QStringList &html() const { return m_raw; }
    void setHtml(const QStringList &lines) { m_raw = lines; }
    TParsed &parsed() { return m_parsed; }
    const TParsed &parsed() const { return m_parsed; }
    int parsedLines() const { return m_parsedLines; }
    int currentLine() const { return m_currentLine; }
    int totalLines() const { return m_totalLines; }

    // Parses the held lines (a line break counts as a blank).
    void execute();
    // Parses text whole.
    void execute(QStringView text);

private:
    void sortTag(QStringView name, QStringView tag);
    void classifyLink(const QString &link);

    QStringList m_raw;
    TParsed m_parsed;
    int m_parsedLines = 0;
    int m_currentLine = 0;
    int m_totalLines = 0;
    QString m_scratch;
};
