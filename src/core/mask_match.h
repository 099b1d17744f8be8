#pragma once

// Name masks with "*" and "?": the piece match, TMatchName, and a prepared form of one mask for
// the file search, which tests many bare names against the same mask.

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

enum TMatchResult { mrMatch, mrNoMatch, mrHasInvalidchar, mrUndefined, mrNoMask, mrNone };

class TMatchResultSet {
public:
    TMatchResultSet() = default;
    TMatchResultSet(std::initializer_list<TMatchResult> items) {
        for (TMatchResult r : items)
            insert(r);
    }
    bool contains(TMatchResult r) const { return m_bits & (1u << r); }
    void insert(TMatchResult r) { m_bits |= std::uint8_t(1u << r); }
    bool operator==(const TMatchResultSet &) const = default;

private:
    std::uint8_t m_bits = 0;
};

enum TFileRes { frNoIsFile, frIsFileAndExist, frIsFileButDontExist, frIsFolder };

// One part of a tokenised mask: a run of ordinary characters, a run of "?" or one "*". Positions
// are 1-based in the mask.
struct TMaskPart {
    enum Kind { kChar, kInterr, kAll };
    QString piece;
    Kind kind = kChar;
    int start = 0;
    int end = 0;
};

std::vector<TMaskPart> splitMask(QStringView mask);
// The parts as texts "{piece};{kind};{start};{end}", kind "char", "interr" or "all".
QStringList maskPartTexts(QStringView mask);

// The piece match of text against mask, exactly as the program has always judged names: every
// part is judged on its own ("char" pieces occur anywhere, in any order; a "?" run stands for
// any run between its neighbours), then the text must start with a leading "char" piece and end
// with a trailing one. Empty text or mask never matches. Compared as given (no case folding).
bool pieceMatch(QStringView text, QStringView mask);
bool pieceMatch(QStringView text, const std::vector<TMaskPart> &parts);

// Characters that make a name invalid: \ / | ? < > * : and the typographic quote U+201C.
bool hasInvalidNameChar(QStringView text, bool ignorePathDelimiter = false);

// Decides whether a name or path fits a mask.
class TMatchName {
public:
    TMatchName(const QString &string, const QString &mask, const QString &root = QString());

    // The result of matching the name against the mask; callers test for mrMatch.
    TMatchResultSet compare();

    QString fileName() const { return m_fileName; }
    bool isFile() const { return m_isFileName; }
    bool extMatch() const { return m_extMatch; }
    bool ignorePathDelimiter() const { return m_ignorePathDelimiter; }
    void setIgnorePathDelimiter(bool value) { m_ignorePathDelimiter = value; }
    bool caseSensitive() const { return m_caseSensitive; }
    // Turning case sensitivity off upper-cases the stored name and mask.
    void caseSensitive(bool value);
    QString mask() const { return m_mask; }
    void mask(const QString &mask) { m_mask = mask; }
    bool hasMask() const { return m_hasMask; }
    TMatchResultSet result() const { return m_result; }
    bool match() const { return m_match; }
    QString path() const { return m_path; }
    bool hasPath() const { return m_hasPath; }
    bool isValid() const { return m_isValid; }
    TMatchResultSet fileResult() const { return m_fileResult; }
    TFileRes fileRes() const { return m_fileRes; }
    QString fileExt() const { return m_fileExt; }
    QStringList parts() const { return m_parts; }

private:
    QString m_string;
    QString m_root;
    QString m_path;
    bool m_hasPath = false;
    bool m_ignorePathDelimiter = false;
    bool m_caseSensitive = false;
    QString m_fileName;
    bool m_isFileName = false;
    bool m_fileMatch = false;
    TFileRes m_fileRes = frNoIsFile;
    QString m_fileExt;
    bool m_extMatch = false;
    QString m_mask;
    QString m_maskFile;
    QString m_maskExt;
    bool m_match = false;
    TMatchResultSet m_result;
    bool m_hasMask = false;
    QStringList m_parts;
    int m_index = 0;
    int m_count = 0;
    QString m_part;
    bool m_isValid = true;
    TMatchResultSet m_fileResult;
};

// One mask prepared for testing many bare names (no folder part), case-blind: Matches gives the
// same answer as TMatchName(name, mask).compare() holding mrMatch, without its per-call set-up.
class TMaskMatcher {
public:
    explicit TMaskMatcher(const QString &mask);

    bool matches(QStringView name) const;
    // The same test on a name as the file system gives it (UTF-8 bytes); only decodes when the
    // mask is not a plain "*.ext".
    bool matchesBytes(const char *name, std::size_t length) const;

    // "*.*" after trimming: every name that has no invalid character.
    bool isAll() const { return m_all; }
    // For a "*.ext" mask ("." then characters without ".", "*" or "?"): ".EXT" upper-cased, as
    // UTF-8. A name matches exactly when its last extension, upper-cased, equals this. Empty for
    // any other mask.
    const std::string &extKey() const { return m_extKey; }

private:
    QString m_mask; // upper-cased
    std::vector<TMaskPart> m_parts;
    bool m_all = false;
    bool m_hasWildcard = false;
    std::string m_extKey;
    // The parts as upper-cased UTF-8 when every piece is ASCII: an ASCII piece is found in a
    // UTF-8 name at the same places, in the same order, as in its decoded text.
    std::vector<std::pair<TMaskPart::Kind, std::string>> m_byteParts;
};

// The last extension of a UTF-8 name, ASCII letters upper-cased into out (empty without ".").
void foldedExtKey(const char *name, std::size_t length, std::string &out);
