// The ordered start-up of the main window and the main settings it applies.
#include "shell/main_window.h"

#include "appearance/ui/appearance_area.h"
#include "connectivity/ui/connectivity_area.h"
#include "core/alert.h"
#include "core/app_folders.h"
#include "core/crash_marker.h"
#include "core/exception.h"
#include "core/log.h"
#include "core/settings_document.h"
#include "core/version_info.h"
#include "process/kill_man.h"
#include "process/ui/process_area.h"
#include "shell/about_window.h"
#include "shell/alert_window.h"
#include "shell/app_icons.h"
#include "shell/control_panel.h"
#include "shell/crash_report_window.h"
#include "widgets/form_placement.h"
#include "widgets/roll_image.h"
#include "widgets/splash_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QSpinBox>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>
#include <QToolBox>

#include <cstdio>

namespace {
const QString kTitle = QStringLiteral("Norva Tools");

// Runs an action from the event loop once a widget has been painted for the first time.
class TAfterFirstPaint : public QObject {
public:
    TAfterFirstPaint(QWidget *aWidget, std::function<void()> aAction)
        : QObject(aWidget), FAction(std::move(aAction)) {
        aWidget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *aWatched, QEvent *aEvent) override {
        if (aEvent->type() == QEvent::Paint && FAction) {
            aWatched->removeEventFilter(this);
            QTimer::singleShot(0, aWatched, std::move(FAction));
            FAction = nullptr;
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> FAction;
};
} // namespace

void TfrmPrincNew::Splash(const QString &aText, int aProgress) {
    if (!FSplash)
        return;
    FSplash->ChangeWorkInfo(aText);
    FSplash->AddInfo(aText);
    FSplash->SetProgress(aProgress);
}

bool TfrmPrincNew::Inicializar() {
    ResetStartState();
    const QStringList unwritable = PrepareFolders();
    // The kill list, then the monitors' workers (the shutdown waits for them in that order).
    CreateKillMan();
    RegisterMonitorWorkers();
    ApplyStyleAndOpenSettings();
    OpenProtectionList();
    OpenLog();
    ShowStartSplash();
    Splash(QStringLiteral("Inicializando o aplicativo..."), 2);
    BuildControlPanel();
    WarnUnwritableFolders(unwritable);
    Splash(QStringLiteral("Forms básicos criados..."), 10);
    Splash(QStringLiteral("Criação do log concluida"), 15);
    ShowFirstPages();
    ScanProcessesAtStart();
    FinishStartSplash();
    // Centred on the first monitor.
    PlaceForm(this, 5, 0);
    if (!CheckAccessThenCrashMarker())
        return false;
    OpenForUser();
    RestoreRollStates();
    InstallShortcuts();
    StartMonitors();
    FinishStart();
    return true;
}

// Window state, shortcuts, the error reporter and the version.
void TfrmPrincNew::ResetStartState() {
    setWindowState(Qt::WindowNoState);
    FHideFormCount = 1;
    chkDesabilitarTeclas->setChecked(false);
    FShortCutState = false;
    TMyException::instance().p_OnException = [this](const QString &aText) { OnOSError(aText); };
    FCanClose = QStringLiteral("No");

    FVersion = FOptions.version;
    if (FVersion.isEmpty())
        FVersion = VersionValue(QStringLiteral("FileVersion"),
                                ReadVersionInfo(QCoreApplication::applicationFilePath()));
}

// Sets and creates the folders; returns those the settings cannot be written to.
QStringList TfrmPrincNew::PrepareFolders() {
    SetAppFolders(FFolders);
    for (const QString &failed : CreateAppFolders(FFolders))
        AddLog(QStringLiteral("Não foi possível criar a pasta ") + failed);
    // Every save there would fail, and the log with them: said once, when alerts can show.
    return UnwritableSettingsFolders(FFolders);
}

void TfrmPrincNew::ApplyStyleAndOpenSettings() {
    // The style window (made with the window, so its skin was there before any widget was
    // polished) applies its style to the main window.
    frmStyle->aplicarStilo(this);
    FIniPrinc = std::make_unique<TIniManager>(FFolders.SettingsFolder, QStringLiteral("AppPrinc"),
                                              QStringLiteral(".iniEx"));
}

// The protection list, seeded from a template beside the executable.
void TfrmPrincNew::OpenProtectionList() {
    const QString protectName = QStringLiteral("ProtectList.iniEx");
    const QString protectUser = FFolders.SettingsFolder + protectName;
    const QString protectTemplate = FFolders.ProgramFolder + protectName;
    if (!QFile::exists(protectUser) && QFile::exists(protectTemplate))
        QFile::copy(protectTemplate, protectUser);
    FProtectionList = std::make_unique<TIniManager>(
        FFolders.SettingsFolder, QStringLiteral("ProtectList"), QStringLiteral(".iniEx"));
}

void TfrmPrincNew::OpenLog() {
    SetLogFile(FFolders.SettingsFolder + QStringLiteral("Log.log"));
    AddLog(QStringLiteral("Inicialização do procedimento"));
}

void TfrmPrincNew::ShowStartSplash() {
    if (!FOptions.showSplash)
        return;
    FSplash = new TformSplash;
    FSplash->setAttribute(Qt::WA_DeleteOnClose);
    FSplash->setWindowTitle(QStringLiteral("Iniciando o Norva Tools"));
    FSplash->SetIcon(AppIcon(FFolders.ProgramFolder));
    FSplash->SetWelcomeText(QStringLiteral("Bem-vindo ao Norva Tools"));
    FSplash->SetVersionText(FVersion);
    FSplash->StartClock();
    FSplash->show();
}

void TfrmPrincNew::WarnUnwritableFolders(const QStringList &aUnwritable) {
    if (aUnwritable.isEmpty())
        return;
    const QString text = QStringLiteral("Não é possível gravar em %1. As configurações não "
                                        "serão salvas.")
                             .arg(aUnwritable.join(QStringLiteral(", ")));
    AddLog(text);
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    ShowAlert(text, talWarning);
}

// Navigation and pages.
void TfrmPrincNew::ShowFirstPages() {
    SelectNavPage(0);
    Splash(QStringLiteral("Dados do aplicativo inicializados..."), 25);
    ShowPage(pgPrinc, QStringLiteral("Abertura"));
    frmKillerCancel->pages()->setCurrentIndex(0);
    Splash(QStringLiteral("Páginas criadas..."), 35);
    Splash(QStringLiteral("Procurando processos... Aguarde por favor!"), 35);
}

// The first full scan of the main process monitor.
void TfrmPrincNew::ScanProcessesAtStart() {
    AddLog(QStringLiteral("Inicialização completa... buscando janelas abertas..."));
    FSplashStart = QDateTime::currentDateTime();
    if (FSplash) {
        FSplash->SetStartTime(FSplashStart);
        // The scan counts its updates against a maximum of 300.
        FMemMonitor->p_Progress = [this](int aCount) {
            if (FSplash)
                FSplash->SetProgress(35 + aCount * 40 / 300);
        };
    }
    FMemMonitor->StartupFill();
    FMemMonitor->p_Progress = nullptr;
    AddLog(QStringLiteral("busca de janelas abertas completa..."));
    FSplashEnd = QDateTime::currentDateTime();
    if (FSplash)
        FSplash->SetEndTime(FSplashEnd);
}

// The automatic interval is what the scan took, in whole seconds.
void TfrmPrincNew::FinishStartSplash() {
    Splash(QStringLiteral("Inicialização concluida..."), 75);
    AddLog(QStringLiteral("Lendo e aplicando configurações do usuário"));
    Splash(QStringLiteral("Leitura do ini finalizada"), 100);
    if (FSplash) {
        FSplash->StopClock();
        FSplash->HideTimeLabels();
    }
    FAutoInterval = ClampAutoInterval(FSplashStart.secsTo(FSplashEnd) % 60);
}

// Access, then the crash marker; false when access is refused.
bool TfrmPrincNew::CheckAccessThenCrashMarker() {
    AddLog(QStringLiteral("Tratamento de Crash"));
    if (p_AccessPrompt && !p_AccessPrompt()) {
        FCanClose = QStringLiteral("Can");
        FShutdownDone = true; // nothing was started that needs an orderly end
        if (FSplash)
            FSplash->close();
        return false;
    }
    HandleCrashMarker();
    return true;
}

void TfrmPrincNew::OpenForUser() {
    FSentinelInit = false;
    trayIcon->setVisible(true);
    if (QSystemTrayIcon::supportsMessages() && QSystemTrayIcon::isSystemTrayAvailable())
        trayIcon->showMessage(QStringLiteral("Vemi App"), kTitle);
    tmrIDLE.start();
    AddLog(QStringLiteral("Abrindo app para o usuário..."));
    setWindowTitle(kTitle);
    if (FSplash) {
        FSplash->close();
        FSplash = nullptr;
    }
}

// The roll document and the stored states of the strips.
void TfrmPrincNew::RestoreRollStates() {
    FRollDoc = std::make_unique<TRollDocument>(FFolders.SettingsFolder);
    if (const TRollStates states = FRollDoc->Apply(FRolls); states.Monitor)
        FMonitorI = *states.Monitor;
}

void TfrmPrincNew::InstallShortcuts() {
    FShortcuts = new TShortcutFilter(this, [this] { return ShortcutsDisabled(); }, this);
    connect(FShortcuts, &TShortcutFilter::shortcut, this, &TfrmPrincNew::OnShortcut);
    qApp->installEventFilter(FShortcuts);
}

void TfrmPrincNew::StartMonitors() {
    // The main monitor follows "Ativo".
    OnAtivoChanged(chkAtivo->isChecked());
    // The services are asked once as soon as the window is on screen, so their page tells at
    // once whether a service manager answers rather than after the first services tick.
    new TAfterFirstPaint(this, [this] {
        if (!FShuttingDown && !FShutdownDone) FServicesPage->Tick();
    });
}

void TfrmPrincNew::FinishStart() {
    // A crash report stays in front; the main window steps aside.
    if (frmCrashReport) {
        frmCrashReport->raise();
        FRolls.Vert->RollForm(RollIn);
        move(20, 20);
    }
    // The monitors' states, for pausing and resuming them around idleness.
    FMainState = chkAtivo->isChecked();
    FMarkState = FMemMonitor->cxChkBoxWinMarkAtivo->isChecked();
    // Alerts of the start-up show once the main window is up.
    QTimer::singleShot(0, frmAlert, [alert = frmAlert] { alert->HoldAlerts(false); });
    if (FExitPending)
        QTimer::singleShot(0, this, &TfrmPrincNew::RequestOrderlyExit);
}

namespace {
// A process monitor's passes as background work the shutdown waits for.
class TMonitorWorker : public IShutdownWorker {
public:
    TMonitorWorker(TMemMonitor &aMonitor, bool aMark) : FMonitor(aMonitor), FMark(aMark) {}
    int ThreadCount() const override {
        return FMark ? FMonitor.MarkThreads() : FMonitor.MainThreads();
    }
    // Passes see the closing flag and stop at the next entry.
    void CancelWork() override {}

private:
    TMemMonitor &FMonitor;
    bool FMark;
};

// The kill list as background work the shutdown waits for.
class TKillManWorker : public IShutdownWorker {
public:
    explicit TKillManWorker(TKillMan &aKillMan) : FKillMan(aKillMan) {}
    int ThreadCount() const override { return FKillMan.p_ThreadCount(); }
    void CancelWork() override { FKillMan.CancelWork(); }

private:
    TKillMan &FKillMan;
};
} // namespace

void TfrmPrincNew::RegisterMonitorWorkers() {
    FMainMonitorWorker = std::make_unique<TMonitorWorker>(*FMemMonitor, false);
    FMarkMonitorWorker = std::make_unique<TMonitorWorker>(*FMemMonitor, true);
    RegisterWorker(FMainMonitorWorker.get(), [this] { FMemMonitor->FreeMain(); });
    RegisterWorker(FMarkMonitorWorker.get(), [this] { FMemMonitor->FreeMark(); });
}

void TfrmPrincNew::CreateKillMan() {
    FKillMan = new TKillMan(FFolders.DataFolder);
    FKillWorker = std::make_unique<TKillManWorker>(*FKillMan);
    RegisterWorker(FKillWorker.get(), [this] {
        FMemMonitor->FreePidResume();
        delete FDragKiller;
        FDragKiller = nullptr;
        delete FKillMan;
        FKillMan = nullptr;
    });

    // The drag-and-drop killer on the cancelling page.
    FDragKiller = new TDragKiller(*FKillMan, frmKillerCancel);
    FDragKiller->CreateIcon(frmKillerCancel->areaPage(), FFolders.ProgramFolder);
    FDragKiller->p_AskToKill = [this] { return FAskToKill; };
    FDragKiller->p_SetAskToKillOff = [this] {
        FAskToKill = false;
        frmControlPanel->chkAskToKill->setChecked(false);
        SaveSettings();
    };
}

bool TfrmPrincNew::SaveSettings() {
    return FIniPrinc && SaveMainSettings(*FIniPrinc, CurrentSettings());
}

void TfrmPrincNew::BuildControlPanel() {
    frmControlPanel = new TfrmControlPanel;
    DockControl(frmControlPanel, FPages[pgConfig]);

    frmAlert = new TfrmAlert;
    frmAlert->Inicializar(FFolders.SettingsFolder);
    frmAlert->HoldAlerts(true);
    StopCollectingAlerts();
    frmControlPanel->AddPage(frmAlert, QStringLiteral("Alertas"));
    connect(frmAlert, &TfrmAlert::focusEntered, this, &TfrmPrincNew::ForceShortcutsOff);
    connect(frmAlert, &TfrmAlert::focusLeft, this, &TfrmPrincNew::RestoreShortcuts);

    // The connection check is a tool of its own; its tab waits for it.
    auto *connection = new QLabel(
        QStringLiteral("A verificação de conexão ainda não está disponível nesta versão."));
    connection->setObjectName(QStringLiteral("tabConexao"));
    connection->setAlignment(Qt::AlignCenter);
    connection->setEnabled(false);
    frmControlPanel->AddPage(connection, QStringLiteral("Conexão"));

    connect(frmControlPanel->chkAskToKill, &QCheckBox::toggled, this,
            [this](bool aOn) { FAskToKill = aOn; });
    connect(frmControlPanel->chkAskToKillG, &QCheckBox::toggled, this,
            [this](bool aOn) { FAskToKillG = aOn; });
    connect(frmControlPanel->spinTimeToKillG, &QSpinBox::valueChanged, this,
            [this](int aValue) { FTimeToKillG = aValue; });
}

void TfrmPrincNew::FillControlPanel() {
    // The mail, feedback and about pages are only needed once the panel is shown; making them
    // then keeps them out of the start-up.
    if (FPanelFilled || !frmControlPanel)
        return;
    FPanelFilled = true;
    auto *smtp = new TfrmSMTPConfig;
    smtp->Inicializar(FFolders.SettingsFolder);
    frmControlPanel->AddPage(smtp, QStringLiteral("E-mail"));
    connect(smtp, &TfrmSMTPConfig::focusEntered, this, &TfrmPrincNew::ForceShortcutsOff);
    connect(smtp, &TfrmSMTPConfig::focusLeft, this, &TfrmPrincNew::RestoreShortcuts);

    auto *feedback = new TfrmSugestoes;
    feedback->Inicializar(FFolders.SettingsFolder);
    frmControlPanel->AddPage(feedback, QStringLiteral("Sugestões"));
    connect(feedback, &TfrmSugestoes::focusEntered, this, &TfrmPrincNew::ForceShortcutsOff);
    connect(feedback, &TfrmSugestoes::focusLeft, this, &TfrmPrincNew::RestoreShortcuts);

    auto *about = new TfrmSobreA;
    about->Inicializar(kTitle, FVersion);
    frmControlPanel->AddPage(about, QStringLiteral("Sobre"));
}

void TfrmPrincNew::HandleCrashMarker() {
    TCrashMarker marker(FFolders.SettingsFolder);
    const bool existed = marker.Exists();
    ApplyMainSettings(ReadMainSettings(*FIniPrinc));
    const TCrashMarker::TStartState state = marker.MarkStart();
    if (!state.written)
        AddLog(QStringLiteral("Não foi possível gravar ") + marker.FileName());
    if (existed && state.crashed)
        ShowCrashReport();
}

void TfrmPrincNew::ShowCrashReport() {
    frmCrashReport = new TfrmCrashReport;
    frmCrashReport->setAttribute(Qt::WA_DeleteOnClose);
    if (FSplash) {
        FSplash->close();
        FSplash = nullptr;
    }
    frmCrashReport->Inicializar(FFolders.SettingsFolder);
    frmCrashReport->setWindowFlag(Qt::WindowStaysOnTopHint);
    frmCrashReport->show();
    frmCrashReport->raise();
    ClearLogFile(LogFile());
}

void TfrmPrincNew::ApplyMainSettings(const TMainSettings &aSettings) {
    chkSempreVisivel->setChecked(aSettings.SempreVisivel);
    chkAutomatico->setChecked(aSettings.IntervalAuto);
    if (!aSettings.IntervalAuto)
        spinIntervalo->setValue(aSettings.Intervalo);
    // "Ativo" after the interval, whose change switches the monitors off.
    chkAtivo->setChecked(aSettings.Ativo);
    if (aSettings.Ativo && p_SetMarkMonitor)
        p_SetMarkMonitor(true);
    FAskToKill = aSettings.AskToKill;
    FAskToKillG = aSettings.AskToKillG;
    FTimeToKillG = aSettings.TimeToKillG;
    frmControlPanel->chkAskToKill->setChecked(FAskToKill);
    frmControlPanel->chkAskToKillG->setChecked(FAskToKillG);
    frmControlPanel->spinTimeToKillG->setValue(FTimeToKillG);
    // The protection list and the kill list, read with the settings.
    if (FProtectionList)
        frmKillerCancel->FillProtectionList(*FProtectionList);
    if (FKillMan) {
        FKillMan->load();
        frmKillerCancel->FillKillList(*FKillMan);
    }
}

TMainSettings TfrmPrincNew::CurrentSettings() const {
    TMainSettings s;
    s.Ativo = chkAtivo->isChecked();
    s.SempreVisivel = chkSempreVisivel->isChecked();
    s.IntervalAuto = chkAutomatico->isChecked();
    s.Intervalo = spinIntervalo->value();
    s.AskToKill = FAskToKill;
    s.AskToKillG = FAskToKillG;
    s.TimeToKillG = FTimeToKillG;
    return s;
}

void TfrmPrincNew::OnOSError(const QString &aText) {
    if (!aText.contains(QStringLiteral("Erro do Sistem Operacional")))
        return;
    QMessageBox::critical(
        this, kTitle,
        QStringLiteral("Ocorreu um erro inesperado no Sistema Operacional\n"
                       "Por favor! Reinicie o aplicativo para corrigir o problema.\n"
                       "O sistema será abortado agora.\nObrigado pela compreensão!") +
            aText);
    Terminate(1);
}
