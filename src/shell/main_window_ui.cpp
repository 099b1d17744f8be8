// Building the main window's widgets: navigation pane, header, pages, menus and the
// notification-area icon.
#include "shell/main_window.h"

#include "appearance/ui/appearance_area.h"
#include "core/text_roll.h"
#include "platform/desktop_windows.h"
#include "platform/processes.h"
#include "process/ui/process_area.h"
#include "shell/app_icons.h"
#include "widgets/form_basic.h"
#include "widgets/shell_open.h"
#include "shell/system_info_page.h"

#include <QAction>
#include <QCheckBox>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QToolBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// What a navigation button does with the shortcut check box and the lasso icon.
enum { kKeep = 0, kRestore = 1, kForceOff = 2 };
enum { kLassoKeep = 0, kLassoHide = 1, kLassoShow = 2 };

struct TNavPage {
    const char *caption;
    const char *header;
    int page;
    bool scrolling;
};
const TNavPage kNavPages[] = {
    {"Navegação", "Abertura", pgPrinc, false},
    {"Rudev Iduvir Eror", "Rudev Iduvir Eror", pgPlayerDock, true},
    {"Norva Launcher", "Norva Launcher", pgFavorites, true},
    {"Sobre", "Sobre", pgResume, true},
    {"Arrastar e soltar matador", "Arrastar e soltar matador... USE COM CUIDADO!!!", pgCancel,
     false},
};

struct THelpItem {
    const char *caption;
    const char *file;
};
const THelpItem kHelpItems[] = {
    {"Abertura", "Abertura.chm"},
    {"Configurações", "ZUVConfiguracoes.chm"},
    {"Launcher", "ZUVLauncher.chm"},
    {"Media Player", "ZUVMediaPlayer.chm"},
    {"Process Manager", "ZUVProcessMan.chm"},
    {"Renomeador fácil", "ZUVRenamer.chm"},
    {"Descanso de tela", "ZUVScreenSaver.chm"},
    {"Grupos de trabalho", "ZUVWorkGroup.chm"},
};

// Room beside a navigation page's header text: the themes' padding and frame and the room the
// style keeps for the header's shape (measured on the drawn headers).
constexpr int kNavTabPadding = 56;

// A page whose tool is not part of this version yet says so instead of staying blank.
QWidget *PendingPage(const QString &aTitle, QWidget *aParent) {
    auto *page = new QWidget(aParent);
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(aTitle + QStringLiteral("\n\nEsta ferramenta ainda não está "
                                                     "disponível nesta versão."),
                             page);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setEnabled(false);
    layout->addWidget(label);
    return page;
}

// Holds a page of the page area: content wider or taller than the window scrolls, so that no page
// makes the main window larger than a small screen.
QWidget *PageHolder(QWidget *aPage) {
    auto *holder = new QScrollArea;
    holder->setFrameShape(QFrame::NoFrame);
    holder->setWidgetResizable(true);
    holder->setWidget(aPage);
    // Tab goes through the page's controls, not through the holder, which shows no focus.
    holder->setFocusPolicy(Qt::NoFocus);
    return holder;
}

} // namespace

void TfrmPrincNew::BuildUi() {
    setWindowIcon(AppIcon(FFolders.ProgramFolder));
    resize(980, 640);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralMain"));
    auto *outer = new QHBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Horizontal, central);
    outer->addWidget(splitter);

    splitter->addWidget(BuildNavigationPane());

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    auto *pnlMainTop = new QFrame(right);
    pnlMainTop->setObjectName(QStringLiteral("pnlMainTop"));
    pnlMainTop->setMinimumHeight(34);
    pnlMainTop->setStyleSheet(
        QStringLiteral("#pnlMainTop{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #0b4f4f,"
                       "stop:1 #2f8f8f);} #pnlMainTop QLabel{color:white;}"));
    auto *topLayout = new QHBoxLayout(pnlMainTop);
    topLayout->setContentsMargins(10, 0, 10, 0);
    lblHeader = new QLabel(pnlMainTop);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setTextFormat(Qt::PlainText);
    QFont headerFont = lblHeader->font();
    headerFont.setPointSize(headerFont.pointSize() + 3);
    headerFont.setBold(true);
    lblHeader->setFont(headerFont);
    // A long header wraps rather than widening the window past a small screen.
    lblHeader->setWordWrap(true);
    topLayout->addWidget(lblHeader, 1);
    auto *lasso = new TLassoIcon(FFolders.ProgramFolder, pnlMainTop);
    lasso->setPixmap(LassoIcon().pixmap(24, 24));
    imgLasso = lasso;
    imgLasso->setVisible(false);
    topLayout->addWidget(imgLasso);
    rightLayout->addWidget(pnlMainTop);

    cxpgcntrlMain = new QStackedWidget(right);
    cxpgcntrlMain->setObjectName(QStringLiteral("cxpgcntrlMain"));
    BuildPages();
    rightLayout->addWidget(cxpgcntrlMain, 1);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({230, 750});
    setCentralWidget(central);

    BuildActions();
    BuildTray();
}

