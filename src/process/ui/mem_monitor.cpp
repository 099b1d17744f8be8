/*
 * Builds and drives the memory monitor's three pages: the main process grid, the mark tab and the
 * summary page with its memory chart. Two TMemProcMan lists feed the grids. The main list is
 * filled once by startupFill and passed again on each main tick. The mark list is made by
 * createMark or lazily on a mark tick, and is passed on each mark tick. Every pass ends in
 * passFinished, which onPassFinished turns into labels and a history point. The main list shares
 * m_common, while each mark list owns its own common, whose mainList points back at the main list;
 * freeMain clears both pointers.
 */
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

QLabel *valueLabel(QWidget *parent, const QString &name, const QString &text = kNoAmount) {
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}
} // namespace

TMemMonitor::TMemMonitor(QWidget *mainPage, QWidget *markTab, QWidget *resumePage, QTimer &winMark,
                         QTimer &winMarkThread, norva::platform::IProcesses &processes,
                         norva::platform::TDesktopWindows &desktop, QObject *parent)
    : QObject(parent), m_processes(processes), m_desktop(desktop), m_winMarkTimer(winMark),
      m_winMarkThreadTimer(winMarkThread),
      m_common(std::make_unique<TMemProcessCommon>(processes, desktop)),
      m_history(std::make_unique<TMemHistory>()) {
    qRegisterMetaType<TPassFigures>();
    // Without a closingHook, the common never reports closing.
    m_common->closingHook = [this] { return closingHook && closingHook(); };
    // The window the main page sits in is the main window; not created yet: none.
    m_common->ownWindowHook = [page = QPointer<QWidget>(mainPage)] {
        // The QPointer turns a deleted main page into kNoWindow instead of a dangling dereference.
        return page ? static_cast<norva::platform::TWindowHandle>(page->window()->internalWinId())
                    : norva::platform::kNoWindow;
    };
    m_mainModel = new TProcGridModel(this);
    m_markModel = new TProcGridModel(this);
    buildMainPage(mainPage);
    buildMarkTab(markTab);
    buildResumePage(resumePage);
}

TMemMonitor::~TMemMonitor() {
    // The lists and the resume window are held in QPointers and deleted here explicitly; a pointer
    // that is already null deletes nothing.
    delete m_mainList.data();
    delete m_markList.data();
    delete m_pidResume.data();
}

int TMemMonitor::interval() const {
    // Clamped to at least one second, so a hook returning 0 or a negative value still yields a
    // running timer; with no hook it is 1.
    return intervalHook ? qMax(1, intervalHook()) : 1;
}

// ---- widgets ------------------------------------------------------------------------------

