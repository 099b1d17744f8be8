/*
 * Turns a drop of the killer icon into an action. drop gathers a TDropInput from the desktop (keys
 * held, window under the point, its title, its program image), the protection pages and the ask
 * hook, passes it to decideDrop, and carries out the returned action through TKillMan, the pages
 * or the hooks. Asking goes through a TfrmKillProcess dialog whose answers choose between killing
 * one title or the whole executable, and whether to register the target. Registering saves the
 * kill list and refills the pages.
 */
#include "process/ui/drag_killer.h"

#include "core/alert.h"
#include "core/process_util.h"
#include "core/trace_context.h"
#include "core/window_util.h"
#include "process/ui/cancel_pages.h"
#include "process/ui/kill_process_dialog.h"
#include "process/ui/killer_icon.h"
#include "widgets/form_placement.h"

#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QVBoxLayout>

using norva::platform::kNoWindow;
using norva::platform::TScreenPoint;
using norva::platform::TWindowHandle;

namespace {

const QString kUnit = QStringLiteral("DragKiller");

} // namespace

TDragKiller::TDragKiller(TKillMan &killMan, TfrmKillerCancel *pages,
                         norva::platform::TDesktopWindows &desktop,
                         norva::platform::IProcesses &processes, QObject *parent)
    : QObject(parent), m_killMan(killMan), m_pages(pages), m_desktop(desktop),
      m_processes(processes) {
    // Default confirmation: a warning box whose default button is No, so answering with Enter
    // gives false.
    confirmHook = [](const QString &question) {
        return QMessageBox::warning(nullptr, QStringLiteral("Norva Tools"), question,
                                    QMessageBox::Yes | QMessageBox::No,
                                    QMessageBox::No) == QMessageBox::Yes;
    };
    // Default display sizes the dialog to its content, places it and runs it modally, so
    // askAndKill reads the answers only after it closes.
    runDialogHook = [](TfrmKillProcess &dialog) {
        dialog.adjustSize();
        placeForm(&dialog, 5, 0);
        dialog.exec();
    };
}

TDragKiller::~TDragKiller() = default;

TDropAction TDragKiller::dropAtGlobal(const QPoint &globalPos) {
    // Qt's global coordinates are device independent; the display counts its own pixels.
    const QScreen *screen = QGuiApplication::screenAt(globalPos);
    // With no screen under the point the ratio falls back to 1. Example: global (100, 50) on a
    // screen with ratio 1.5 becomes display pixels (150, 75).
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    return drop(TScreenPoint{qRound(globalPos.x() * ratio), qRound(globalPos.y() * ratio)});
}

TDropAction TDragKiller::drop(TScreenPoint at) {
    setTrace(kUnit, QStringLiteral("imgKillerEndDrag"), QStringLiteral("Lendo alvo"));
    TDropInput in;
    in.code = keyStateCode(m_desktop);
    const TWindowHandle window = m_desktop.windowAt(at);
    const auto title = window == kNoWindow ? std::nullopt : m_desktop.windowTitle(window);
    // No window, or a window whose title cannot be read, gives the title "noWindow".
    in.title = title ? QString::fromStdString(*title) : QStringLiteral("noWindow");
    // With Ctrl+Alt held or without a display the program lookup is skipped, programFile stays
    // unset, and the recorded path is empty.
    if (in.code != kCodeCtrlAlt && m_desktop.hasDisplay()) {
        // The program of this very window, not of another window that carries the same title.
        const long pid = window == kNoWindow ? 0 : m_desktop.windowPid(window);
        if (window != kNoWindow && pid <= 0) {
            // Neither the window nor the X server names its process: say so, not silence.
            showAlert(QStringLiteral("Não foi possível identificar o programa desta janela."),
                      talWarning);
            return daNothing;
        }
        const QString path = pid > 0 ? processImagePath(pid, m_processes) : QString();
        // A failed image lookup is recorded as "Falha", which is no file, so programExists is
        // false.
        in.programFile = path.isEmpty() ? QStringLiteral("Falha") : path;
        in.programExists = QFileInfo(*in.programFile).isFile();
    }
    if (m_pages) {
        in.protectionMode = m_pages->creatingProtectionList();
        in.isProtected = m_pages->isProtected(in.title);
    }
    // An unset askToKillHook counts as not asking.
    in.askMode = askToKillHook && askToKillHook();

    const TDropDecision d = decideDrop(in);
    TProcInfo target;
    target.m_procname = in.title;
    target.m_procPath = d.folder;
    target.m_procExeName = d.exeName;

    setTraceStep(QStringLiteral("Agindo"));
    switch (d.action) {
    case daInvalid:
        showAlert(QStringLiteral("Soltar inválido...!"), talWarning);
        break;
    case daNothing:
        break;
    case daAddProtection:
        if (m_pages)
            m_pages->addProtection(in.title);
        break;
    case daRefuse:
        refuse(in.title, d.askEmptyTitle, window);
        break;
    case daAsk:
        // Each acting case records title and program file in winDragFind before acting; invalid,
        // refused and protection drops keep the previous value.
        m_winDragFind = in.title + QStringLiteral(" Path: ") + in.programFile.value_or(QString());
        askAndKill(target);
        break;
    case daKillOne:
        m_winDragFind = in.title + QStringLiteral(" Path: ") + in.programFile.value_or(QString());
        m_killMan.killOne(in.title, QString(), QString());
        break;
    case daKillExe:
        m_winDragFind = in.title + QStringLiteral(" Path: ") + in.programFile.value_or(QString());
        m_killMan.killExe(d.folder + d.exeName, true);
        break;
    case daWorkGroup:
    case daWorkGroupFind: {
        m_winDragFind = in.title + QStringLiteral(" Path: ") + in.programFile.value_or(QString());
        // With the chosen hook unset, these drops only record winDragFind.
        const auto &hook = d.action == daWorkGroup ? workGroupHook : workGroupFindHook;
        if (hook)
            hook(target);
        break;
    }
    }
    return d.action;
}