QWidget *TfrmPrincNew::BuildNavigationPane() {
    nvpnlMain = new QToolBox;
    nvpnlMain->setObjectName(QStringLiteral("nvpnlMain"));
    nvpnlMain->setMinimumWidth(200);

    // Page 0: the navigation buttons.
    auto *nav = new QWidget(nvpnlMain);
    auto *navLayout = new QVBoxLayout(nav);
    navLayout->setSpacing(4);
    // One style sheet for the pane rather than one per button: each sheet costs at start-up.
    nav->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:5px 8px;}"));
    auto addButton = [&](const QString &aCaption, std::function<void()> aAction) {
        auto *button = new QPushButton(aCaption, nav);
        button->setObjectName(QStringLiteral("btn") + aCaption);
        connect(button, &QPushButton::clicked, this, std::move(aAction));
        navLayout->addWidget(button);
        return button;
    };
    addButton(QStringLiteral("Abertura"),
              [this] { NavButton(QStringLiteral("Abertura"), pgPrinc, kRestore, kLassoHide); });
    addButton(QStringLiteral("Configurações"), [this] {
        NavButton(QStringLiteral("Configurações"), pgConfig, kForceOff, kLassoHide);
    });
    addButton(QStringLiteral("Gerenciador secundário"), [this] {
        NavButton(QStringLiteral("Gerenciador secundário (Marca de monitoramento)"), pgHistory,
                  kRestore, kLassoShow);
    });
    addButton(QStringLiteral("Informações"), [this] {
        NavButton(QStringLiteral("Informações"), pgInfo, kRestore, kLassoHide);
        FSystemInfoPage->Fill();
    });
    addButton(QStringLiteral("Gerenciador principal"), [this] {
        NavButton(QStringLiteral("Gerenciador principal"), pgWindow, kRestore, kLassoShow);
    });
    addButton(QStringLiteral("Resumo"),
              [this] { NavButton(QStringLiteral("Resumo"), pgResume, kRestore, kLassoHide); });
    addButton(QStringLiteral("Cancelamento Velkor"), [this] {
        NavButton(QStringLiteral("Cancelamento do Velkor"), pgPrinc, kKeep, kLassoHide);
    })->setVisible(false);
    addButton(QStringLiteral("Estilos"), [this] {
        NavButton(QStringLiteral("Estilos disponíveis"), pgEstilos, kRestore, kLassoKeep);
        if (frmStyle && frmStyle->parentWidget() != FPages[pgEstilos])
            DockControl(frmStyle, FPages[pgEstilos]);
    });
    // The renamer window comes with its own tool; until then the button stays disabled.
    btnRenomeador = addButton(QStringLiteral("Renomeador de arquivos"), [this] {
        ForceShortcutsOff();
    });
    btnRenomeador->setEnabled(false);
    addButton(QStringLiteral("Descanso de tela"), [this] {
        NavButton(QStringLiteral("Descanso de tela"), pgMatrix, kRestore, kLassoKeep);
    });
    navLayout->addStretch(1);
    nvpnlMain->addItem(nav, QString::fromUtf8(kNavPages[0].caption));

    nvpnlMain->addItem(PendingPage(QStringLiteral("Mini player"), nvpnlMain),
                       QString::fromUtf8(kNavPages[1].caption));
    nvpnlMain->addItem(PendingPage(QStringLiteral("Atalhos"), nvpnlMain),
                       QString::fromUtf8(kNavPages[2].caption));

    // Page 3: "Sobre" with its scrolling text.
    auto *about = new QWidget(nvpnlMain);
    auto *aboutLayout = new QVBoxLayout(about);
    lblScroll = new QLabel(about);
    lblScroll->setObjectName(QStringLiteral("lblScroll"));
    lblScroll->setTextFormat(Qt::PlainText);
    lblScroll->setStyleSheet(QStringLiteral("background:#10302c;color:#7fffd4;padding:4px;"));
    aboutLayout->addWidget(lblScroll);
    auto *speedRow = new QFormLayout;
    spinScrollSpeed = new QSpinBox(about);
    spinScrollSpeed->setRange(10, 150);
    spinScrollSpeed->setValue(80);
    spinScrollSpeed->setSuffix(QStringLiteral(" ms"));
    speedRow->addRow(QStringLiteral("Velocidade do texto:"), spinScrollSpeed);
    aboutLayout->addLayout(speedRow);
    aboutLayout->addStretch(1);
    nvpnlMain->addItem(about, QString::fromUtf8(kNavPages[3].caption));
    FScrollText = std::make_unique<TTextRoll>(
        QStringLiteral("Norva Tools — processos, janelas, mídia e atalhos num só lugar.   "));
    FScrollText->p_OnRoll = [this](const QString &aPiece) { lblScroll->setText(aPiece); };
    connect(&tmrScroll, &QTimer::timeout, this, [this] { FScrollText->RollText(); });
    connect(spinScrollSpeed, &QSpinBox::valueChanged, this,
            [this](int aValue) { tmrScroll.setInterval(aValue); });
    tmrScroll.setInterval(spinScrollSpeed->value());

    // The page's roll-up strip goes into its layout above the help, not over its first line.
    auto *killerPage = new QWidget(nvpnlMain);
    auto *killerLayout = new QVBoxLayout(killerPage);
    killerLayout->setContentsMargins(0, 0, 0, 0);
    auto *killerHint = new QLabel(
        QStringLiteral("Arraste o ícone da área de cancelamento até a barra de título da janela "
                       "que deseja fechar. Ctrl encerra o programa da janela."),
        killerPage);
    killerHint->setObjectName(QStringLiteral("lblKillerHint"));
    killerHint->setWordWrap(true);
    killerHint->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    killerHint->setMargin(8);
    killerLayout->addWidget(killerHint, 1);
    nvpnlMain->addItem(killerPage, QString::fromUtf8(kNavPages[4].caption));
    // The page headers are bold in the coloured themes; the pane is never narrower than the
    // longest one, so that none is cut short.
    QFont bold = nvpnlMain->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    for (int i = 0; i < nvpnlMain->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(nvpnlMain->itemText(i)));
    nvpnlMain->setMinimumWidth(std::max(nvpnlMain->minimumWidth(), widest + kNavTabPadding));
    connect(nvpnlMain, &QToolBox::currentChanged, this, &TfrmPrincNew::SelectNavPage);

    // The pane's context menu.
    nvpnlMain->setContextMenuPolicy(Qt::CustomContextMenu);
    pmNavigation = new QMenu(this);
    const char *menuPages[] = {"Navegação", "Media Player", "Norva Launcher", "Sobre",
                               "Work Groups"};
    for (int i = 0; i < 5; ++i)
        pmNavigation->addAction(QString::fromUtf8(menuPages[i]), this,
                                [this, i] { nvpnlMain->setCurrentIndex(i); });
    // Their windows come with the player and the notes.
    pmNavigation->addAction(QStringLiteral("MiniPicView"))->setEnabled(false);
    QMenu *help = pmNavigation->addMenu(QStringLiteral("Ajuda"));
    for (const THelpItem &item : kHelpItems) {
        const QString file = QString::fromUtf8(item.file);
        help->addAction(QString::fromUtf8(item.caption), this, [this, file] { OpenHelp(file); });
    }
    pmNavigation->addAction(QStringLiteral("Anotações e mais..."))->setEnabled(false);
    connect(nvpnlMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &aPos) { pmNavigation->popup(nvpnlMain->mapToGlobal(aPos)); });
    // The pane holds each page in a scroll area, which would be a Tab stop that shows no focus.
    for (QScrollArea *area : nvpnlMain->findChildren<QScrollArea *>())
        area->setFocusPolicy(Qt::NoFocus);
    return nvpnlMain;
}

