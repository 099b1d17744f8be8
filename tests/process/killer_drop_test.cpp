// The killer drop decision: refusal rules by modifier code, protection mode, ask and direct modes.
#include "core/window_util.h"
#include "process/killer_drop.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

// The code keyStateCode gives while these Windows virtual keys are down.
int codeOf(std::initializer_list<int> keys) {
    // Starts with every key up, so only the listed keys count as down.
    TKeyStates down{};
    for (int vk : keys)
        down[vk] = true;
    return keyStateCodeOf(down);
}

// One row of expectations. programFile is fixed by input, so only title, code, protection and ask
// mode vary.
struct Case {
    const char *name;
    QString title;
    int code;
    bool isProtected;
    bool ask;
    TDropAction action;
};

// An existing program file is always supplied, so the program-lookup rules never decide these
// rows.
TDropInput input(const Case &c) {
    TDropInput in;
    in.title = c.title;
    in.code = c.code;
    in.programFile = QStringLiteral("/opt/app/editor");
    in.programExists = true;
    in.isProtected = c.isProtected;
    in.askMode = c.ask;
    return in;
}

// Each named code needs both the generic key and its left-hand key. For example, 17 with 162 gives
// kCodeCtrl.
TEST(KillerDropTest, LeftModifierKeysGiveTheCodesTheDropUses) {
    // VK_SHIFT/VK_CONTROL/VK_MENU with their left-hand codes.
    EXPECT_EQ(codeOf({}), kCodeNone);
    EXPECT_EQ(codeOf({17, 162}), kCodeCtrl);
    EXPECT_EQ(codeOf({16, 160}), kCodeShift);
    EXPECT_EQ(codeOf({18, 164}), kCodeAlt);
    EXPECT_EQ(codeOf({17, 162, 16, 160}), kCodeCtrlShift);
    EXPECT_EQ(codeOf({17, 162, 18, 164}), kCodeCtrlAlt);
}

TEST(KillerDropTest, RefusalAskAndDirectModesByModifierCode) {
    const QString title = QStringLiteral("Editor de texto");
    // The right-hand keys yield codes that match none of the named ones, so in direct mode they
    // fall through to nothing.
    const int rightCtrl = codeOf({17, 163});
    const int rightShift = codeOf({16, 161});
    const int rightAlt = codeOf({18, 165});
    const Case cases[] = {
        {"no key closes the window", title, kCodeNone, false, false, daKillOne},
        {"ctrl ends the program", title, kCodeCtrl, false, false, daKillExe},
        {"shift starts a group", title, kCodeShift, false, false, daWorkGroup},
        {"ctrl+shift looks for groups", title, kCodeCtrlShift, false, false, daWorkGroupFind},
        {"ctrl+alt uses the window only", title, kCodeCtrlAlt, false, false, daKillOne},
        {"alt alone does nothing directly", title, kCodeAlt, false, false, daNothing},
        {"right ctrl is another code", title, rightCtrl, false, false, daNothing},
        {"right shift is another code", title, rightShift, false, false, daNothing},
        {"right alt is another code", title, rightAlt, false, false, daNothing},
        {"a letter is another code", title, codeOf({65}), false, false, daNothing},
        {"ask mode asks, no key", title, kCodeNone, false, true, daAsk},
        {"ask mode asks, ctrl", title, kCodeCtrl, false, true, daAsk},
        {"own window refused", QStringLiteral("Norva Tools"), kCodeNone, false, false, daRefuse},
        {"own window refused with ctrl", QStringLiteral("Norva Tools"), kCodeCtrl, false, false,
         daRefuse},
        {"own window refused with right alt", QStringLiteral("Norva Tools"), rightAlt, false, false,
         daRefuse},
        {"own window with left alt, direct", QStringLiteral("Norva Tools"), kCodeAlt, false, false,
         daNothing},
        {"own window with left alt, ask", QStringLiteral("Norva Tools"), kCodeAlt, false, true,
         daAsk},
        {"Velkor refused", QStringLiteral("Velkor"), kCodeShift, false, false, daRefuse},
        {"Velkor with left alt", QStringLiteral("Velkor"), kCodeAlt, false, true, daAsk},
        {"drop area always refused", QStringLiteral("Área de cancelamento"), kCodeAlt, false, true,
         daRefuse},
        {"killer page always refused", QStringLiteral("Norva - Arrastar e soltar matador!"),
         kCodeAlt, false, true, daRefuse},
        {"empty title refused", QString(), kCodeAlt, false, true, daRefuse},
        {"no window refused", QStringLiteral("noWindow"), kCodeAlt, false, true, daRefuse},
        {"protected refused", title, kCodeNone, true, false, daRefuse},
        {"protected refused in ask mode", title, kCodeCtrl, true, true, daRefuse},
        {"protected with left alt, ask", title, kCodeAlt, true, true, daAsk},
        {"protected with left alt, direct", title, kCodeAlt, true, false, daNothing},
    };
    // Ask mode turns every accepted code into daAsk. Own, Velkor and protected titles are refused
    // unless left Alt is held alone. The drop area, the killer page, an empty title and noWindow
    // are refused even then. askEmptyTitle is set only for a refused empty title, and
    // isDropRefused must agree with decideDrop on every row.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TDropDecision d = decideDrop(input(c));
        EXPECT_EQ(d.action, c.action);
        EXPECT_EQ(d.askEmptyTitle, c.action == daRefuse && c.title.isEmpty());
        EXPECT_EQ(isDropRefused(c.title, c.code, c.isProtected), c.action == daRefuse);
    }
}

