#include "process/ui/mem_monitor.h"

#include "core/alert.h"
#include "core/exception.h"
#include "core/util_format.h"
#include "process/kill_man.h"
#include "process/mem_history.h"
#include "process/proc_grid_model.h"
#include "process/ui/memory_chart.h"
#include "process/ui/pid_resume_window.h"
#include "widgets/file_properties_dialog.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kNoAmount = QStringLiteral("0,0 GB");
const QString kNoCount = QStringLiteral("0,0");

QLabel *ValueLabel(QWidget *aParent, const QString &aName, const QString &aText = kNoAmount) {
    auto *label = new QLabel(aText, aParent);
    label->setObjectName(aName);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}
} // namespace

TMemMonitor::TMemMonitor(QWidget *aMainPage, QWidget *aMarkTab, QWidget *aResumePage,
                         QTimer &aWinMark, QTimer &aWinMarkThread,
                         norva::platform::IProcesses &aProcesses,
                         norva::platform::TDesktopWindows &aDesktop, QObject *aParent)
    : QObject(aParent), FProcesses(aProcesses), FDesktop(aDesktop), tmrWinMark(aWinMark),
      tmrWinMarkThread(aWinMarkThread),
      FCommon(std::make_unique<TMemProcessCommon>(aProcesses, aDesktop)),
      FHistory(std::make_unique<TMemHistory>()) {
    qRegisterMetaType<TPassFigures>();
    FCommon->p_Closing = [this] { return p_Closing && p_Closing(); };
    // The window the main page sits in is the main window; not created yet: none.
    FCommon->p_OwnWindow = [page = QPointer<QWidget>(aMainPage)] {
        return page ? static_cast<norva::platform::TWindowHandle>(page->window()->internalWinId())
                    : norva::platform::kNoWindow;
    };
    FMainModel = new TProcGridModel(this);
    FMarkModel = new TProcGridModel(this);
    BuildMainPage(aMainPage);
    BuildMarkTab(aMarkTab);
    BuildResumePage(aResumePage);
}

TMemMonitor::~TMemMonitor() {
    delete FMainList.data();
    delete FMarkList.data();
    delete frmPidResume.data();
}

int TMemMonitor::Interval() const { return p_Interval ? qMax(1, p_Interval()) : 1; }

// ---- widgets ------------------------------------------------------------------------------