QWidget *TfrmPrincNew::BuildAberturaPage() {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *box = new QGroupBox(QStringLiteral("Abertura"), page);
    auto *form = new QFormLayout(box);
    chkAtivo = new QCheckBox(QStringLiteral("Ativo"), box);
    chkSempreVisivel = new QCheckBox(QStringLiteral("Sempre visível"), box);
    chkAutomatico = new QCheckBox(QStringLiteral("Automatico"), box);
    chkDesabilitarTeclas = new QCheckBox(QStringLiteral("Desabilitar Teclas de atalho"), box);
    spinIntervalo = new QSpinBox(box);
    spinIntervalo->setObjectName(QStringLiteral("spinIntervalo"));
    spinIntervalo->setRange(kIntervaloMin, kIntervaloMax);
    spinIntervalo->setValue(15);
    spinIntervalo->setSuffix(QStringLiteral(" s"));
    // Only a finished entry counts, so typing "30" is one change rather than two.
    spinIntervalo->setKeyboardTracking(false);
    form->addRow(chkAtivo);
    form->addRow(chkSempreVisivel);
    form->addRow(chkAutomatico);
    form->addRow(QStringLiteral("Intervalo de monitoramento:"), spinIntervalo);
    form->addRow(chkDesabilitarTeclas);
    layout->addWidget(box);
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), page);
    btnFechar->setObjectName(QStringLiteral("btnFechar"));
    buttons->addWidget(btnFechar);
    layout->addLayout(buttons);

    // Tab follows the rows as they are shown: the interval box sits above "Desabilitar...".
    QWidget::setTabOrder(chkAtivo, chkSempreVisivel);
    QWidget::setTabOrder(chkSempreVisivel, chkAutomatico);
    QWidget::setTabOrder(chkAutomatico, spinIntervalo);
    QWidget::setTabOrder(spinIntervalo, chkDesabilitarTeclas);
    QWidget::setTabOrder(chkDesabilitarTeclas, btnFechar);

    connect(chkAtivo, &QCheckBox::toggled, this, &TfrmPrincNew::OnAtivoChanged);
    connect(chkSempreVisivel, &QCheckBox::toggled, this, &TfrmPrincNew::OnSempreVisivelChanged);
    connect(chkAutomatico, &QCheckBox::toggled, this, &TfrmPrincNew::OnAutomaticoChanged);
    connect(spinIntervalo, &QSpinBox::valueChanged, this, &TfrmPrincNew::OnIntervalChanged);
    connect(btnFechar, &QPushButton::clicked, this, &TfrmPrincNew::RequestOrderlyExit);
    return page;
}