TEST(KillerDropTest, TargetTheProgramCannotReadEndsTheDropBeforeAnyRule) {
    // With programFile never set, the result is daInvalid even for a title the refusal rules would
    // reject.
    TDropInput in;
    in.title = QStringLiteral("Norva Tools"); // would be refused
    in.code = kCodeNone;
    EXPECT_EQ(decideDrop(in).action, daInvalid);

    // A named but absent program ends the drop quietly, with or without protection mode.
    in.programFile = QStringLiteral("Falha");
    in.programExists = false;
    EXPECT_EQ(decideDrop(in).action, daNothing);
    in.protectionMode = true;
    EXPECT_EQ(decideDrop(in).action, daNothing);

    // Ctrl+Alt never looks the program up, so it needs none.
    in.programFile.reset();
    in.protectionMode = false;
    in.title = QStringLiteral("Editor");
    in.code = kCodeCtrlAlt;
    EXPECT_EQ(decideDrop(in).action, daKillOne);
}

// In protection mode an unprotected title, even our own, becomes daAddProtection whatever the ask
// mode, and an already protected one gives daNothing.
TEST(KillerDropTest, ProtectionModeAddsUnprotectedTitlesAndKillsNothing) {
    for (const QString &title : {QStringLiteral("Editor"), QStringLiteral("Norva Tools")}) {
        TDropInput in;
        in.title = title;
        in.programFile = QStringLiteral("/usr/bin/editor");
        in.programExists = true;
        in.protectionMode = true;
        in.askMode = true;
        EXPECT_EQ(decideDrop(in).action, daAddProtection) << title.toStdString();
        in.isProtected = true;
        EXPECT_EQ(decideDrop(in).action, daNothing) << title.toStdString();
    }
}

// The folder keeps its trailing separator for both slash styles. An explorer.exe file in any case
// gets an empty folder, while explorer.exe.bak is not treated that way. With no key held, the
// action is daKillOne.
TEST(KillerDropTest, ProgramFileSplitsIntoFolderAndNameAndExplorerKeepsNoFolder) {
    struct Split {
        QString file, folder, name;
    } cases[] = {
        {"/opt/app/editor", "/opt/app/", "editor"},
        {"C:\\Apps\\Editor.exe", "C:\\Apps\\", "Editor.exe"},
        {"/usr/lib/wine/explorer.exe", "", "explorer.exe"},
        {"C:\\Windows\\EXPLORER.EXE", "", "EXPLORER.EXE"},
        {"/opt/app/explorer.exe.bak", "/opt/app/", "explorer.exe.bak"},
    };
    for (const Split &c : cases) {
        TDropInput in;
        in.title = QStringLiteral("Pasta");
        in.programFile = c.file;
        in.programExists = true;
        const TDropDecision d = decideDrop(in);
        EXPECT_EQ(d.folder, c.folder) << c.file.toStdString();
        EXPECT_EQ(d.exeName, c.name) << c.file.toStdString();
        EXPECT_EQ(d.action, daKillOne);
    }
}

} // namespace
