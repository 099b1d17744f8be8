#include "process/ui/drag_killer.h"

#include "core/alert.h"
#include "core/process_util.h"
#include "core/trace_context.h"
#include "core/window_util.h"
#include "process/ui/kill_process_dialog.h"
#include "process/ui/cancel_pages.h"
#include "process/ui/killer_icon.h"
#include "widgets/form_placement.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QGroupBox>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

using norva::platform::kNoWindow;
using norva::platform::TScreenPoint;
using norva::platform::TWindowHandle;

namespace {

const QString kUnit = QStringLiteral("DragKiller");

} // namespace

TDragKiller::TDragKiller(TKillMan &aKillMan, TfrmKillerCancel *aPages,
                         norva::platform::TDesktopWindows &aDesktop,
                         norva::platform::IProcesses &aProcesses, QObject *aParent)
    : QObject(aParent), FKillMan(aKillMan), FPages(aPages), FDesktop(aDesktop),
      FProcesses(aProcesses) {
    p_Confirm = [](const QString &aQuestion) {
        return QMessageBox::warning(nullptr, QStringLiteral("Norva Tools"), aQuestion,
                                    QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
    };
    p_RunDialog = [](TfrmKillProcess &aDialog) {
        aDialog.adjustSize();
        PlaceForm(&aDialog, 5, 0);
        aDialog.exec();
    };
}

TDragKiller::~TDragKiller() = default;

TDropAction TDragKiller::DropAtGlobal(const QPoint &aGlobalPos) {
    // Qt's global coordinates are device independent; the display counts its own pixels.
    const QScreen *screen = QGuiApplication::screenAt(aGlobalPos);
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    return Drop(TScreenPoint{qRound(aGlobalPos.x() * ratio), qRound(aGlobalPos.y() * ratio)});
}

TDropAction TDragKiller::Drop(TScreenPoint aAt) {
    SetTrace(kUnit, QStringLiteral("imgKillerEndDrag"), QStringLiteral("Lendo alvo"));
    TDropInput in;
    in.code = KeyStateCode(FDesktop);
    const TWindowHandle window = FDesktop.WindowAt(aAt);
    const auto title = window == kNoWindow ? std::nullopt : FDesktop.WindowTitle(window);
    in.title = title ? QString::fromStdString(*title) : QStringLiteral("noWindow");
    if (in.code != kCodeCtrlAlt && FDesktop.HasDisplay()) {
        // The program of this very window, not of another window that carries the same title.
        const long pid = window == kNoWindow ? 0 : FDesktop.WindowPid(window);
        if (window != kNoWindow && pid <= 0) {
            // Neither the window nor the X server names its process: say so, not silence.
            ShowAlert(QStringLiteral("Não foi possível identificar o programa desta janela."),
                      talWarning);
            return daNothing;
        }
        const QString path = pid > 0 ? ProcessImagePath(pid, FProcesses) : QString();
        in.programFile = path.isEmpty() ? QStringLiteral("Falha") : path;
        in.programExists = QFileInfo(*in.programFile).isFile();
    }
    if (FPages) {
        in.protectionMode = FPages->CreatingProtectionList();
        in.isProtected = FPages->IsProtected(in.title);
    }
    in.askMode = p_AskToKill && p_AskToKill();

    const TDropDecision d = DecideDrop(in);
    TProcInfo target;
    target.FProcname = in.title;
    target.FProcPath = d.folder;
    target.FProcExeName = d.exeName;

    SetTraceStep(QStringLiteral("Agindo"));
    switch (d.action) {
    case daInvalid:
        ShowAlert(QStringLiteral("Soltar inválido...!"), talWarning);
        break;
    case daNothing:
        break;
    case daAddProtection:
        if (FPages)
            FPages->AddProtection(in.title);
        break;
    case daRefuse:
        refuse(in.title, d.askEmptyTitle, window);
        break;
    case daAsk:
        FWinDragFind = in.title + QStringLiteral(" Path: ") + in.programFile.value_or(QString());
        askAndKill(target);
        break;
    case daKillOne:
        FWinDragFind = in.title + QStringLiteral(" Path: ") + in.programFile.value_or(QString());
        FKillMan.killOne(in.title, QString(), QString());
        break;
    case daKillExe:
        FWinDragFind = in.title + QStringLiteral(" Path: ") + in.programFile.value_or(QString());
        FKillMan.KillExe(d.folder + d.exeName, true);
        break;
    case daWorkGroup:
    case daWorkGroupFind: {
        FWinDragFind = in.title + QStringLiteral(" Path: ") + in.programFile.value_or(QString());
        const auto &hook = d.action == daWorkGroup ? p_WorkGroup : p_WorkGroupFind;
        if (hook)
            hook(target);
        break;
    }
    }
    return d.action;
}

void TDragKiller::refuse(const QString &aTitle, bool aAskEmpty, TWindowHandle aWindow) {
    // Only the window that was dropped on, and only once: the next window under the pointer
    // was never chosen.
    if (aAskEmpty && p_Confirm &&
        p_Confirm(QStringLiteral("Esta janela está sem caption... Deseja matá-la. Pode ser "
                                 "perigoso!")))
        FDesktop.CloseWindow(aWindow);
    ShowAlert(QStringLiteral("Este procedimento está protegido! - ") + aTitle, talWarning);
}

void TDragKiller::askAndKill(const TProcInfo &aTarget) {
    TfrmKillProcess dialog;
    dialog.setProcInfo(aTarget);
    dialog.Inicializaar();
    dialog.showDialogOff(true);
    if (p_RunDialog)
        p_RunDialog(dialog);
    if (dialog.p_Cancelar())
        return;
    if (dialog.p_DialogOff() && p_SetAskToKillOff)
        p_SetAskToKillOff();
    const TProcInfo &chosen = dialog.p_ProcInfo();
    if (dialog.p_Mate() == QLatin1String("Processo")) {
        FKillMan.killOne(chosen.FProcname, QString(), QString());
        if (dialog.p_Registrar())
            registerTarget(chosen.FProcname, QString(), QString());
    } else {
        if (dialog.p_Todos())
            FKillMan.KillExe(chosen.FProcPath + chosen.FProcExeName, true);
        else
            FKillMan.killOne(chosen.FProcname, QString(), QString());
        if (dialog.p_Registrar())
            registerTarget(chosen.FProcname, chosen.FProcPath, chosen.FProcExeName);
    }
}

void TDragKiller::registerTarget(const QString &aTitle, const QString &aPath,
                                 const QString &aExeName) {
    FKillMan.add(aTitle, aPath, aExeName, true);
    FKillMan.save();
    if (FPages)
        FPages->RefillKillList();
}

TKillerIcon *TDragKiller::CreateIcon(QWidget *aArea, const QString &aProgramFolder) {
    auto *box = new QGroupBox(QStringLiteral("Arrastar e soltar matador"), aArea);
    box->setObjectName(QStringLiteral("grpDragKiller"));
    auto *icon = new TKillerIcon(aProgramFolder, box);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(icon, 0, Qt::AlignCenter);
    if (!aArea->layout())
        new QVBoxLayout(aArea);
    aArea->layout()->addWidget(box);
    connect(icon, &TKillerIcon::dropped, this, [this](QPoint aPos) { DropAtGlobal(aPos); });
    return icon;
}
