// Building the main window's widgets: navigation pane, header, pages, menus and the
// notification-area icon.
#include "shell/main_window.h"

#include "appearance/nav_pane_theme.h"
#include "appearance/ui/appearance_area.h"
#include "core/startup_profile.h"
#include "core/text_roll.h"
#include "launcher/ui/launcher_area.h"
#include "notes/ui/notes_area.h"
#include "platform/desktop_windows.h"
#include "platform/processes.h"
#include "process/ui/process_area.h"
#include "renamer/ui/renamer_area.h"
#include "rest/ui/rest_area.h"
#include "shell/app_icons.h"
#include "shell/control_panel.h"
#include "shell/system_info_page.h"
#include "widgets/form_basic.h"
#include "widgets/form_placement.h"
#include "widgets/lazy_page.h"
#include "widgets/shell_open.h"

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
// Passed as navButton's last argument by the navigation buttons below: the two manager buttons
// pass kLassoShow, Estilos and Descanso de tela pass kLassoKeep, and the others pass kLassoHide.
enum { kLassoKeep = 0, kLassoHide = 1, kLassoShow = 2 };

// Describes one navigation-pane page. buildNavigationPane reads the caption of rows 0 to 4 by
// index as the text of each page's roll-up strip.
struct TNavPage {
    const char *caption;
    const char *header;
    // A main page index taken from the same pg constants that buildPages uses.
    int page;
    bool scrolling;
};
// The row order must match the order in which buildNavigationPane adds its five items, because the
// captions are read at the fixed indices 0 to 4.
const TNavPage kNavPages[] = {
    {"Navegação", "Abertura", pgPrinc, false},
    {"Rudev Iduvir Eror", "Rudev Iduvir Eror", pgPlayerDock, true},
    {"Norva Launcher", "Norva Launcher", pgFavorites, true},
    {"Sobre", "Sobre", pgResume, true},
    {"Arrastar e soltar matador", "Arrastar e soltar matador... USE COM CUIDADO!!!", pgCancel,
     false},
};

// One entry of the "Ajuda" submenu: caption is the menu text and file is the name that openHelp
// appends to the program folder.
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
QWidget *pendingPage(const QString &title, QWidget *parent) {
    // The page and its children are parented to the lazy page's holder, so the holder owns what is
    // built here.
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    // The tool's title comes first, then a blank line, then the notice.
    auto *label = new QLabel(title + QStringLiteral("\n\nEsta ferramenta ainda não está "
                                                    "disponível nesta versão."),
                             page);
    label->setAlignment(Qt::AlignCenter);
    // Plain text keeps the title from being read as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    // A disabled label draws greyed out, which marks the page as inactive.
    label->setEnabled(false);
    layout->addWidget(label);
    return page;
}

// Holds a page of the page area: content wider or taller than the window scrolls, so that no page
// makes the main window larger than a small screen.
QWidget *pageHolder(QWidget *page) {
    // The holder has no parent here. Adding it to the stacked widget in buildPages gives it one.
    auto *holder = new QScrollArea;
    holder->setFrameShape(QFrame::NoFrame);
    // The page is stretched to fill the viewport, and scroll bars appear only when the page's
    // minimum size is larger than the viewport.
    holder->setWidgetResizable(true);
    holder->setWidget(page);
    // Tab goes through the page's controls, not through the holder, which shows no focus.
    holder->setFocusPolicy(Qt::NoFocus);
    return holder;
}

} // namespace

