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
    TMatchResultSet(std::initializer_list<TMatchResult> aItems) {
        for (TMatchResult r : aItems)
            insert(r);
    }
    bool contains(TMatchResult r) const { return FBits & (1u << r); }
    void insert(TMatchResult r) { FBits |= std::uint8_t(1u << r); }
    bool operator==(const TMatchResultSet &) const = default;

private:
    std::uint8_t FBits = 0;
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

std::vector<TMaskPart> SplitMask(QStringView aMask);
// The parts as texts "{piece};{kind};{start};{end}", kind "char", "interr" or "all".
QStringList MaskPartTexts(QStringView aMask);

// The piece match of aText against aMask, exactly as the program has always judged names: every
// part is judged on its own ("char" pieces occur anywhere, in any order; a "?" run stands for
// any run between its neighbours), then the text must start with a leading "char" piece and end
// with a trailing one. Empty text or mask never matches. Compared as given (no case folding).
bool PieceMatch(QStringView aText, QStringView aMask);
bool PieceMatch(QStringView aText, const std::vector<TMaskPart> &aParts);

// Characters that make a name invalid: \ / | ? < > * : and the typographic quote U+201C.
bool HasInvalidNameChar(QStringView aText, bool aIgnorePathDelimiter = false);

// Decides whether a name or path fits a mask.
class TMatchName {
public:
    TMatchName(const QString &aString, const QString &aMask, const QString &aRoot = QString());

    // The result of matching the name against the mask; callers test for mrMatch.
    TMatchResultSet Compare();

    QString p_FileName() const { return FFileName; }
    bool p_isFile() const { return FIsFileName; }
    bool p_ExtMatch() const { return FExtMatch; }
    bool p_ignorePathDelimiter() const { return FIgnorePathDelimiter; }
    void p_ignorePathDelimiter(bool aValue) { FIgnorePathDelimiter = aValue; }
    bool p_CaseSensitive() const { return FCaseSensitive; }
    // Turning case sensitivity off upper-cases the stored name and mask.
    void p_CaseSensitive(bool aValue);
    QString p_Mask() const { return FMask; }
    void p_Mask(const QString &aMask) { FMask = aMask; }
    bool p_HasMask() const { return FHasMask; }
    TMatchResultSet p_Result() const { return FResult; }
    bool p_Match() const { return FMatch; }
    QString p_path() const { return FPath; }
    bool p_HasPath() const { return FHasPath; }
    bool p_IsValid() const { return FIsValid; }
    TMatchResultSet p_FileResult() const { return FFileResult; }
    TFileRes p_FileRes() const { return FFileRes; }
    QString p_FileExt() const { return FFileExt; }
    QStringList p_Parts() const { return FParts; }

private:
    QString FString;
    QString FRoot;
    QString FPath;
    bool FHasPath = false;
    bool FIgnorePathDelimiter = false;
    bool FCaseSensitive = false;
    QString FFileName;
    bool FIsFileName = false;
    bool FFileMatch = false;
    TFileRes FFileRes = frNoIsFile;
    QString FFileExt;
    bool FExtMatch = false;
    QString FMask;
    QString FMaskFile;
    QString FMaskExt;
    bool FMatch = false;
    TMatchResultSet FResult;
    bool FHasMask = false;
    QStringList FParts;
    int FIndex = 0;
    int FCount = 0;
    QString FPart;
    bool FIsValid = true;
    TMatchResultSet FFileResult;
};

// One mask prepared for testing many bare names (no folder part), case-blind: Matches gives the
// same answer as TMatchName(aName, aMask).Compare() holding mrMatch, without its per-call set-up.
class TMaskMatcher {
public:
    explicit TMaskMatcher(const QString &aMask);

    bool Matches(QStringView aName) const;
    // The same test on a name as the file system gives it (UTF-8 bytes); only decodes when the
    // mask is not a plain "*.ext".
    bool MatchesBytes(const char *aName, std::size_t aLength) const;

    // "*.*" after trimming: every name that has no invalid character.
    bool IsAll() const { return FAll; }
    // For a "*.ext" mask ("." then characters without ".", "*" or "?"): ".EXT" upper-cased, as
    // UTF-8. A name matches exactly when its last extension, upper-cased, equals this. Empty for
    // any other mask.
    const std::string &ExtKey() const { return FExtKey; }

private:
    QString FMask; // upper-cased
    std::vector<TMaskPart> FParts;
    bool FAll = false;
    bool FHasWildcard = false;
    std::string FExtKey;
};

// The last extension of a UTF-8 name, ASCII letters upper-cased into aOut (empty without ".").
void FoldedExtKey(const char *aName, std::size_t aLength, std::string &aOut);