QTableView *TMemMonitor::buildGrid(QWidget *parent, TProcGridModel *model, bool main) {
    auto *grid = new QTableView(parent);
    grid->setObjectName(main ? QStringLiteral("advStrGridProcess")
                             : QStringLiteral("advStrGridProcMark"));
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setAlternatingRowColors(true);
    grid->setWordWrap(false);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setStretchLastSection(true);
    // One width per column in model order; if kProcGridColumns grows, the extra columns get width
    // 0 until values are added here.
    const int widths[kProcGridColumns] = {70, 220, 130, 200, 60, 90, 90, 90, 90, 50, 160};
    for (int column = 0; column < kProcGridColumns; ++column)
        grid->setColumnWidth(column, widths[column]);
    // Grid rows count the header as row 0.
    connect(grid, &QTableView::doubleClicked, this,
            [this, main](const QModelIndex &index) { openPidResume(main, index.row() + 1); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto *menu = new QMenu(grid);
    auto *properties = menu->addAction(QStringLiteral("Propriedades"));
    properties->setObjectName(main ? QStringLiteral("P1") : QStringLiteral("P2"));
    auto *kill = menu->addAction(QStringLiteral("Matar processo principal"));
    kill->setObjectName(main ? QStringLiteral("M1") : QStringLiteral("M2"));
    connect(grid, &QWidget::customContextMenuRequested, this, [=, this](const QPoint &pos) {
        const QModelIndex index = grid->indexAt(pos);
        if (!index.isValid())
            return;
        // Selecting first highlights the row the menu acts on; the chosen action is matched by
        // pointer, and closing the menu without a choice does nothing.
        grid->selectRow(index.row());
        QAction *chosen = menu->exec(grid->viewport()->mapToGlobal(pos));
        if (chosen == properties)
            showProperties(main, index.row() + 1);
        else if (chosen == kill)
            killMainProcess(main, index.row() + 1);
    });
    return grid;
}

void TMemMonitor::buildMainPage(QWidget *page) {
    auto *layout = new QVBoxLayout(page);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Memória total por PID:"), page));
    m_winTopTotalLabel = valueLabel(page, QStringLiteral("lblWinTopTotal"));
    top->addWidget(m_winTopTotalLabel);
    top->addSpacing(24);
    top->addWidget(new QLabel(QStringLiteral("Memória acumulada:"), page));
    m_winMemAcuLabel = valueLabel(page, QStringLiteral("lblWinMemAcu"));
    top->addWidget(m_winMemAcuLabel);
    top->addStretch(1);
    m_actionLabel = new QLabel(QStringLiteral("0 0 0"), page);
    m_actionLabel->setObjectName(QStringLiteral("lblAction"));
    m_actionLabel->setToolTip(QStringLiteral("Passagens em execução: principal, marca e serviços"));
    top->addWidget(m_actionLabel);
    layout->addLayout(top);
    m_processGrid = buildGrid(page, m_mainModel, true);
    layout->addWidget(m_processGrid, 1);
}

void TMemMonitor::buildMarkTab(QWidget *tab) {
    auto *layout = new QVBoxLayout(tab);
    auto *buttons = new QHBoxLayout;
    m_markCreateButton = new QPushButton(QStringLiteral("Criar marca para monitoramento"), tab);
    m_markCreateButton->setObjectName(QStringLiteral("cxBtnMarkCreate"));
    m_winMarkCloseMarkButton = new QPushButton(QStringLiteral("Fechar marca"), tab);
    m_winMarkCloseMarkButton->setObjectName(QStringLiteral("cxBtnWinMarkCloseMark"));
    m_winMarkAtivoCheck = new QCheckBox(QStringLiteral("Ativo"), tab);
    m_winMarkAtivoCheck->setObjectName(QStringLiteral("cxChkBoxWinMarkAtivo"));
    m_winMarkAtivoCheck->setEnabled(false);
    jvLed2 = new QLabel(tab);
    jvLed2->setObjectName(QStringLiteral("jvLed2"));
    jvLed2->setFixedSize(14, 14);
    jvLed2->setToolTip(QStringLiteral("Acende enquanto a marca é atualizada"));
    setLed(false);
    buttons->addWidget(m_markCreateButton);
    buttons->addWidget(m_winMarkCloseMarkButton);
    buttons->addSpacing(16);
    buttons->addWidget(m_winMarkAtivoCheck);
    buttons->addWidget(jvLed2);
    buttons->addStretch(1);
    layout->addLayout(buttons);

    auto *labels = new QHBoxLayout;
    labels->addWidget(new QLabel(QStringLiteral("Início da marca:"), tab));
    m_winMarkStartTimeLabel = valueLabel(tab, QStringLiteral("lblWinMarkStartTime"),
                                         QStringLiteral("dd/mm/yyy 00:00:00"));
    labels->addWidget(m_winMarkStartTimeLabel);
    labels->addSpacing(24);
    labels->addWidget(new QLabel(QStringLiteral("Memória total por PID:"), tab));
    m_winMarkPidMemTotalLabel = valueLabel(tab, QStringLiteral("lblWinMarkPidMemTotal"));
    labels->addWidget(m_winMarkPidMemTotalLabel);
    labels->addSpacing(24);
    labels->addWidget(new QLabel(QStringLiteral("Memória acumulada:"), tab));
    m_winMarkMemAcuTotalLabel = valueLabel(tab, QStringLiteral("lblWinMarkMemAcuTotal"));
    labels->addWidget(m_winMarkMemAcuTotalLabel);
    labels->addStretch(1);
    layout->addLayout(labels);

    m_procMarkGrid = buildGrid(tab, m_markModel, false);
    layout->addWidget(m_procMarkGrid, 1);

    connect(m_markCreateButton, &QPushButton::clicked, this, &TMemMonitor::createMark);
    connect(m_winMarkCloseMarkButton, &QPushButton::clicked, this, &TMemMonitor::closeMark);
    connect(m_winMarkAtivoCheck, &QCheckBox::toggled, this, &TMemMonitor::onMarkSwitch);
}

void TMemMonitor::buildResumePage(QWidget *page) {
    auto *layout = new QVBoxLayout(page);
    auto *groups = new QHBoxLayout;
    const auto group = [&](const QString &title) {
        auto *box = new QGroupBox(title, page);
        auto *form = new QFormLayout(box);
        groups->addWidget(box);
        return form;
    };
    // The labels are made with the page as parent, and addRow reparents them into the group box.
    QFormLayout *main = group(QStringLiteral("Gerenciador principal"));
    m_winResPrincProcAtiveLabel =
        valueLabel(page, QStringLiteral("lblWinResPrincProcAtive"), kNoCount);
    m_winResProcInativeLabel = valueLabel(page, QStringLiteral("lblWinResProcInative"), kNoCount);
    m_winResMemTotalStrLabel = valueLabel(page, QStringLiteral("lblWinResMemTotalStr"));
    main->addRow(QStringLiteral("Processos ativos:"), m_winResPrincProcAtiveLabel);
    main->addRow(QStringLiteral("Processos inativos:"), m_winResProcInativeLabel);
    main->addRow(QStringLiteral("Total de memória utilizada:"), m_winResMemTotalStrLabel);
    QFormLayout *mark = group(QStringLiteral("Marca de monitoramento"));
    m_winResMarkProcAtiveLabel =
        valueLabel(page, QStringLiteral("lblWinResMarkProcAtive"), kNoCount);
    m_winResMarkProcInativeLabel =
        valueLabel(page, QStringLiteral("lblWinResMarkProcInative"), kNoCount);
    m_winResMarkMemTotalLabel = valueLabel(page, QStringLiteral("lblWinResMarkMemTotal"));
    mark->addRow(QStringLiteral("Processos ativos:"), m_winResMarkProcAtiveLabel);
    mark->addRow(QStringLiteral("Processos inativos:"), m_winResMarkProcInativeLabel);
    mark->addRow(QStringLiteral("Total de memória utilizada:"), m_winResMarkMemTotalLabel);
    QFormLayout *machine = group(QStringLiteral("Computador"));
    m_winMemFisicaLabel = valueLabel(page, QStringLiteral("lblWinMemFisica"));
    m_winMemDisponivelLabel = valueLabel(page, QStringLiteral("lbl1WinMemDisponivel"));
    m_totMeuUsadaLabel = valueLabel(page, QStringLiteral("lblTotMeuUsada"));
    m_horaLabel = valueLabel(page, QStringLiteral("lblHora"), QStringLiteral("Aguarde..."));
    machine->addRow(QStringLiteral("Total de memória Física:"), m_winMemFisicaLabel);
    machine->addRow(QStringLiteral("Total de memória disponível:"), m_winMemDisponivelLabel);
    machine->addRow(QStringLiteral("Total de memória Usada:"), m_totMeuUsadaLabel);
    machine->addRow(QStringLiteral("Tempo em execução:"), m_horaLabel);
    layout->addLayout(groups);

    auto *chartBox = new QGroupBox(QStringLiteral("Memória nos últimos 10 minutos"), page);
    auto *chartLayout = new QVBoxLayout(chartBox);
    m_memoryChart = new TMemoryChart(m_history.get(), chartBox);
    m_memoryChart->setObjectName(QStringLiteral("chtMemory"));
    chartLayout->addWidget(m_memoryChart);
    layout->addWidget(chartBox, 1);
}

void TMemMonitor::setLed(bool on) {
    jvLed2->setStyleSheet(on ? QStringLiteral("background:#2ecc40;border:1px solid #1b7a26;"
                                              "border-radius:7px;")
                             : QStringLiteral("background:#3b4a3d;border:1px solid #222;"
                                              "border-radius:7px;"));
    // The "on" property mirrors the lit state, so it can be read without parsing the style sheet.
    jvLed2->setProperty("on", on);
}

// ---- start-up and passes ------------------------------------------------------------------

void TMemMonitor::startupFill() {
    // The main list uses the shared m_common, which is then pointed back at it so its passes can
    // reach the main list.
    auto *list = new TMemProcMan(m_mainModel, m_common.get(), this);
    m_mainList = list;
    m_common->mainList = list;
    list->setAtivo(true);
    list->setIsMain(true);
    connect(list, &TMemProcMan::passFinished, this, &TMemMonitor::onPassFinished);
    list->zera();
    m_common->setMemTotal(0);
    // Both figures start at -1 rather than 0.
    list->setMemAcu(-1);
    list->setMemByPid(-1);
    // The progress hook is attached only while the first window scan runs and is detached right
    // after, so later passes report no progress.
    m_common->progressHook = progressHook;
    // A failed scan is only logged, and the grid is still filled with whatever the list holds.
    if (!m_common->getWindowsList(*list))
        TMyException::instance().setiLogString(
            QStringLiteral("Erro busca proc princ: a lista de janelas não pôde ser lida"));
    m_common->progressHook = nullptr;
    // beginUpdate and endUpdate wrap the loop, so rows are added as one batch; an entry is added
    // only when its pid can be found in the list again.
    m_mainModel->beginUpdate();
    for (int i = 0; i < list->count(); ++i)
        if (list->findByProcPid(list->procs()[i]->m_processPid) >= 0)
            list->addInGrid();
    m_mainModel->endUpdate();
    const QString total = formatSize(list->getMemTotal());
    m_winTopTotalLabel->setText(total);
    m_winMemAcuLabel->setText(total);
    // Once blocked, the main list no longer counts as open in lassoDrop, so lasso drops stop
    // adding to it directly.
    list->setBlocked(true);
}

void TMemMonitor::onMainTick() {
    // The tick is skipped before startupFill, while a pass is still running, and when the main
    // switch is missing or off.
    if (!m_mainList || m_mainList->passRunning() || !mainSwitchHook || !mainSwitchHook())
        return;
    // takeRunHook is asked for slot 1 here and slot 2 for the mark; a refusal skips only this
    // tick.
    if (takeRunHook && !takeRunHook(1))
        return;
    m_mainList->setAtivo(true);
    m_mainList->setIsMain(true);
    m_mainList->startPass();
}

void TMemMonitor::newMarkList() {
    // Any earlier mark list is deleted before the new one replaces it; the QPointer then reads
    // null until the assignment below.
    delete m_markList.data();
    auto *list = new TMemProcMan(m_markModel,
                                 std::make_unique<TMemProcessCommon>(m_processes, m_desktop), this);
    // The mark list gets its own common rather than m_common; it only points at the main list,
    // which may still be null here.
    list->commont().mainList = m_mainList.data();
    list->commont().closingHook = [this] { return closingHook && closingHook(); };
    connect(list, &TMemProcMan::passFinished, this, &TMemMonitor::onPassFinished);
    m_markList = list;
}

void TMemMonitor::onMarkTick() {
    if (!m_winMarkAtivoCheck->isChecked())
        return;
    // The list is made lazily, for example when lassoDrop checks the box before any mark was
    // created.
    if (!m_markList)
        newMarkList();
    if (m_markList->passRunning() || (takeRunHook && !takeRunHook(2)))
        return;
    m_markList->zera();
    m_markList->setAtivo(m_winMarkAtivoCheck->isChecked());
    if (!m_markList->ativo())
        return;
    m_markList->setIsMain(false);
    // The LED stays lit until onPassFinished handles the mark pass and turns it off.
    setLed(true); // until the pass has ended
    m_markList->startPass();
}

void TMemMonitor::onWinMarkTick() {
    // While the mark timer runs, the create button stays disabled, even if something else enables
    // it.
    if (m_markCreateButton->isEnabled())
        m_markCreateButton->setEnabled(false);
}

void TMemMonitor::onPassFinished(const TPassFigures &figures) {
    if (figures.isMain) {
        // On the main side the largest per-PID memory goes to both the top total and the summary
        // total.
        const QString total = formatSize(figures.maxMemByPid);
        m_winTopTotalLabel->setText(total);
        m_winResPrincProcAtiveLabel->setText(QString::number(figures.countActive));
        m_winResProcInativeLabel->setText(QString::number(figures.countInative));
        m_winResMemTotalStrLabel->setText(total);
        m_lastMain = figures.aliveTotal;
    } else {
        m_winMarkPidMemTotalLabel->setText(formatSize(figures.maxMemByPid));
        m_winMarkMemAcuTotalLabel->setText(formatSize(figures.maxMemAcu));
        // The summary's mark total copies the accumulated figure already formatted into the mark
        // tab.
        m_winResMarkMemTotalLabel->setText(m_winMarkMemAcuTotalLabel->text());
        m_winResMarkProcAtiveLabel->setText(QString::number(figures.countActive));
        m_winResMarkProcInativeLabel->setText(QString::number(figures.countInative));
        m_lastMark = figures.aliveTotal;
        setLed(false);
    }
    // Each pass adds one history point; without a mark list the mark value is nullopt, so the
    // chart gets no mark point for that moment.
    m_history->add(QDateTime::currentDateTime(), m_lastMain,
                   m_markList ? m_lastMark : std::nullopt);
    emit passShown(figures.isMain);
}

// ---- the mark -----------------------------------------------------------------------------

void TMemMonitor::createMark() {
    // The button is disabled before the check, so a click while the mark is already active leaves
    // it disabled and changes nothing else.
    m_markCreateButton->setEnabled(false);
    if (m_winMarkAtivoCheck->isChecked())
        return;
    m_markModel->clear();
    newMarkList();
    m_markList->setAtivo(true);
    m_lastMark = 0;
    m_winMarkStartTimeLabel->setText(
        QLocale().toString(QDateTime::currentDateTime(), QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    // The checkbox must be enabled before checking it; checking it fires onMarkSwitch(true), which
    // starts both mark timers.
    m_winMarkAtivoCheck->setEnabled(true);
    m_winMarkAtivoCheck->setChecked(true);
    m_markList->zera();
    TMemProcessCommon &common = m_markList->commont();
    common.setMemTotal(0);
    // The PID total label shows the freshly zeroed common's text, and the accumulated label shows
    // the new list's total.
    m_winMarkPidMemTotalLabel->setText(common.memTotalStr());
    m_winMarkMemAcuTotalLabel->setText(formatSize(m_markList->getMemTotal()));
}

void TMemMonitor::onMarkSwitch(bool checked) {
    if (m_markList)
        m_markList->setAtivo(checked);
    // The interval is in seconds, and the thread timer runs at half the rate: an interval of 3
    // gives 3000 ms and 6000 ms.
    m_winMarkTimer.setInterval(interval() * 1000);
    m_winMarkThreadTimer.setInterval(interval() * 2000);
    for (QTimer *timer : {&m_winMarkTimer, &m_winMarkThreadTimer}) {
        if (checked)
            timer->start();
        else
            timer->stop();
    }
    // m_markAtivo follows the checkbox, whichever of createMark, closeMark, setMarkMonitor or
    // lassoDrop toggled it.
    m_markAtivo = checked;
}

void TMemMonitor::closeMark() {
    // The grid and the three labels are reset even when no mark exists; the rest runs only while
    // the checkbox is enabled, which createMark sets.
    m_markModel->clear();
    m_winMarkPidMemTotalLabel->setText(QStringLiteral("0,0 Gb"));
    m_winMarkMemAcuTotalLabel->setText(QStringLiteral("0,0 Gb"));
    m_winMarkStartTimeLabel->setText(QStringLiteral("dd/mm/yyy 00:00:00"));
    if (!m_winMarkAtivoCheck->isEnabled())
        return;
    // Unchecking fires onMarkSwitch(false), which stops both timers and deactivates the list
    // before it is freed.
    m_winMarkAtivoCheck->setChecked(false);
    m_winMarkAtivoCheck->setEnabled(false);
    // A pass already queued for this list finds it gone and ends without touching it.
    freeMark();
    // Dropping the last mark figure keeps an old value out of later history points.
    m_lastMark.reset();
    setLed(false);
    // The explicit stop below repeats the one onMarkSwitch already did.
    m_markCreateButton->setEnabled(true);
    m_winMarkTimer.stop();
}

void TMemMonitor::setMarkMonitor(bool on) {
    // Turning on only creates a mark when none is active; turning off unchecks the box and keeps
    // the list and its grid.
    if (on) {
        if (!m_winMarkAtivoCheck->isChecked())
            createMark();
    } else {
        m_winMarkAtivoCheck->setChecked(false);
    }
}

// ---- labels -------------------------------------------------------------------------------

void TMemMonitor::onWindowTick() {
    if (const auto memory = m_processes.physicalMemory()) {
        // Used memory is total minus available: 16 GB total with 6 GB available shows 10 GB in
        // both the accumulated and the used label.
        m_winMemAcu = memory->totalBytes - memory->availableBytes;
        m_winMemAcuLabel->setText(formatSize(m_winMemAcu));
        m_totMeuUsadaLabel->setText(formatSize(m_winMemAcu));
    }
    // A missing hook or a negative count shows 0 services; the label reads main, mark and service
    // thread counts separated by spaces.
    const int services = serviceThreadsHook ? qMax(0, serviceThreadsHook()) : 0;
    m_actionLabel->setText(
        QStringLiteral("%1 %2 %3").arg(mainThreads()).arg(markThreads()).arg(services));
}

void TMemMonitor::onMemTick(qint64 secondsRunning) {
    // The running time comes from the caller; the physical and available labels keep their old
    // text when no memory figures are returned.
    m_horaLabel->setText(durationText(secondsRunning));
    if (const auto memory = m_processes.physicalMemory()) {
        m_winMemFisicaLabel->setText(formatSize(memory->totalBytes));
        m_winMemDisponivelLabel->setText(formatSize(memory->availableBytes));
    }
}

// ---- the lasso ----------------------------------------------------------------------------

void TMemMonitor::lassoDropAtGlobal(const QPoint &globalPos) {
    // Qt's global coordinates are device independent; the display counts its own pixels.
    const QScreen *screen = QGuiApplication::screenAt(globalPos);
    // With no screen at the point the ratio is 1; at 1.5, (100, 200) becomes (150, 300).
    const qreal ratio = screen ? screen->devicePixelRatio() : 1.0;
    lassoDrop({qRound(globalPos.x() * ratio), qRound(globalPos.y() * ratio)});
}

void TMemMonitor::lassoDrop(norva::platform::TScreenPoint at) {
    // No window at the point, no title, or an empty title all end in the access alerts below
    // without touching either switch.
    const norva::platform::TWindowHandle window = m_desktop.windowAt(at);
    const auto title =
        window == norva::platform::kNoWindow ? std::nullopt : m_desktop.windowTitle(window);
    m_winDragFind = title ? QString::fromStdString(*title) : QString();
    if (m_winDragFind.isEmpty()) {
        showAlert(QStringLiteral("Este procedimento não está acessível...!"), talBasic);
        showAlert(QStringLiteral("Tente executar o aplicativo como administrador."), talHelp);
        return;
    }
    // The tables are refreshed in the mark list's own common when one exists, otherwise in the
    // shared one.
    TMemProcessCommon &common = m_markList ? m_markList->commont() : *m_common;
    if (!common.refreshTables()) {
        showAlert(QStringLiteral("Erro inesperado! A tabela de processos não pôde ser lida"),
                  talBasic);
        showAlert(QStringLiteral("A tabela de processos não pôde ser lida"), talWarning);
        showAlert(QStringLiteral("Execute o Velkor como administrador"), talHelp);
    } else {
        // The program of this very window, not of another one with the same title.
        const TMemProcess sample = common.makeSample(m_winDragFind, m_desktop.windowPid(window));
        // The main list counts as open only when it exists, is active and is not blocked;
        // startupFill blocks it.
        const bool mainOpen = m_mainList && m_mainList->ativo() && !m_mainList->isBlocked();
        if (m_markList) {
            m_markList->setAtivo(true);
            // A program whose executable is already in the main list never goes to the mark; it
            // goes to the main list only while that list is open.
            if (m_mainList && m_mainList->entryByExeName(sample.fullExeName())) {
                if (mainOpen)
                    m_mainList->add(sample);
            } else {
                m_markList->add(sample);
                showAlert(QStringLiteral("Adicionado ao processmark"), talHelp);
            }
        } else if (mainOpen) {
            m_mainList->add(sample);
        }
    }
    // The switches are turned on even when the process table could not be read.
    if (setMainSwitchHook)
        setMainSwitchHook(true);
    // This works on a disabled checkbox too, and fires onMarkSwitch(true) when the box was
    // unchecked.
    m_winMarkAtivoCheck->setChecked(true);
}

// ---- grid commands ------------------------------------------------------------------------

const TMemProcess *TMemMonitor::rowEntry(bool main, int row, QString *path) const {
    // The path is filled even when the list is gone, so callers can still use it; the pid comes
    // from the grid text, and a non-number reads as 0.
    TProcGridModel *model = main ? m_mainModel : m_markModel;
    TMemProcMan *list = main ? m_mainList.data() : m_markList.data();
    // The header and the spare row name no program.
    if (row < 1 || model->cell(row, pgcWhatToDo).isEmpty())
        return nullptr;
    if (path)
        *path = model->cell(row, pgcPath) + model->cell(row, pgcFileName);
    return list ? list->entryByPid(model->cell(row, pgcPid).toLong()) : nullptr;
}

void TMemMonitor::openPidResume(bool main, int row) {
    const TMemProcess *entry = rowEntry(main, row);
    TKillMan *killMan = killManHook ? killManHook() : nullptr;
    if (!entry || !killMan)
        return;
    // The resume window is made once, bound to the kill manager returned the first time, and
    // reused afterwards.
    if (!m_pidResume)
        m_pidResume = new TfrmPidResumeI(*killMan, m_desktop, m_processes);
    m_pidResume->showFor(*entry, main);
}

void TMemMonitor::openPidResumeOfMainSelection() {
    const QModelIndexList rows = m_processGrid->selectionModel()->selectedRows();
    if (!rows.isEmpty())
        openPidResume(true, rows.first().row() + 1);
}

void TMemMonitor::showProperties(bool main, int row) {
    QString path;
    // Properties open when either the entry is found or a path was read; an invalid row sets no
    // path and returns here.
    if (!rowEntry(main, row, &path) && path.isEmpty())
        return;
    showFileProperties(main ? m_processGrid : m_procMarkGrid, path);
}

void TMemMonitor::killMainProcess(bool main, int row) {
    TProcGridModel *model = main ? m_mainModel : m_markModel;
    TKillMan *killMan = killManHook ? killManHook() : nullptr;
    // Only a row naming a file is killed; the executable path is the row's folder plus its file
    // name.
    if (row < 1 || !killMan || model->cell(row, pgcFileName).isEmpty())
        return;
    killMan->killExe(model->cell(row, pgcPath) + model->cell(row, pgcFileName), false);
}

// ---- shutdown -----------------------------------------------------------------------------

int TMemMonitor::mainThreads() const {
    // The thread count of a list is read only while that list exists; the main count comes from
    // the shared m_common.
    return m_mainList ? m_common->m_threadsAll : 0;
}

int TMemMonitor::markThreads() const {
    return m_markList ? m_markList->commont().m_threadsAll : 0;
}

void TMemMonitor::freeMain() {
    delete m_mainList.data();
    // Clearing both mainList pointers keeps the commons from reaching the deleted main list; the
    // QPointer itself becomes null on deletion.
    m_common->mainList = nullptr;
    if (m_markList)
        m_markList->commont().mainList = nullptr;
}

void TMemMonitor::freeMark() {
    // The QPointer becomes null here, so later ticks make a new list and onPassFinished records no
    // mark figure.
    delete m_markList.data();
}

void TMemMonitor::freePidResume() {
    delete m_pidResume.data();
}
// Null until openPidResume first succeeds or after freePidResume.
TfrmPidResumeI *TMemMonitor::pidResume() const {
    return m_pidResume.data();
}