// The close question is asked only when decideDrop flagged an empty title, and the protection
// alert shows whether or not the window was closed.
void TDragKiller::refuse(const QString &title, bool askEmpty, TWindowHandle window) {
    // Only the window that was dropped on, and only once: the next window under the pointer
    // was never chosen.
    if (askEmpty && confirmHook &&
        confirmHook(QStringLiteral("Esta janela está sem caption... Deseja matá-la. Pode ser "
                                   "perigoso!")))
        m_desktop.closeWindow(window);
    showAlert(QStringLiteral("Este procedimento está protegido! - ") + title, talWarning);
}

void TDragKiller::askAndKill(const TProcInfo &target) {
    TfrmKillProcess dialog;
    dialog.setProcInfo(target);
    dialog.inicializar();
    dialog.showDialogOff(true);
    if (runDialogHook)
        runDialogHook(dialog);
    // Cancel ends here: nothing is killed, registered or switched off.
    if (dialog.cancelar())
        return;
    if (dialog.dialogOff() && setAskToKillOffHook)
        setAskToKillOffHook();
    const TProcInfo &chosen = dialog.procInfo();
    if (dialog.mate() == QLatin1String("Processo")) {
        m_killMan.killOne(chosen.m_procname, QString(), QString());
        if (dialog.registrar())
            registerTarget(chosen.m_procname, QString(), QString());
    } else {
        if (dialog.todos())
            m_killMan.killExe(chosen.m_procPath + chosen.m_procExeName, true);
        else
            m_killMan.killOne(chosen.m_procname, QString(), QString());
        if (dialog.registrar())
            registerTarget(chosen.m_procname, chosen.m_procPath, chosen.m_procExeName);
    }
}

void TDragKiller::registerTarget(const QString &title, const QString &path,
                                 const QString &exeName) {
    // Adding, saving and refilling happen together, so the stored list and the pages show the new
    // entry at once.
    m_killMan.add(title, path, exeName, true);
    m_killMan.save();
    if (m_pages)
        m_pages->refillKillList();
}

TKillerIcon *TDragKiller::createIcon(QWidget *area, const QString &programFolder) {
    auto *box = new QGroupBox(QStringLiteral("Arrastar e soltar matador"), area);
    box->setObjectName(QStringLiteral("grpDragKiller"));
    auto *icon = new TKillerIcon(programFolder, box);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->addWidget(icon, 0, Qt::AlignCenter);
    // An area without a layout gets a vertical one, so the box can be appended.
    if (!area->layout())
        new QVBoxLayout(area);
    area->layout()->addWidget(box);
    // Each release of the icon runs a full drop; the returned action is discarded.
    connect(icon, &TKillerIcon::dropped, this, [this](QPoint pos) { dropAtGlobal(pos); });
    return icon;
}
