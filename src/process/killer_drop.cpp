#include "process/killer_drop.h"

#include <algorithm>

namespace {

// Splits a program file into folder (trailing separator kept) and file name; files made on
// Windows may still carry "\".
void SplitProgramFile(const QString &aFile, QString &aFolder, QString &aName) {
    const qsizetype cut = std::max(aFile.lastIndexOf(QLatin1Char('/')),
                                   aFile.lastIndexOf(QLatin1Char('\\')));
    aFolder = aFile.left(cut + 1);
    aName = aFile.mid(cut + 1);
}

} // namespace

bool IsDropRefused(const QString &aTitle, int aCode, bool aIsProtected) {
    const bool forced = aCode == kCodeAlt;
    return (aTitle == QLatin1String("Norva Tools") && !forced) ||
           (aTitle == QLatin1String("Velkor") && !forced) ||
           aTitle == QStringLiteral("Área de cancelamento") ||
           aTitle.contains(QLatin1String("Arrastar e soltar matador")) || aTitle.isEmpty() ||
           (aIsProtected && !forced) || aTitle == QLatin1String("noWindow");
}

TDropDecision DecideDrop(const TDropInput &aInput) {
    TDropDecision d;
    // Ctrl+Alt uses the window alone: its program is neither looked up nor needed.
    const bool windowOnly = aInput.code == kCodeCtrlAlt;
    if (!windowOnly) {
        if (!aInput.programFile) {
            d.action = daInvalid;
            return d;
        }
        SplitProgramFile(*aInput.programFile, d.folder, d.exeName);
        if (d.exeName.toUpper() == QLatin1String("EXPLORER.EXE"))
            d.folder.clear();
        if (!aInput.programExists)
            return d;
    }
    if (aInput.protectionMode) {
        d.action = aInput.isProtected ? daNothing : daAddProtection;
        return d;
    }
    if (IsDropRefused(aInput.title, aInput.code, aInput.isProtected)) {
        d.action = daRefuse;
        d.askEmptyTitle = aInput.title.isEmpty();
        return d;
    }
    if (aInput.askMode) {
        d.action = daAsk;
        return d;
    }
    switch (aInput.code) {
    case kCodeCtrl:
        d.action = daKillExe;
        break;
    case kCodeShift:
        d.action = daWorkGroup;
        break;
    case kCodeCtrlShift:
        d.action = daWorkGroupFind;
        break;
    case kCodeCtrlAlt:
        d.action = daKillOne;
        break;
    default:
        d.action = aInput.code < 1 ? daKillOne : daNothing;
    }
    return d;
}