// The order matters. The header creates m_lassoImage before buildPages runs createMemMonitor,
// which casts it. The pages create m_ativoCheck, which the lambdas of buildActions and buildTray
// toggle later.
void TfrmPrincNew::buildUi() {
    setWindowIcon(appIcon(m_folders.ProgramFolder));
    resize(980, 640);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralMain"));
    auto *outer = new QHBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Horizontal, central);
    outer->addWidget(splitter);

    splitter->addWidget(buildNavigationPane());
    // Each build stage is marked in the start-up profile once it is done. The last mark closes
    // buildUi.
    TStartupProfile::instance().mark("buildNavigationPane");

    auto *right = new QWidget(splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(0);
    auto *pnlMainTop = new QFrame(right);
    pnlMainTop->setObjectName(QStringLiteral("pnlMainTop"));
    // This keeps the header band at least 34 pixels high even when the header text is empty.
    pnlMainTop->setMinimumHeight(34);
    // The gradient runs left to right. Every label in the frame is drawn white, the header
    // included.
    pnlMainTop->setStyleSheet(
        QStringLiteral("#pnlMainTop{background:qlineargradient(x1:0,y1:0,x2:1,y2:0,stop:0 #0b4f4f,"
                       "stop:1 #2f8f8f);} #pnlMainTop QLabel{color:white;}"));
    auto *topLayout = new QHBoxLayout(pnlMainTop);
    topLayout->setContentsMargins(10, 0, 10, 0);
    m_headerLabel = new QLabel(pnlMainTop);
    m_headerLabel->setObjectName(QStringLiteral("lblHeader"));
    m_headerLabel->setTextFormat(Qt::PlainText);
    QFont headerFont = m_headerLabel->font();
    // The header font is three points larger than the label's default font, and bold.
    headerFont.setPointSize(headerFont.pointSize() + 3);
    headerFont.setBold(true);
    m_headerLabel->setFont(headerFont);
    // A long header wraps rather than widening the window past a small screen.
    m_headerLabel->setWordWrap(true);
    topLayout->addWidget(m_headerLabel, 1);
    // The icon is created with the program folder as its argument.
    auto *lasso = new TLassoIcon(m_folders.ProgramFolder, pnlMainTop);
    lasso->setPixmap(lassoIcon().pixmap(24, 24));
    // createMemMonitor casts m_lassoImage back to TLassoIcon to connect its dropped signal, so it
    // must keep holding this object.
    m_lassoImage = lasso;
    // The icon starts hidden. The navigation buttons show or hide it through their lasso argument.
    m_lassoImage->setVisible(false);
    topLayout->addWidget(m_lassoImage);
    rightLayout->addWidget(pnlMainTop);

    // The stack must exist before buildPages, which adds one holder to it for each page.
    m_mainPages = new QStackedWidget(right);
    m_mainPages->setObjectName(QStringLiteral("cxpgcntrlMain"));
    buildPages();
    TStartupProfile::instance().mark("buildPages");
    rightLayout->addWidget(m_mainPages, 1);
    splitter->addWidget(right);
    // Only the right side stretches, so extra window width goes to the pages and the navigation
    // pane keeps its width.
    splitter->setStretchFactor(1, 1);
    // The 230 + 750 split adds up to the initial window width of 980.
    splitter->setSizes({230, 750});
    setCentralWidget(central);

    buildActions();
    buildTray();
    TStartupProfile::instance().mark("buildUi");
}

