#include "widgets/dock_player.h"

#include "widgets/form_basic.h"

#include <QCloseEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

TTSItem::TTSItem(QTabWidget *pgc, const QString &item, QWidget *control, int index)
    : FPGC(pgc), m_control(control) {
    FTS = new QWidget(FPGC);
    FTS->setObjectName(QStringLiteral("TS%1").arg(index));
    const int page = FPGC->insertTab(index, FTS, fileNamePart(item));
    FPGC->setTabVisible(page, true);
    FPGC->setCurrentIndex(page);
    dockControl(m_control, FTS);
}

TfrmDockPlayer::TfrmDockPlayer(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint) {
    setWindowTitle(QStringLiteral("Player em Barra Floating"));
    resize(707, 395);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_dockPages = new QTabWidget(this);
    m_dockPages->setObjectName(QStringLiteral("pgcDock"));
    layout->addWidget(m_dockPages);
}

// The items only point at widgets the tab control owns.
TfrmDockPlayer::~TfrmDockPlayer() = default;

bool TfrmDockPlayer::dockar(const QString &itemArg, QWidget *control) {
    if (!control)
        return false;
    ++m_countTS;
    m_index = m_countTS - 1;
    m_tsArray.resize(m_countTS);
    auto &item = m_tsArray[m_index];
    item = std::make_unique<TTSItem>(m_dockPages, itemArg, control, m_index);
    const int page = m_dockPages->indexOf(item->ts());
    m_dockPages->setTabVisible(page, true);
    m_dockPages->setTabText(page, fileNamePart(itemArg));
    item->docked(true);
    // Kept current while docking too, so the count always means what is docked now.
    ++m_countDocks;
    return true;
}

bool TfrmDockPlayer::unDock(QWidget *control, QWidget *newSite) {
    int docked = 0;
    for (auto &item : m_tsArray) {
        if (!item)
            continue;
        if (item->control() == control) {
            dockControl(control, newSite);
            item->docked(false);
            m_dockPages->setTabVisible(m_dockPages->indexOf(item->ts()), false);
            item.reset();
            continue;
        }
        if (item->docked())
            ++docked;
    }
    m_countDocks = docked;
    m_canClose = true;
    if (m_countDocks == 0)
        close();
    return false;
}

void TfrmDockPlayer::closeEvent(QCloseEvent *event) {
    if (m_canClose)
        event->accept();
    else
        event->ignore();
}
