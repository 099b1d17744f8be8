/*
 * Decides what a drop of the killer icon comes to, without side effects. decideDrop splits the
 * program file first (unless Ctrl+Alt), then checks in order protection-list mode, refused titles,
 * ask mode and the modifier code, and the first that applies gives the action. isDropRefused holds
 * titles never killed and those that only the left Alt code overrides.
 */
#include "process/killer_drop.h"

#include <algorithm>

namespace {

// Splits a program file into folder (trailing separator kept) and file name; files made on
// Windows may still carry "\".
void splitProgramFile(const QString &file, QString &folder, QString &name) {
    // With no separator lastIndexOf gives -1, so the folder is empty and the name is the whole
    // text; "C:\a\b.exe" gives "C:\a\" and "b.exe".
    const qsizetype cut =
        std::max(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\')));
    folder = file.left(cut + 1);
    name = file.mid(cut + 1);
}

} // namespace

bool isDropRefused(const QString &title, int code, bool isProtected) {
    const bool forced = code == kCodeAlt;
    return (title == QLatin1String("Norva Tools") && !forced) ||
           (title == QLatin1String("Velkor") && !forced) ||
           title == QStringLiteral("Área de cancelamento") ||
           title.contains(QLatin1String("Arrastar e soltar matador")) || title.isEmpty() ||
           (isProtected && !forced) || title == QLatin1String("noWindow");
}

TDropDecision decideDrop(const TDropInput &input) {
    TDropDecision d;
    // Ctrl+Alt uses the window alone: its program is neither looked up nor needed.
    const bool windowOnly = input.code == kCodeCtrlAlt;
    if (!windowOnly) {
        if (!input.programFile) {
            d.action = daInvalid;
            return d;
        }
        splitProgramFile(*input.programFile, d.folder, d.exeName);
        // The test ignores case, so "explorer.exe" also loses its folder.
        if (d.exeName.toUpper() == QLatin1String("EXPLORER.EXE"))
            d.folder.clear();
        // A program file that does not exist ends with daNothing, its folder and name already
        // filled.
        if (!input.programExists)
            return d;
    }
    // Protection-list mode comes before the refusal test, so even a refused title can join the
    // list.
    if (input.protectionMode) {
        d.action = input.isProtected ? daNothing : daAddProtection;
        return d;
    }
    if (isDropRefused(input.title, input.code, input.isProtected)) {
        d.action = daRefuse;
        d.askEmptyTitle = input.title.isEmpty();
        return d;
    }
    if (input.askMode) {
        d.action = daAsk;
        return d;
    }
    switch (input.code) {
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
        // No modifier (kCodeNone is -1) closes the window by title; any other code, such as
        // kCodeAlt 181 on a title that is not refused, does nothing.
        d.action = input.code < 1 ? daKillOne : daNothing;
    }
    return d;
}