QWidget *TfrmPrincNew::buildNavigationPane() {
    m_mainPane = new QToolBox;
    m_mainPane->setObjectName(QStringLiteral("nvpnlMain"));
    // This is a floor only. It is raised further down to fit the longest page caption.
    m_mainPane->setMinimumWidth(200);
    // The theme's sheet before the pages go in: they are polished once, and applying the style
    // at start-up finds the pane already dressed.
    m_mainPane->setStyleSheet(navPaneStyleSheet(m_style->navPaneTheme()));

    // Page 0: the navigation buttons.
    auto *nav = new QWidget(m_mainPane);
    auto *navLayout = new QVBoxLayout(nav);
    navLayout->setSpacing(4);
    // One style sheet for the pane rather than one per button: each sheet costs at start-up.
    nav->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:5px 8px;}"));
    // Each button is named "btn" plus its caption, for example "btnAbertura". The button is
    // returned so that the caller can keep it or hide it.
    auto addButton = [&](const QString &caption, std::function<void()> action) {
        auto *button = new QPushButton(caption, nav);
        button->setObjectName(QStringLiteral("btn") + caption);
        // The window is the connection's context, so the action is dropped along with the window.
        connect(button, &QPushButton::clicked, this, std::move(action));
        navLayout->addWidget(button);
        return button;
    };
    addButton(QStringLiteral("Abertura"),
              [this] { navButton(QStringLiteral("Abertura"), pgPrinc, kRestore, kLassoHide); });
    addButton(QStringLiteral("Configurações"), [this] {
        navButton(QStringLiteral("Configurações"), pgConfig, kForceOff, kLassoHide);
    });
    // The button caption is shorter than the header passed to navButton, which adds the monitoring
    // note.
    addButton(QStringLiteral("Gerenciador secundário"), [this] {
        navButton(QStringLiteral("Gerenciador secundário (Marca de monitoramento)"), pgHistory,
                  kRestore, kLassoShow);
    });
    addButton(QStringLiteral("Informações"), [this] {
        navButton(QStringLiteral("Informações"), pgInfo, kRestore, kLassoHide);
        // fill runs after navButton has switched to pgInfo. The lazy page for pgInfo is what
        // creates the system information page and stores it in m_systemInfoPage.
        m_systemInfoPage->fill();
    });
    addButton(QStringLiteral("Gerenciador principal"), [this] {
        navButton(QStringLiteral("Gerenciador principal"), pgWindow, kRestore, kLassoShow);
    });
    addButton(QStringLiteral("Resumo"),
              [this] { navButton(QStringLiteral("Resumo"), pgResume, kRestore, kLassoHide); });
    // This button is built like the others but hidden. It sends the header to pgPrinc with kKeep.
    addButton(QStringLiteral("Cancelamento Velkor"), [this] {
        navButton(QStringLiteral("Cancelamento do Velkor"), pgPrinc, kKeep, kLassoHide);
    })->setVisible(false);
    addButton(QStringLiteral("Estilos"), [this] {
        navButton(QStringLiteral("Estilos disponíveis"), pgEstilos, kRestore, kLassoKeep);
    });
    // This button does not use navButton. It turns the shortcuts off and opens the renamer in its
    // own window. The pointer is kept in m_renomeadorButton.
    m_renomeadorButton = addButton(QStringLiteral("Renomeador de arquivos"), [this] {
        forceShortcutsOff();
        showRenamer();
    });
    addButton(QStringLiteral("Descanso de tela"), [this] {
        navButton(QStringLiteral("Descanso de tela"), pgMatrix, kRestore, kLassoKeep);
    });
    navLayout->addStretch(1);
    // The buttons page is item 0 and takes the first caption of kNavPages.
    m_mainPane->addItem(nav, QString::fromUtf8(kNavPages[0].caption));

    // Pages 1 to 4 are made when first shown; their roll-up strips are there from the start.
    m_mainPane->addItem(makeMiniPlayerPage(), QString::fromUtf8(kNavPages[1].caption));
    // The launcher builds this page's content into the holder it is given and keeps the lazy page
    // through attachPage.
    auto *launcherPage =
        new TLazyPage([this](QWidget *holder) { return m_launcher->buildPage(holder); });
    m_launcher->attachPage(launcherPage);
    m_mainPane->addItem(launcherPage, QString::fromUtf8(kNavPages[2].caption));
    m_mainPane->addItem(
        new TLazyPage([this](QWidget *holder) { return buildAboutNavPage(holder); }),
        QString::fromUtf8(kNavPages[3].caption));
    m_scrollText = std::make_unique<TTextRoll>(
        QStringLiteral("Norva Tools — processos, janelas, mídia e atalhos num só lugar.   "));
    // The text rolls while pages 1 to 3 are up; it shows once its page was made.
    m_scrollText->onRollHook = [this](const QString &piece) {
        if (m_scrollLabel)
            m_scrollLabel->setText(piece);
    };
    // Each timer tick moves the text one step, and the roll hook then shows the new piece.
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] { m_scrollText->rollText(); });
    // The interval is in milliseconds. The speed spin box on the "Sobre" page changes both
    // m_scrollSpeed and this interval.
    m_scrollTimer.setInterval(m_scrollSpeed);
    m_mainPane->addItem(
        new TLazyPage([this](QWidget *holder) { return buildKillerNavPage(holder); }),
        QString::fromUtf8(kNavPages[4].caption));
    // The page headers are bold in the coloured themes; the pane is never narrower than the
    // longest one, so that none is cut short.
    QFont bold = m_mainPane->font();
    // The captions are measured bold so that the width still fits in themes that draw them bold.
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = 0;
    // Example: if the widest caption measures 180 pixels, the minimum width becomes max(200, 180 +
    // 56) = 236.
    for (int i = 0; i < m_mainPane->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(m_mainPane->itemText(i)));
    m_mainPane->setMinimumWidth(std::max(m_mainPane->minimumWidth(), widest + kNavTabPadding));
    // The connection is made only after all five items exist, so selectNavPage sees no index
    // changes caused while the pane is being filled.
    connect(m_mainPane, &QToolBox::currentChanged, this, &TfrmPrincNew::selectNavPage);

    // The pane's context menu.
    m_mainPane->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu belongs to the window and is built once, then reused for every right-click.
    m_navigationMenu = new QMenu(this);
    // These labels are worded differently from the captions, but entry i still selects pane item
    // i.
    const char *menuPages[] = {"Navegação", "Media Player", "Norva Launcher", "Sobre",
                               "Work Groups"};
    // The count of 5 must match both the menuPages array and the number of pane items.
    for (int i = 0; i < 5; ++i)
        m_navigationMenu->addAction(QString::fromUtf8(menuPages[i]), this,
                                    [this, i] { m_mainPane->setCurrentIndex(i); });
    // Their windows come with the player and the notes.
    // The picture window comes with the mini player.
    m_miniPicViewAction = m_navigationMenu->addAction(QStringLiteral("MiniPicView"), this,
                                                      &TfrmPrincNew::showMiniPicView);
    // This entry starts disabled.
    m_miniPicViewAction->setEnabled(false);
    QMenu *help = m_navigationMenu->addMenu(QStringLiteral("Ajuda"));
    // Each lambda captures its own copy of the file name, so every entry opens its own help file.
    for (const THelpItem &item : kHelpItems) {
        const QString file = QString::fromUtf8(item.file);
        help->addAction(QString::fromUtf8(item.caption), this, [this, file] { openHelp(file); });
    }
    m_navigationMenu->addAction(QStringLiteral("Anotações e mais..."), this,
                                [this] { showNotes(); });
    // The click position is local to the pane and is mapped to screen coordinates. popup does not
    // block the caller.
    connect(m_mainPane, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_navigationMenu->popup(m_mainPane->mapToGlobal(pos)); });
    // The pane holds each page in a scroll area, which would be a Tab stop that shows no focus.
    for (QScrollArea *area : m_mainPane->findChildren<QScrollArea *>())
        area->setFocusPolicy(Qt::NoFocus);
    // The splitter that receives the pane through addWidget becomes its parent.
    return m_mainPane;
}

