#pragma once

#include <QString>

#include <optional>

// What a drop of the killer icon on a window comes to. The drop handler reads the window, its
// program file and the keys held, then acts on this answer alone.
enum TDropAction {
    daInvalid,       // the target could not be read: "Soltar inválido...!"
    daNothing,       // no program file, an already protected title, or a code with no meaning
    daAddProtection, // protection-list mode: the title joins the protection list
    daRefuse,        // the system's own or a protected window: "Este procedimento está protegido!"
    daAsk,           // ask mode: the kill dialog decides
    daKillOne,       // close the window by its title
    daKillExe,       // end every running instance of the program
    daWorkGroup,     // left Shift: put the target into a new work group
    daWorkGroupFind, // left Ctrl + left Shift: the work groups that hold the target
};

// Modifier codes of keyStateCode at the drop: only the left-hand keys give these.
inline constexpr int kCodeNone = -1;
inline constexpr int kCodeCtrl = 178;
inline constexpr int kCodeShift = 175;
inline constexpr int kCodeAlt = 181;
inline constexpr int kCodeCtrlShift = 354;
inline constexpr int kCodeCtrlAlt = 360;

struct TDropInput {
    QString title; // text of the window under the pointer; "noWindow" when there is none
    int code = kCodeNone;
    // Program file of the window; nothing when the target could not be read at all, "Falha"
    // when the window's process could not be read. Not looked up for Ctrl+Alt.
    std::optional<QString> programFile;
    bool programExists = false;  // programFile names an existing file
    bool protectionMode = false; // "Criando lista de proteção" is checked
    bool isProtected = false;    // the protection list guards the title
    bool askMode = false;        // "Perguntar antes de matar" (AskToKill)
};

struct TDropDecision {
    TDropAction action = daNothing;
    // A refused drop on a window without a title first asks whether to close it anyway.
    bool askEmptyTitle = false;
    QString folder;  // program folder with a trailing separator; empty for EXPLORER.EXE
    QString exeName; // program file name
};

// True when the drop on a window with this title must be refused at this modifier code.
bool isDropRefused(const QString &title, int code, bool isProtected);

// The whole decision of a killer drop; no side effects.
TDropDecision decideDrop(const TDropInput &input);
