#include "core/mask_match.h"

#include "core/util_text.h"

#include <QFileInfo>

namespace {

constexpr char16_t kTypographicQuote = u'\u201C';

bool IsSep(QChar c) { return c == QLatin1Char('/') || c == QLatin1Char('\\'); }

qsizetype LastSep(QStringView aText) {
    for (qsizetype i = aText.size() - 1; i >= 0; --i)
        if (IsSep(aText[i]))
            return i;
    return -1;
}

// Extension of the last component: from its last "." on; empty without one.
QString ExtOf(QStringView aText) {
    const qsizetype sep = LastSep(aText);
    const qsizetype dot = aText.lastIndexOf(QLatin1Char('.'));
    return dot > sep ? aText.mid(dot).toString() : QString();
}

bool HasWildcard(QStringView aMask) {
    return aMask.contains(QLatin1Char('*')) || aMask.contains(QLatin1Char('?'));
}

char FoldByte(char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; }

bool BytesHaveInvalidChar(const char *p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        switch (p[i]) {
        case '\\': case '/': case '|': case '?': case '<': case '>': case '*': case ':':
            return true;
        case '\xE2':
            if (i + 2 < n && p[i + 1] == '\x80' && p[i + 2] == '\x9C')
                return true;
            break;
        default:
            break;
        }
    }
    return false;
}

} // namespace


bool HasInvalidNameChar(QStringView aText, bool aIgnorePathDelimiter) {
    for (QChar ch : aText) {
        switch (ch.unicode()) {
        case u'\\': case u'/': case u':':
            if (!aIgnorePathDelimiter)
                return true;
            break;
        case u'|': case u'?': case u'<': case u'>': case u'*': case kTypographicQuote:
            return true;
        default:
            break;
        }
    }
    return false;
}

std::vector<TMaskPart> SplitMask(QStringView aMask) {
    std::vector<TMaskPart> parts;
    qsizetype i = 0;
    while (i < aMask.size()) {
        TMaskPart part;
        qsizetype j = i + 1;
        if (aMask[i] == QLatin1Char('*')) {
            part.kind = TMaskPart::kAll;
        } else if (aMask[i] == QLatin1Char('?')) {
            part.kind = TMaskPart::kInterr;
            while (j < aMask.size() && aMask[j] == QLatin1Char('?'))
                ++j;
        } else {
            part.kind = TMaskPart::kChar;
            while (j < aMask.size() && aMask[j] != QLatin1Char('*') && aMask[j] != QLatin1Char('?'))
                ++j;
        }
        part.piece = aMask.mid(i, j - i).toString();
        part.start = int(i) + 1;
        part.end = int(j);
        parts.push_back(std::move(part));
        i = j;
    }
    return parts;
}

QStringList MaskPartTexts(QStringView aMask) {
    static const char *const kKind[] = {"char", "interr", "all"};
    QStringList out;
    for (const TMaskPart &p : SplitMask(aMask))
        out << QStringLiteral("%1;%2;%3;%4")
                   .arg(p.piece, QLatin1String(kKind[p.kind]))
                   .arg(p.start)
                   .arg(p.end);
    return out;
}

bool PieceMatch(QStringView aText, const std::vector<TMaskPart> &aParts) {
    if (aText.isEmpty() || aParts.empty())
        return false;
    const auto charPiece = [&](std::size_t k) -> const QString * {
        return k < aParts.size() && aParts[k].kind == TMaskPart::kChar ? &aParts[k].piece
                                                                       : nullptr;
    };
    for (std::size_t k = 0; k < aParts.size(); ++k) {
        const TMaskPart &part = aParts[k];
        if (part.kind == TMaskPart::kChar) {
            if (!aText.contains(part.piece))
                return false;
        } else if (part.kind == TMaskPart::kInterr) {
            const QString *prev = k > 0 ? charPiece(k - 1) : nullptr;
            const QString *next = charPiece(k + 1);
            if (prev) {
                const qsizetype p = aText.indexOf(*prev);
                if (p < 0)
                    return false;
                // Only the order of the first occurrences is checked.
                if (next && aText.indexOf(*next) <= p)
                    return false;
            } else if (!next || !aText.contains(*next)) {
                return false;
            }
        }
    }
    if (aParts.front().kind == TMaskPart::kChar && !aText.startsWith(aParts.front().piece))
        return false;
    if (aParts.back().kind == TMaskPart::kChar && !aText.endsWith(aParts.back().piece))
        return false;
    return true;
}

bool PieceMatch(QStringView aText, QStringView aMask) {
    if (aText.isEmpty() || aMask.isEmpty())
        return false;
    return PieceMatch(aText, SplitMask(aMask));
}

// ---------------------------------------------------------------------------------------------

TMatchName::TMatchName(const QString &aString, const QString &aMask, const QString &aRoot)
    : FString(aString), FRoot(aRoot), FMask(aMask) {}

void TMatchName::p_CaseSensitive(bool aValue) {
    FCaseSensitive = aValue;
    if (!aValue) {
        FString = AsciiUpperCase(FString);
        FMask = AsciiUpperCase(FMask);
    }
}