// Navigation page 4, below its roll-up strip: the drag killer's help and the work groups.
QWidget *TfrmPrincNew::buildKillerNavPage(QWidget *parent) {
    // The page is built into the lazy page's holder the first time navigation page 4 is shown.
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *killerHint = new QLabel(
        QStringLiteral("Arraste o ícone da área de cancelamento até a barra de título da janela "
                       "que deseja fechar. Ctrl encerra o programa da janela."),
        page);
    killerHint->setObjectName(QStringLiteral("lblKillerHint"));
    killerHint->setWordWrap(true);
    killerHint->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The margin of 8 pixels lines the text up with the buttons row below, which also uses 8.
    killerHint->setMargin(8);
    layout->addWidget(killerHint);
    auto *groups = new QPushButton(QStringLiteral("Grupos de trabalho"), page);
    groups->setObjectName(QStringLiteral("btnGruposDeTrabalho"));
    auto *mini = new QPushButton(QStringLiteral("Mini"), page);
    mini->setObjectName(QStringLiteral("btnMiniGrupos"));
    // Both buttons go through showWorkGroups. Only the flag differs.
    connect(groups, &QPushButton::clicked, this, [this] { showWorkGroups(false); });
    connect(mini, &QPushButton::clicked, this, [this] { showWorkGroups(true); });
    // The row has no parent widget. addLayout gives ownership to the page's layout.
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 0, 8, 8);
    buttons->addWidget(groups);
    buttons->addWidget(mini);
    layout->addLayout(buttons);
    layout->addStretch(1);
    return page;
}

// "Grupos de trabalho" (the manager, modal) and "Mini" (alone, at the top right).
void TfrmPrincNew::showWorkGroups(bool mini) {
    // With no work groups object, both buttons do nothing.
    if (!m_workGroups)
        return;
    if (mini)
        m_workGroups->showMini();
    else
        m_workGroups->showManager();
}