void TfrmPrincNew::BuildPages() {
    const char *pending[kMainPageCount] = {
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        "Media player",
        "Norva Launcher",
        nullptr,
        "Descanso de tela",
    };
    for (int i = 0; i < kMainPageCount; ++i) {
        QWidget *page = nullptr;
        if (i == pgPrinc)
            page = BuildAberturaPage();
        else if (i == pgConfig)
            page = new QWidget;
        else if (i == pgCancel) {
            page = new QWidget;
            frmKillerCancel = new TfrmKillerCancel;
            DockControl(frmKillerCancel, page);
        }
        else if (i == pgInfo)
            page = FSystemInfoPage = new TSystemInfoPage;
        else if (i == pgWindow || i == pgResume || i == pgEstilos)
            page = new QWidget;
        else if (i == pgHistory) {
            // The mark monitor and the services share the history page.
            auto *tabs = new QTabWidget;
            tabs->setObjectName(QStringLiteral("cxpgcntrlHistory"));
            auto *markTab = new QWidget(tabs);
            markTab->setObjectName(QStringLiteral("tabMarca"));
            tabs->addTab(markTab, QStringLiteral("Monitoramento de marca"));
            FServicesPage = new TServicesPage(nullptr, tabs);
            tabs->addTab(FServicesPage, QStringLiteral("Serviços"));
            page = tabs;
        } else
            page = PendingPage(QString::fromUtf8(pending[i]), cxpgcntrlMain);
        FPages[i] = page;
        cxpgcntrlMain->addWidget(PageHolder(page));
    }
    CreateMemMonitor();
}