TMatchResultSet TMatchName::Compare() {
    FResult = {mrUndefined};
    FMatch = FFileMatch = FExtMatch = false;
    QString full = FString;
    if (!FRoot.isEmpty())
        full = (IsSep(FRoot.back()) ? FRoot : FRoot + QLatin1Char('/')) + FString;

    const auto fold = [this](const QString &t) { return FCaseSensitive ? t : AsciiUpperCase(t); };

    // The name: without its last extension when there is a folder part, else the whole text.
    const qsizetype sep = LastSep(full);
    FHasPath = sep >= 0;
    FPath = FHasPath ? full.left(sep) : QString();
    const QString lastName = full.mid(sep + 1);
    FFileExt = ExtOf(full);
    FFileName = FHasPath ? lastName.left(lastName.size() - FFileExt.size()) : full;

    const qsizetype maskSep = LastSep(FMask);
    const QString maskName = FMask.mid(maskSep + 1);
    FMaskExt = ExtOf(FMask);
    FMaskFile = maskSep >= 0 ? maskName.left(maskName.size() - FMaskExt.size()) : FMask;
    FHasMask = HasWildcard(FMask);
    FParts = MaskPartTexts(fold(FMaskFile));
    FCount = int(FParts.size());

    // A bare name is never looked up: relative to the working folder it would mean nothing.
    FFileRes = frNoIsFile;
    if (FHasPath) {
        const QFileInfo info(full);
        FFileRes = info.isDir()    ? frIsFolder
                   : info.exists() ? frIsFileAndExist
                                   : frIsFileButDontExist;
    }
    FIsFileName = FFileRes == frIsFileAndExist;

    if (full.isEmpty() || FMask.isEmpty()) {
        FResult = FMask.isEmpty() ? TMatchResultSet{mrNoMask, mrNoMatch} : TMatchResultSet{mrNoMatch};
        FFileResult = FResult;
        return FResult;
    }

    const QString name = fold(FFileName), ext = fold(FFileExt);
    const QString maskFile = fold(FMaskFile), maskExt = fold(FMaskExt);
    const bool fileKind = FFileRes == frIsFileAndExist || FFileRes == frIsFileButDontExist;

    FIsValid = !HasInvalidNameChar(full, FIgnorePathDelimiter);
    if (!FIsValid) {
        FFileMatch = PieceMatch(name, maskFile);
        FExtMatch = !fileKind || PieceMatch(ext, maskFile);
        FMatch = FFileMatch && FExtMatch;
        FResult = {mrHasInvalidchar, FMatch ? mrMatch : mrNoMatch};
    } else if (FMask.trimmed() == QLatin1String("*.*")) {
        FMatch = true;
        FResult = {mrMatch};
    } else if (FHasMask) {
        FFileMatch = PieceMatch(name, maskFile);
        switch (FFileRes) {
        case frNoIsFile:
            FExtMatch = true;
            break;
        case frIsFileAndExist:
        case frIsFileButDontExist:
            FExtMatch = PieceMatch(ext, maskExt);
            break;
        case frIsFolder:
            FExtMatch = maskExt.isEmpty() || PieceMatch(fold(ExtOf(FFileName)), maskExt);
            break;
        }
        FMatch = FFileMatch && FExtMatch;
        FResult = {FMatch ? mrMatch : mrNoMatch};
    } else {
        // The folder part followed by the mask's name is the whole text.
        const QString expected = FHasPath ? FPath + QLatin1Char('/') + maskName : maskName;
        QString given = full;
        given.replace(QLatin1Char('\\'), QLatin1Char('/'));
        QString wanted = expected;
        wanted.replace(QLatin1Char('\\'), QLatin1Char('/'));
        FMatch = fold(given) == fold(wanted);
        FResult = {FMatch ? mrMatch : mrNoMatch};
    }
    FFileResult = FResult;
    return FResult;
}

// ---------------------------------------------------------------------------------------------

TMaskMatcher::TMaskMatcher(const QString &aMask)
    : FMask(AsciiUpperCase(aMask)), FParts(SplitMask(FMask)),
      FAll(aMask.trimmed() == QLatin1String("*.*")), FHasWildcard(HasWildcard(aMask)) {
    if (FParts.size() == 2 && FParts[0].kind == TMaskPart::kAll &&
        FParts[1].kind == TMaskPart::kChar && FParts[1].piece.startsWith(QLatin1Char('.')) &&
        FParts[1].piece.lastIndexOf(QLatin1Char('.')) == 0 && !FAll)
        FExtKey = FParts[1].piece.toStdString();
}

bool TMaskMatcher::Matches(QStringView aName) const {
    if (aName.isEmpty() || FMask.isEmpty())
        return false;
    const QString name = AsciiUpperCase(aName);
    if (HasInvalidNameChar(name))
        return PieceMatch(name, FParts);
    if (FAll)
        return true;
    if (FHasWildcard)
        return PieceMatch(name, FParts);
    return name == FMask;
}

bool TMaskMatcher::MatchesBytes(const char *aName, std::size_t aLength) const {
    if (aLength == 0 || FMask.isEmpty())
        return false;
    if (!FExtKey.empty()) {
        // "*.EXT": the piece match asks exactly for a name ending in ".EXT".
        const std::size_t k = FExtKey.size();
        if (aLength < k)
            return false;
        const char *tail = aName + aLength - k;
        for (std::size_t i = 0; i < k; ++i)
            if (FoldByte(tail[i]) != FExtKey[i])
                return false;
        return true;
    }
    if (FAll && !BytesHaveInvalidChar(aName, aLength))
        return true;
    return Matches(QString::fromUtf8(aName, qsizetype(aLength)));
}

void FoldedExtKey(const char *aName, std::size_t aLength, std::string &aOut) {
    aOut.clear();
    std::size_t dot = aLength;
    for (std::size_t i = aLength; i > 0; --i)
        if (aName[i - 1] == '.') {
            dot = i - 1;
            break;
        }
    for (std::size_t i = dot; i < aLength; ++i)
        aOut.push_back(FoldByte(aName[i]));
}