// Navigation page 3, "Sobre": the rolling text and its speed.
QWidget *TfrmPrincNew::buildAboutNavPage(QWidget *parent) {
    auto *about = new QWidget(parent);
    auto *aboutLayout = new QVBoxLayout(about);
    // Once this is set, the roll hook starts showing text on the label.
    m_scrollLabel = new QLabel(about);
    m_scrollLabel->setObjectName(QStringLiteral("lblScroll"));
    m_scrollLabel->setTextFormat(Qt::PlainText);
    m_scrollLabel->setStyleSheet(QStringLiteral("background:#10302c;color:#7fffd4;padding:4px;"));
    aboutLayout->addWidget(m_scrollLabel);
    auto *speedRow = new QFormLayout;
    m_scrollSpeedSpin = new QSpinBox(about);
    // The speed is the timer interval in milliseconds, from 10 to 150.
    m_scrollSpeedSpin->setRange(10, 150);
    // setValue runs before the connect below. A stored speed outside 10 to 150 is therefore shown
    // clamped but is not written back.
    m_scrollSpeedSpin->setValue(m_scrollSpeed);
    m_scrollSpeedSpin->setSuffix(QStringLiteral(" ms"));
    speedRow->addRow(QStringLiteral("Velocidade do texto:"), m_scrollSpeedSpin);
    aboutLayout->addLayout(speedRow);
    aboutLayout->addStretch(1);
    // Both the stored speed and the running timer follow the spin box, so a change takes effect at
    // once.
    connect(m_scrollSpeedSpin, &QSpinBox::valueChanged, this, [this](int value) {
        m_scrollSpeed = value;
        m_scrollTimer.setInterval(value);
    });
    return about;
}

// The widgets are built with no parent. buildPages puts the page into a holder.
QWidget *TfrmPrincNew::buildAberturaPage() {
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *box = new QGroupBox(QStringLiteral("Abertura"), page);
    auto *form = new QFormLayout(box);
    m_ativoCheck = new QCheckBox(QStringLiteral("Ativo"), box);
    m_sempreVisivelCheck = new QCheckBox(QStringLiteral("Sempre visível"), box);
    m_automaticoCheck = new QCheckBox(QStringLiteral("Automatico"), box);
    m_desabilitarTeclasCheck = new QCheckBox(QStringLiteral("Desabilitar Teclas de atalho"), box);
    m_intervaloSpin = new QSpinBox(box);
    m_intervaloSpin->setObjectName(QStringLiteral("spinIntervalo"));
    // The interval range comes from kIntervaloMin and kIntervaloMax, and the value is in seconds.
    m_intervaloSpin->setRange(kIntervaloMin, kIntervaloMax);
    // The interval starts at 15 seconds. The connects below run later, so this value does not
    // reach onIntervalChanged.
    m_intervaloSpin->setValue(15);
    m_intervaloSpin->setSuffix(QStringLiteral(" s"));
    // Only a finished entry counts, so typing "30" is one change rather than two.
    m_intervaloSpin->setKeyboardTracking(false);
    form->addRow(m_ativoCheck);
    form->addRow(m_sempreVisivelCheck);
    form->addRow(m_automaticoCheck);
    form->addRow(QStringLiteral("Intervalo de monitoramento:"), m_intervaloSpin);
    form->addRow(m_desabilitarTeclasCheck);
    layout->addWidget(box);
    layout->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_fecharButton = new QPushButton(QStringLiteral("Fechar"), page);
    m_fecharButton->setObjectName(QStringLiteral("btnFechar"));
    buttons->addWidget(m_fecharButton);
    layout->addLayout(buttons);

    // Tab follows the rows as they are shown: the interval box sits above "Desabilitar...".
    QWidget::setTabOrder(m_ativoCheck, m_sempreVisivelCheck);
    QWidget::setTabOrder(m_sempreVisivelCheck, m_automaticoCheck);
    QWidget::setTabOrder(m_automaticoCheck, m_intervaloSpin);
    QWidget::setTabOrder(m_intervaloSpin, m_desabilitarTeclasCheck);
    QWidget::setTabOrder(m_desabilitarTeclasCheck, m_fecharButton);

    // The handlers are connected only after the initial values are set, so building the page fires
    // none of them.
    connect(m_ativoCheck, &QCheckBox::toggled, this, &TfrmPrincNew::onAtivoChanged);
    connect(m_sempreVisivelCheck, &QCheckBox::toggled, this, &TfrmPrincNew::onSempreVisivelChanged);
    connect(m_automaticoCheck, &QCheckBox::toggled, this, &TfrmPrincNew::onAutomaticoChanged);
    connect(m_intervaloSpin, &QSpinBox::valueChanged, this, &TfrmPrincNew::onIntervalChanged);
    // The Fechar button goes through requestOrderlyExit, the same path as Fechar in the tray menu.
    connect(m_fecharButton, &QPushButton::clicked, this, &TfrmPrincNew::requestOrderlyExit);
    return page;
}