QTableView *TMemMonitor::BuildGrid(QWidget *aParent, TProcGridModel *aModel, bool aMain) {
    auto *grid = new QTableView(aParent);
    grid->setObjectName(aMain ? QStringLiteral("advStrGridProcess")
                              : QStringLiteral("advStrGridProcMark"));
    grid->setModel(aModel);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setStretchLastSection(true);
    const int widths[kProcGridColumns] = {70, 220, 130, 200, 60, 90, 90, 90, 90, 50, 160};
    for (int column = 0; column < kProcGridColumns; ++column)
        grid->setColumnWidth(column, widths[column]);
    // Grid rows count the header as row 0.
    connect(grid, &QTableView::doubleClicked, this,
            [this, aMain](const QModelIndex &aIndex) { OpenPidResume(aMain, aIndex.row() + 1); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *menu = new QMenu(grid);
    auto *properties = menu->addAction(QStringLiteral("Propriedades"));
    properties->setObjectName(aMain ? QStringLiteral("P1") : QStringLiteral("P2"));
    auto *kill = menu->addAction(QStringLiteral("Matar processo principal"));
    kill->setObjectName(aMain ? QStringLiteral("M1") : QStringLiteral("M2"));
    connect(grid, &QWidget::customContextMenuRequested, this, [=, this](const QPoint &aPos) {
        const QModelIndex index = grid->indexAt(aPos);
        if (!index.isValid())
            return;
        grid->selectRow(index.row());
        QAction *chosen = menu->exec(grid->viewport()->mapToGlobal(aPos));
        if (chosen == properties)
            ShowProperties(aMain, index.row() + 1);
        else if (chosen == kill)
            KillMainProcess(aMain, index.row() + 1);
    });
    return grid;
}

void TMemMonitor::BuildMainPage(QWidget *aPage) {
    auto *layout = new QVBoxLayout(aPage);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Memória total por PID:"), aPage));
    lblWinTopTotal = ValueLabel(aPage, QStringLiteral("lblWinTopTotal"));
    top->addWidget(lblWinTopTotal);
    top->addSpacing(24);
    top->addWidget(new QLabel(QStringLiteral("Memória acumulada:"), aPage));
    lblWinMemAcu = ValueLabel(aPage, QStringLiteral("lblWinMemAcu"));
    top->addWidget(lblWinMemAcu);
    top->addStretch(1);
    lblAction = new QLabel(QStringLiteral("0 0 0"), aPage);
    lblAction->setObjectName(QStringLiteral("lblAction"));
    lblAction->setToolTip(
        QStringLiteral("Passagens em execução: principal, marca e serviços"));
    top->addWidget(lblAction);
    layout->addLayout(top);
    advStrGridProcess = BuildGrid(aPage, FMainModel, true);
    layout->addWidget(advStrGridProcess, 1);
}

void TMemMonitor::BuildMarkTab(QWidget *aTab) {
    auto *layout = new QVBoxLayout(aTab);
    auto *buttons = new QHBoxLayout;
    cxBtnMarkCreate = new QPushButton(QStringLiteral("Criar marca para monitoramento"), aTab);
    cxBtnMarkCreate->setObjectName(QStringLiteral("cxBtnMarkCreate"));
    cxBtnWinMarkCloseMark = new QPushButton(QStringLiteral("Fechar marca"), aTab);
    cxBtnWinMarkCloseMark->setObjectName(QStringLiteral("cxBtnWinMarkCloseMark"));
    cxChkBoxWinMarkAtivo = new QCheckBox(QStringLiteral("Ativo"), aTab);
    cxChkBoxWinMarkAtivo->setObjectName(QStringLiteral("cxChkBoxWinMarkAtivo"));
    cxChkBoxWinMarkAtivo->setEnabled(false);
    jvLed2 = new QLabel(aTab);
    jvLed2->setObjectName(QStringLiteral("jvLed2"));
    jvLed2->setFixedSize(14, 14);
    jvLed2->setToolTip(QStringLiteral("Acende enquanto a marca é atualizada"));
    SetLed(false);
    buttons->addWidget(cxBtnMarkCreate);
    buttons->addWidget(cxBtnWinMarkCloseMark);
    buttons->addSpacing(16);
    buttons->addWidget(cxChkBoxWinMarkAtivo);
    buttons->addWidget(jvLed2);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto *labels = new QHBoxLayout;
    labels->addWidget(new QLabel(QStringLiteral("Início da marca:"), aTab));
    lblWinMarkStartTime = ValueLabel(aTab, QStringLiteral("lblWinMarkStartTime"),
                                     QStringLiteral("dd/mm/yyy 00:00:00"));
    labels->addWidget(lblWinMarkStartTime);
    labels->addSpacing(24);
    labels->addWidget(new QLabel(QStringLiteral("Memória total por PID:"), aTab));
    lblWinMarkPidMemTotal = ValueLabel(aTab, QStringLiteral("lblWinMarkPidMemTotal"));
    labels->addWidget(lblWinMarkPidMemTotal);
    labels->addSpacing(24);
    labels->addWidget(new QLabel(QStringLiteral("Memória acumulada:"), aTab));
    lblWinMarkMemAcuTotal = ValueLabel(aTab, QStringLiteral("lblWinMarkMemAcuTotal"));
    labels->addWidget(lblWinMarkMemAcuTotal);
    labels->addStretch(1);
    layout->addLayout(labels);

    advStrGridProcMark = BuildGrid(aTab, FMarkModel, false);
    layout->addWidget(advStrGridProcMark, 1);

    connect(cxBtnMarkCreate, &QPushButton::clicked, this, &TMemMonitor::CreateMark);
    connect(cxBtnWinMarkCloseMark, &QPushButton::clicked, this, &TMemMonitor::CloseMark);
    connect(cxChkBoxWinMarkAtivo, &QCheckBox::toggled, this, &TMemMonitor::OnMarkSwitch);
}

void TMemMonitor::BuildResumePage(QWidget *aPage) {
    auto *layout = new QVBoxLayout(aPage);
    auto *groups = new QHBoxLayout;
    const auto group = [&](const QString &aTitle) {
        auto *box = new QGroupBox(aTitle, aPage);
        auto *form = new QFormLayout(box);
        groups->addWidget(box);
        return form;
    };
    QFormLayout *main = group(QStringLiteral("Gerenciador principal"));
    lblWinResPrincProcAtive = ValueLabel(aPage, QStringLiteral("lblWinResPrincProcAtive"), kNoCount);
    lblWinResProcInative = ValueLabel(aPage, QStringLiteral("lblWinResProcInative"), kNoCount);
    lblWinResMemTotalStr = ValueLabel(aPage, QStringLiteral("lblWinResMemTotalStr"));
    main->addRow(QStringLiteral("Processos ativos:"), lblWinResPrincProcAtive);
    main->addRow(QStringLiteral("Processos inativos:"), lblWinResProcInative);
    main->addRow(QStringLiteral("Total de memória utilizada:"), lblWinResMemTotalStr);
    QFormLayout *mark = group(QStringLiteral("Marca de monitoramento"));
    lblWinResMarkProcAtive = ValueLabel(aPage, QStringLiteral("lblWinResMarkProcAtive"), kNoCount);
    lblWinResMarkProcInative =
        ValueLabel(aPage, QStringLiteral("lblWinResMarkProcInative"), kNoCount);
    lblWinResMarkMemTotal = ValueLabel(aPage, QStringLiteral("lblWinResMarkMemTotal"));
    mark->addRow(QStringLiteral("Processos ativos:"), lblWinResMarkProcAtive);
    mark->addRow(QStringLiteral("Processos inativos:"), lblWinResMarkProcInative);
    mark->addRow(QStringLiteral("Total de memória utilizada:"), lblWinResMarkMemTotal);
    QFormLayout *machine = group(QStringLiteral("Computador"));
    lblWinMemFisica = ValueLabel(aPage, QStringLiteral("lblWinMemFisica"));
    lbl1WinMemDisponivel = ValueLabel(aPage, QStringLiteral("lbl1WinMemDisponivel"));
    lblTotMeuUsada = ValueLabel(aPage, QStringLiteral("lblTotMeuUsada"));
    lblHora = ValueLabel(aPage, QStringLiteral("lblHora"), QStringLiteral("Aguarde..."));
    machine->addRow(QStringLiteral("Total de memória Física:"), lblWinMemFisica);
    machine->addRow(QStringLiteral("Total de memória disponível:"), lbl1WinMemDisponivel);
    machine->addRow(QStringLiteral("Total de memória Usada:"), lblTotMeuUsada);
    machine->addRow(QStringLiteral("Tempo em execução:"), lblHora);
    layout->addLayout(groups);

    auto *chartBox = new QGroupBox(QStringLiteral("Memória nos últimos 10 minutos"), aPage);
    auto *chartLayout = new QVBoxLayout(chartBox);
    chtMemory = new TMemoryChart(FHistory.get(), chartBox);
    chtMemory->setObjectName(QStringLiteral("chtMemory"));
    chartLayout->addWidget(chtMemory);
    layout->addWidget(chartBox, 1);
}

void TMemMonitor::SetLed(bool aOn) {
    jvLed2->setStyleSheet(aOn ? QStringLiteral("background:#2ecc40;border:1px solid #1b7a26;"
                                               "border-radius:7px;")
                              : QStringLiteral("background:#3b4a3d;border:1px solid #222;"
                                               "border-radius:7px;"));
    jvLed2->setProperty("on", aOn);
}

// ---- start-up and passes ------------------------------------------------------------------

void TMemMonitor::StartupFill() {
    auto *list = new TMemProcMan(FMainModel, FCommon.get(), this);
    FMainList = list;
    FCommon->p_MainList = list;
    list->setAtivo(true);
    list->setIsMain(true);
    connect(list, &TMemProcMan::passFinished, this, &TMemMonitor::OnPassFinished);
    list->Zera();
    FCommon->setMemTotal(0);
    list->setMemAcu(-1);
    list->setMemByPid(-1);
    FCommon->p_Progress = p_Progress;
    if (!FCommon->GetWindowsList(*list))
        TMyException::instance().SetiLogString(
            QStringLiteral("Erro busca proc princ: a lista de janelas não pôde ser lida"));
    FCommon->p_Progress = nullptr;
    FMainModel->BeginUpdate();
    for (int i = 0; i < list->p_Count(); ++i)
        if (list->findByProcPid(list->p_Procs()[i]->FProcessPid) >= 0)
            list->addInGrid();
    FMainModel->EndUpdate();
    const QString total = FormatSize(list->GetMemTotal());
    lblWinTopTotal->setText(total);
    lblWinMemAcu->setText(total);
    list->setBlocked(true);
}

void TMemMonitor::OnMainTick() {
    if (!FMainList || FMainList->p_PassRunning() || !p_MainSwitch || !p_MainSwitch())
        return;
    if (p_TakeRun && !p_TakeRun(1))
        return;
    FMainList->setAtivo(true);
    FMainList->setIsMain(true);
    FMainList->StartPass();
}

void TMemMonitor::NewMarkList() {
    delete FMarkList.data();
    auto *list = new TMemProcMan(
        FMarkModel, std::make_unique<TMemProcessCommon>(FProcesses, FDesktop), this);
    list->p_Commont().p_MainList = FMainList.data();
    list->p_Commont().p_Closing = [this] { return p_Closing && p_Closing(); };
    connect(list, &TMemProcMan::passFinished, this, &TMemMonitor::OnPassFinished);
    FMarkList = list;
}

void TMemMonitor::OnMarkTick() {
    if (!cxChkBoxWinMarkAtivo->isChecked())
        return;
    if (!FMarkList)
        NewMarkList();
    if (FMarkList->p_PassRunning() || (p_TakeRun && !p_TakeRun(2)))
        return;
    FMarkList->Zera();
    FMarkList->setAtivo(cxChkBoxWinMarkAtivo->isChecked());
    if (!FMarkList->p_Ativo())
        return;
    FMarkList->setIsMain(false);
    SetLed(true); // until the pass has ended
    FMarkList->StartPass();
}

void TMemMonitor::OnWinMarkTick() {
    if (cxBtnMarkCreate->isEnabled())
        cxBtnMarkCreate->setEnabled(false);
}

void TMemMonitor::OnPassFinished(const TPassFigures &aFigures) {
    if (aFigures.isMain) {
        const QString total = FormatSize(aFigures.maxMemByPid);
        lblWinTopTotal->setText(total);
        lblWinResPrincProcAtive->setText(QString::number(aFigures.countActive));
        lblWinResProcInative->setText(QString::number(aFigures.countInative));
        lblWinResMemTotalStr->setText(total);
        FLastMain = aFigures.aliveTotal;
    } else {
        lblWinMarkPidMemTotal->setText(FormatSize(aFigures.maxMemByPid));
        lblWinMarkMemAcuTotal->setText(FormatSize(aFigures.maxMemAcu));
        lblWinResMarkMemTotal->setText(lblWinMarkMemAcuTotal->text());
        lblWinResMarkProcAtive->setText(QString::number(aFigures.countActive));
        lblWinResMarkProcInative->setText(QString::number(aFigures.countInative));
        FLastMark = aFigures.aliveTotal;
        SetLed(false);
    }
    FHistory->Add(QDateTime::currentDateTime(), FLastMain, FMarkList ? FLastMark : std::nullopt);
    emit passShown(aFigures.isMain);
}

// ---- the mark -----------------------------------------------------------------------------

void TMemMonitor::CreateMark() {
    cxBtnMarkCreate->setEnabled(false);
    if (cxChkBoxWinMarkAtivo->isChecked())
        return;
    FMarkModel->Clear();
    NewMarkList();
    FMarkList->setAtivo(true);
    FLastMark = 0;
    lblWinMarkStartTime->setText(
        QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    cxChkBoxWinMarkAtivo->setEnabled(true);
    cxChkBoxWinMarkAtivo->setChecked(true);
    FMarkList->Zera();
    TMemProcessCommon &common = FMarkList->p_Commont();
    common.setMemTotal(0);
    lblWinMarkPidMemTotal->setText(common.MemTotalStr());
    lblWinMarkMemAcuTotal->setText(FormatSize(FMarkList->GetMemTotal()));
}

void TMemMonitor::OnMarkSwitch(bool aChecked) {
    if (FMarkList)
        FMarkList->setAtivo(aChecked);
    tmrWinMark.setInterval(Interval() * 1000);
    tmrWinMarkThread.setInterval(Interval() * 2000);
    for (QTimer *timer : {&tmrWinMark, &tmrWinMarkThread}) {
        if (aChecked)
            timer->start();
        else
            timer->stop();
    }
    FMarkAtivo = aChecked;
}

void TMemMonitor::CloseMark() {
    FMarkModel->Clear();
    lblWinMarkPidMemTotal->setText(QStringLiteral("0,0 Gb"));
    lblWinMarkMemAcuTotal->setText(QStringLiteral("0,0 Gb"));
    lblWinMarkStartTime->setText(QStringLiteral("dd/mm/yyy 00:00:00"));
    if (!cxChkBoxWinMarkAtivo->isEnabled())
        return;
    cxChkBoxWinMarkAtivo->setChecked(false);
    cxChkBoxWinMarkAtivo->setEnabled(false);
    // A pass already queued for this list finds it gone and ends without touching it.
    FreeMark();
    FLastMark.reset();
    SetLed(false);
    cxBtnMarkCreate->setEnabled(true);
    tmrWinMark.stop();
}

void TMemMonitor::SetMarkMonitor(bool aOn) {
    if (aOn) {
        if (!cxChkBoxWinMarkAtivo->isChecked())
            CreateMark();
    } else {
        cxChkBoxWinMarkAtivo->setChecked(false);
    }
}

// ---- labels -------------------------------------------------------------------------------

void TMemMonitor::OnWindowTick() {
    if (const auto memory = FProcesses.PhysicalMemory()) {
        FWinMemAcu = memory->totalBytes - memory->availableBytes;
        lblWinMemAcu->setText(FormatSize(FWinMemAcu));
        lblTotMeuUsada->setText(FormatSize(FWinMemAcu));
    }
    const int services = p_ServiceThreads ? qMax(0, p_ServiceThreads()) : 0;
    lblAction->setText(QStringLiteral("%1 %2 %3").arg(MainThreads()).arg(MarkThreads()).arg(services));
}

void TMemMonitor::OnMemTick(qint64 aSecondsRunning) {
    lblHora->setText(DurationText(aSecondsRunning));
    if (const auto memory = FProcesses.PhysicalMemory()) {
        lblWinMemFisica->setText(FormatSize(memory->totalBytes));
        lbl1WinMemDisponivel->setText(FormatSize(memory->availableBytes));
    }
}

// ---- the lasso ----------------------------------------------------------------------------

void TMemMonitor::LassoDropAtGlobal(const QPoint &aGlobalPos) {
    // Qt's global coordinates are device independent; the display counts its own pixels.
    const QScreen *screen = QGuiApplication::screenAt(aGlobalPos);
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    LassoDrop({qRound(aGlobalPos.x() * ratio), qRound(aGlobalPos.y() * ratio)});
}

void TMemMonitor::LassoDrop(norva::platform::TScreenPoint aAt) {
    const norva::platform::TWindowHandle window = FDesktop.WindowAt(aAt);
    const auto title =
        window == norva::platform::kNoWindow ? std::nullopt : FDesktop.WindowTitle(window);
    FWinDragFind = title ? QString::fromStdString(*title) : QString();
    if (FWinDragFind.isEmpty()) {
        ShowAlert(QStringLiteral("Este procedimento não está acessível...!"), talBasic);
        ShowAlert(QStringLiteral("Tente executar o aplicativo como administrador."), talHelp);
        return;
    }
    TMemProcessCommon &common = FMarkList ? FMarkList->p_Commont() : *FCommon;
    if (!common.RefreshTables()) {
        ShowAlert(QStringLiteral("Erro inesperado! A tabela de processos não pôde ser lida"),
                  talBasic);
        ShowAlert(QStringLiteral("A tabela de processos não pôde ser lida"), talWarning);
        ShowAlert(QStringLiteral("Execute o Velkor como administrador"), talHelp);
    } else {
        // The program of this very window, not of another one with the same title.
        const TMemProcess sample = common.MakeSample(FWinDragFind, FDesktop.WindowPid(window));
        const bool mainOpen = FMainList && FMainList->p_Ativo() && !FMainList->p_isBlocked();
        if (FMarkList) {
            FMarkList->setAtivo(true);
            if (FMainList && FMainList->entryByExeName(sample.FullExeName())) {
                if (mainOpen)
                    FMainList->add(sample);
            } else {
                FMarkList->add(sample);
                ShowAlert(QStringLiteral("Adicionado ao processmark"), talHelp);
            }
        } else if (mainOpen) {
            FMainList->add(sample);
        }
    }
    if (p_SetMainSwitch)
        p_SetMainSwitch(true);
    cxChkBoxWinMarkAtivo->setChecked(true);
}

// ---- grid commands ------------------------------------------------------------------------

const TMemProcess *TMemMonitor::RowEntry(bool aMain, int aRow, QString *aPath) const {
    TProcGridModel *model = aMain ? FMainModel : FMarkModel;
    TMemProcMan *list = aMain ? FMainList.data() : FMarkList.data();
    // The header and the spare row name no program.
    if (aRow < 1 || model->Cell(aRow, pgcWhatToDo).isEmpty())
        return nullptr;
    if (aPath)
        *aPath = model->Cell(aRow, pgcPath) + model->Cell(aRow, pgcFileName);
    return list ? list->entryByPid(model->Cell(aRow, pgcPid).toLong()) : nullptr;
}

void TMemMonitor::OpenPidResume(bool aMain, int aRow) {
    const TMemProcess *entry = RowEntry(aMain, aRow);
    TKillMan *killMan = p_KillMan ? p_KillMan() : nullptr;
    if (!entry || !killMan)
        return;
    if (!frmPidResume)
        frmPidResume = new TfrmPidResumeI(*killMan, FDesktop, FProcesses);
    frmPidResume->ShowFor(*entry, aMain);
}

void TMemMonitor::OpenPidResumeOfMainSelection() {
    const QModelIndexList rows = advStrGridProcess->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        OpenPidResume(true, rows.first().row() + 1);
}

void TMemMonitor::ShowProperties(bool aMain, int aRow) {
    QString path;
    if (!RowEntry(aMain, aRow, &path) && path.isEmpty())
        return;
    ShowFileProperties(aMain ? advStrGridProcess : advStrGridProcMark, path);
}

void TMemMonitor::KillMainProcess(bool aMain, int aRow) {
    TProcGridModel *model = aMain ? FMainModel : FMarkModel;
    TKillMan *killMan = p_KillMan ? p_KillMan() : nullptr;
    if (aRow < 1 || !killMan || model->Cell(aRow, pgcFileName).isEmpty())
        return;
    killMan->KillExe(model->Cell(aRow, pgcPath) + model->Cell(aRow, pgcFileName), false);
}

// ---- shutdown -----------------------------------------------------------------------------

int TMemMonitor::MainThreads() const { return FMainList ? FCommon->FThreadsAll : 0; }

int TMemMonitor::MarkThreads() const {
    return FMarkList ? FMarkList->p_Commont().FThreadsAll : 0;
}

void TMemMonitor::FreeMain() {
    delete FMainList.data();
    FCommon->p_MainList = nullptr;
    if (FMarkList)
        FMarkList->p_Commont().p_MainList = nullptr;
}

void TMemMonitor::FreeMark() { delete FMarkList.data(); }

void TMemMonitor::FreePidResume() { delete frmPidResume.data(); }
TfrmPidResumeI *TMemMonitor::PidResume() const { return frmPidResume.data(); }