void TfrmPrincNew::CreateMemMonitor() {
    auto *history = static_cast<QTabWidget *>(FPages[pgHistory]);
    FMemMonitor = new TMemMonitor(FPages[pgWindow], history->widget(0), FPages[pgResume],
                                  tmrWinMark, tmrWinMarkThread,
                                  norva::platform::SystemProcesses(),
                                  norva::platform::SessionDesktop(), this);
    // The work-run gate: the main pass while at most 1, the mark while at most 2.
    FMemMonitor->p_TakeRun = [this](int aLimit) {
        if (FRestart > aLimit)
            return false;
        ++FRestart;
        return true;
    };
    FMemMonitor->p_Closing = [this] { return FShuttingDown; };
    FMemMonitor->p_MainSwitch = [this] { return chkAtivo->isChecked(); };
    FMemMonitor->p_SetMainSwitch = [this](bool aOn) { chkAtivo->setChecked(aOn); };
    FMemMonitor->p_Interval = [this] { return spinIntervalo->value(); };
    FMemMonitor->p_KillMan = [this] { return FKillMan; };
    FMemMonitor->p_ServiceThreads = [this] { return FServicesPage->ServiceMan().p_ThreadsAll(); };
    p_SetMarkMonitor = [this](bool aOn) { FMemMonitor->SetMarkMonitor(aOn); };
    FServicesPage->ServiceMan().p_Closing = [this] { return FShuttingDown; };
    connect(FServicesPage, &TServicesPage::pidSummaryRequested, FMemMonitor,
            &TMemMonitor::OpenPidResumeOfMainSelection);
    connect(&tmrWindow, &QTimer::timeout, FMemMonitor, &TMemMonitor::OnWindowTick);
    connect(&tmrWindowThread, &QTimer::timeout, FMemMonitor, &TMemMonitor::OnMainTick);
    connect(&tmrWinMark, &QTimer::timeout, FMemMonitor, &TMemMonitor::OnWinMarkTick);
    connect(&tmrWinMarkThread, &QTimer::timeout, FMemMonitor, &TMemMonitor::OnMarkTick);
    connect(static_cast<TLassoIcon *>(imgLasso), &TLassoIcon::dropped, FMemMonitor,
            &TMemMonitor::LassoDropAtGlobal);
}

void TfrmPrincNew::BuildActions() {
    actKillerActive = new QAction(QStringLiteral("Ativar/Desativar"), this);
    actKillerActive->setObjectName(QStringLiteral("actKillerActive"));
    connect(actKillerActive, &QAction::triggered, this,
            [this] { chkAtivo->setChecked(!chkAtivo->isChecked()); });
    // The player's buttons; the player connects to them when it is there.
    actPlay = new QAction(QStringLiteral("Play"), this);
    actPause = new QAction(QStringLiteral("Pause"), this);
    actStop = new QAction(QStringLiteral("Stop"), this);
    actProxima = new QAction(QStringLiteral("Próxmia"), this);
}

void TfrmPrincNew::BuildTray() {
    trayIcon = new QSystemTrayIcon(AppIcon(FFolders.ProgramFolder), this);
    trayIcon->setToolTip(QStringLiteral("Norva Tools"));
    auto *menu = new QMenu(this);
    actAtivar = menu->addAction(QStringLiteral("Desativar"), this,
                                [this] { chkAtivo->setChecked(!chkAtivo->isChecked()); });
    actRestaurar = menu->addAction(QStringLiteral("Restaurar"), this, &TfrmPrincNew::ToggleFromTray);
    actFechar = menu->addAction(QStringLiteral("Fechar"), this, &TfrmPrincNew::RequestOrderlyExit);
    trayIcon->setContextMenu(menu);
    connect(trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason aReason) {
                if (aReason == QSystemTrayIcon::Trigger ||
                    aReason == QSystemTrayIcon::DoubleClick)
                    ToggleFromTray();
            });
}

void TfrmPrincNew::OpenHelp(const QString &aFile) {
    const QString path = FFolders.ProgramFolder + aFile;
    // A missing help file simply does not open.
    if (QFileInfo::exists(path))
        ShellOpenItem(this, path, QString(), FFolders.ProgramFolder);
}