void TfrmPrincNew::buildPages() {
    // These are the titles for pages that no branch below builds, indexed by page number. Entries
    // left out of the list are null.
    const char *pending[kMainPageCount] = {
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        nullptr,
        "Norva Launcher",
        nullptr,
        "Descanso de tela",
    };
    // Each index gets exactly one page. m_pages[i] holds the bare page while the stack holds its
    // holder, so stack index i is page index i.
    for (int i = 0; i < kMainPageCount; ++i) {
        QWidget *page = nullptr;
        if (i == pgPrinc)
            page = buildAberturaPage();
        else if (i == pgConfig) {
            // The control panel is built on first show and docked into the lazy page's holder.
            auto *config = new TLazyPage([this](QWidget *holder) {
                TfrmControlPanel *panel = buildControlPanelPage();
                dockControl(panel, holder);
                return panel;
            });
            m_controlPanel.attach(config);
            page = config;
        } else if (i == pgCancel) {
            // The cancel page is built at once, so m_killerCancel exists from the start.
            page = new QWidget;
            m_killerCancel = new TfrmKillerCancel;
            dockControl(m_killerCancel, page);
        } else if (i == pgInfo) {
            // The holder is not used. The page is also stored in m_systemInfoPage for the
            // Informações button and for fill.
            auto *info = new TLazyPage([this](QWidget *) {
                auto *made = new TSystemInfoPage;
                m_systemInfoPage.set(made);
                return made;
            });
            m_systemInfoPage.attach(info);
            page = info;
        } else if (i == pgEstilos) {
            // The style window exists from the start (it sets the skin); its page docks it.
            page = new TLazyPage([this](QWidget *holder) -> QWidget * {
                if (m_style)
                    dockControl(m_style, holder);
                return m_style;
            });
        } else if (i == pgFavorites) {
            // The docked managers; the launcher page's pictures bring them here.
            auto *managers = new TLazyPage(
                [this](QWidget *holder) { return m_launcher->buildManagersPage(holder); });
            // The hook switches the stack to pgFavorites first, then calls content() to build the
            // managers page if it does not exist yet.
            m_launcher->showManagersPageHook = [this, managers](const QString &header) {
                showPage(pgFavorites, header);
                managers->content();
            };
            page = managers;
        } else if (i == pgMatrix) {
            auto *rest = new TLazyPage([this](QWidget *holder) { return buildRestPage(holder); });
            m_restPage.attach(rest);
            page = rest;
        } else if (i == pgPlayerDock) {
            page = makePlayerDockPage();
        } else if (i == pgWindow || i == pgResume)
            page = new QWidget;
        else if (i == pgHistory) {
            // The mark monitor and the services share the history page.
            auto *tabs = new QTabWidget;
            tabs->setObjectName(QStringLiteral("cxpgcntrlHistory"));
            auto *markTab = new QWidget(tabs);
            markTab->setObjectName(QStringLiteral("tabMarca"));
            tabs->addTab(markTab, QStringLiteral("Monitoramento de marca"));
            // The services page is built only when its tab is first shown.
            auto *services = new TLazyPage([this](QWidget *) { return buildServicesPage(); });
            m_servicesPage.attach(services);
            tabs->addTab(services, QStringLiteral("Serviços"));
            page = tabs;
        } else {
            const QString title = QString::fromUtf8(pending[i]);
            page = new TLazyPage([title](QWidget *holder) { return pendingPage(title, holder); });
        }
        m_pages[i] = page;
        m_mainPages->addWidget(pageHolder(page));
    }
    // This runs after the loop because it reads m_pages for pgHistory, pgWindow and pgResume.
    createMemMonitor();
}

