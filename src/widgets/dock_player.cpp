#include "widgets/dock_player.h"

#include "widgets/form_basic.h"

#include <QCloseEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

TTSItem::TTSItem(QTabWidget *aPgc, const QString &aItem, QWidget *aControl, int aIndex)
    : FPGC(aPgc), FControl(aControl) {
    FTS = new QWidget(FPGC);
    FTS->setObjectName(QStringLiteral("TS%1").arg(aIndex));
    const int page = FPGC->insertTab(aIndex, FTS, FileNamePart(aItem));
    FPGC->setTabVisible(page, true);
    FPGC->setCurrentIndex(page);
    DockControl(FControl, FTS);
}

TfrmDockPayer::TfrmDockPayer(QWidget *aOwner)
    : QWidget(aOwner, Qt::Window | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Player em Barra Floating"));
    resize(707, 395);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pgcDock = new QTabWidget(this);
    pgcDock->setObjectName(QStringLiteral("pgcDock"));
    layout->addWidget(pgcDock);
}

// The items only point at widgets the tab control owns.
TfrmDockPayer::~TfrmDockPayer() = default;

bool TfrmDockPayer::Dockar(const QString &aItem, QWidget *aControl) {
    if (!aControl) return false;
    ++FCountTS;
    FIndex = FCountTS - 1;
    FTSArray.resize(FCountTS);
    auto &item = FTSArray[FIndex];
    item = std::make_unique<TTSItem>(pgcDock, aItem, aControl, FIndex);
    const int page = pgcDock->indexOf(item->p_TS());
    pgcDock->setTabVisible(page, true);
    pgcDock->setTabText(page, FileNamePart(aItem));
    item->p_docked(true);
    // Kept current while docking too, so the count always means what is docked now.
    ++FCountDocks;
    return true;
}

bool TfrmDockPayer::UnDock(QWidget *aControl, QWidget *aNewSite) {
    int docked = 0;
    for (auto &item : FTSArray) {
        if (!item) continue;
        if (item->p_Control() == aControl) {
            DockControl(aControl, aNewSite);
            item->p_docked(false);
            pgcDock->setTabVisible(pgcDock->indexOf(item->p_TS()), false);
            item.reset();
            continue;
        }
        if (item->p_docked()) ++docked;
    }
    FCountDocks = docked;
    FCanClose = true;
    if (FCountDocks == 0) close();
    return false;
}

void TfrmDockPayer::closeEvent(QCloseEvent *aEvent) {
    if (FCanClose)
        aEvent->accept();
    else
        aEvent->ignore();
}