void TfrmPrincNew::createMemMonitor() {
    // The static_cast relies on buildPages making the pgHistory page a QTabWidget.
    auto *history = static_cast<QTabWidget *>(m_pages[pgHistory]);
    m_memMonitor =
        new TMemMonitor(m_pages[pgWindow], history->widget(0), m_pages[pgResume], m_winMarkTimer,
                        m_winMarkThreadTimer, norva::platform::systemProcesses(),
                        norva::platform::sessionDesktop(), this);
    // The work-run gate: the main pass while at most 1, the mark while at most 2.
    m_memMonitor->takeRunHook = [this](int limit) {
        if (m_restart > limit)
            return false;
        ++m_restart;
        return true;
    };
    m_memMonitor->closingHook = [this] { return m_shuttingDown; };
    // The main switch is the Ativo check box. Setting it fires toggled and so onAtivoChanged, but
    // only when the state actually changes.
    m_memMonitor->mainSwitchHook = [this] { return m_ativoCheck->isChecked(); };
    m_memMonitor->setMainSwitchHook = [this](bool on) { m_ativoCheck->setChecked(on); };
    // The interval is read from the spin box each time it is asked for, so the latest value is
    // used.
    m_memMonitor->intervalHook = [this] { return m_intervaloSpin->value(); };
    m_memMonitor->killManHook = [this] { return m_killMan; };
    // A services page nobody opened runs no threads.
    m_memMonitor->serviceThreadsHook = [this] {
        // ifBuilt returns null until the services tab has been opened, and the hook then reports 0
        // threads.
        TServicesPage *services = m_servicesPage.ifBuilt();
        return services ? services->serviceMan().threadsAll() : 0;
    };
    setMarkMonitorHook = [this](bool on) { m_memMonitor->setMarkMonitor(on); };
    // Each of the four timers drives its own monitor handler. Nothing in this file starts them.
    connect(&m_windowTimer, &QTimer::timeout, m_memMonitor, &TMemMonitor::onWindowTick);
    connect(&m_windowThreadTimer, &QTimer::timeout, m_memMonitor, &TMemMonitor::onMainTick);
    connect(&m_winMarkTimer, &QTimer::timeout, m_memMonitor, &TMemMonitor::onWinMarkTick);
    connect(&m_winMarkThreadTimer, &QTimer::timeout, m_memMonitor, &TMemMonitor::onMarkTick);
    // The cast only works because buildUi makes m_lassoImage a TLassoIcon before buildPages runs.
    connect(static_cast<TLassoIcon *>(m_lassoImage), &TLassoIcon::dropped, m_memMonitor,
            &TMemMonitor::lassoDropAtGlobal);
}

TServicesPage *TfrmPrincNew::buildServicesPage() {
    // The page has no parent and is returned to the tab's lazy page.
    auto *services = new TServicesPage(nullptr);
    // Storing it lets serviceThreadsHook find the page from now on.
    m_servicesPage.set(services);
    services->serviceMan().closingHook = [this] { return m_shuttingDown; };
    // m_memMonitor already exists here, because createMemMonitor runs at the end of buildPages and
    // this page is built later.
    connect(services, &TServicesPage::pidSummaryRequested, m_memMonitor,
            &TMemMonitor::openPidResumeOfMainSelection);
    // Asked at once once the window is on screen (before that, the first paint asks).
    if (m_firstPainted)
        QTimer::singleShot(0, services, [services] { services->tick(); });
    return services;
}

void TfrmPrincNew::buildActions() {
    m_killerActiveAction = new QAction(QStringLiteral("Ativar/Desativar"), this);
    m_killerActiveAction->setObjectName(QStringLiteral("actKillerActive"));
    // The action flips the Ativo check box, so it goes through onAtivoChanged like a click would.
    connect(m_killerActiveAction, &QAction::triggered, this,
            [this] { m_ativoCheck->setChecked(!m_ativoCheck->isChecked()); });
    // The player's buttons; the player connects to them when it is there.
    m_playAction = new QAction(QStringLiteral("Play"), this);
    m_pauseAction = new QAction(QStringLiteral("Pause"), this);
    m_stopAction = new QAction(QStringLiteral("Stop"), this);
    // The name must stay exactly as written, because the player may look actions up by this name.
    m_proximaAction = new QAction(QStringLiteral("Próxmia"), this);
    // The player's actions must exist before bindPlayerActions runs.
    bindPlayerActions();
}

void TfrmPrincNew::buildTray() {
    // The tray icon uses the same icon as the window.
    trayIcon = new QSystemTrayIcon(appIcon(m_folders.ProgramFolder), this);
    trayIcon->setToolTip(QStringLiteral("Norva Tools"));
    auto *menu = new QMenu(this);
    // The menu text is set once here. The entry toggles the Ativo check box.
    m_ativarAction = menu->addAction(QStringLiteral("Desativar"), this, [this] {
        m_ativoCheck->setChecked(!m_ativoCheck->isChecked());
    });
    m_restaurarAction =
        menu->addAction(QStringLiteral("Restaurar"), this, &TfrmPrincNew::toggleFromTray);
    m_fecharAction =
        menu->addAction(QStringLiteral("Fechar"), this, &TfrmPrincNew::requestOrderlyExit);
    trayIcon->setContextMenu(menu);
    // A single click or a double click on the icon toggles the window. The context menu opens on
    // its own through setContextMenu.
    connect(trayIcon, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    toggleFromTray();
            });
}

void TfrmPrincNew::openHelp(const QString &file) {
    // The file name is appended with no separator added, so ProgramFolder must end with one.
    const QString path = m_folders.ProgramFolder + file;
    // A missing help file simply does not open.
    if (QFileInfo::exists(path))
        shellOpenItem(this, path, QString(), m_folders.ProgramFolder);
}

namespace {

// A running rename batch holds the shutdown until its current step is done.
class TRenamerWorker : public IShutdownWorker {
public:
    // The worker reports the renamer's activity to the shutdown path.
    explicit TRenamerWorker(TfrmFileRenameA *window) : m_window(window) {}
    // Once the window is deleted, the QPointer is null and the worker reports no threads.
    int threadCount() const override { return m_window && m_window->isProcessing() ? 1 : 0; }
    // Stopping is asked only while the window still exists.
    void cancelWork() override {
        if (m_window)
            m_window->stopProcessing();
    }

private:
    // A guarded pointer that becomes null when the window is destroyed.
    QPointer<TfrmFileRenameA> m_window;
};

} // namespace

// Returns null until showNotes has created the window.
TfrmNotes *TfrmPrincNew::notesWindow() const {
    return m_notes;
}

TfrmNotes *TfrmPrincNew::showNotes() {
    // The window is created on the first call only. Later calls just bring it forward.
    if (!m_notes) {
        // The database is opened before the note store and the window that use it.
        ensureDatabaseOpen();
        // The store is created once and outlives any single notes window.
        if (!m_noteStore)
            m_noteStore = std::make_unique<TNoteStore>(m_options.database);
        m_notes = new TfrmNotes(m_options.database, m_noteStore.get());
        // The notes become a separate top-level window.
        m_notes->setWindowFlags(Qt::Window);
        m_notes->inicializar(m_folders.SettingsFolder);
        // While the notes have focus, the shortcuts are off. They are restored when the focus
        // leaves.
        connect(m_notes, &TfrmNotes::focusEntered, this, &TfrmPrincNew::forceShortcutsOff);
        connect(m_notes, &TfrmNotes::focusLeft, this, &TfrmPrincNew::restoreShortcuts);
        placeForm(m_notes, 9, 0);
    }
    // Showing, raising and activating together bring an existing window to the front.
    m_notes->show();
    m_notes->raise();
    m_notes->activateWindow();
    return m_notes;
}

void TfrmPrincNew::showRenamer() {
    // The renamer and its shutdown worker are created together on the first call only.
    if (!m_renamer) {
        m_renamer = new TfrmFileRenameA(renameJournalFolder(m_folders.AppDataFolder));
        // The renamer is a separate window that stays above others.
        m_renamer->setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
        placeForm(m_renamer, 5, 0);
        // The worker lets shutdown wait for a rename batch that is running, or cancel it.
        m_renamerWorker = std::make_unique<TRenamerWorker>(m_renamer);
        // The worker is registered with a callback that does nothing.
        registerWorker(m_renamerWorker.get(), [] {});
    }
    // Like the notes, the renamer is shown, raised and activated on every call.
    m_renamer->show();
    m_renamer->raise();
    m_renamer->activateWindow();
}
