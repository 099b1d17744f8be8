/*
 * Builds the control panel as a tab widget. The first tab holds the process-kill options, and
 * addPage adds one tab per settings window docked into it. The option widgets are public members,
 * and other code reads and sets them.
 */
#include "shell/control_panel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

TfrmControlPanel::TfrmControlPanel(QWidget *parent)
    : TformBasic(QStringLiteral("Norva Labs - Painel de controle"), parent) {
    auto *layout = new QVBoxLayout(clientArea());
    layout->setContentsMargins(4, 4, 4, 4);
    m_panelPages = new QTabWidget(clientArea());
    m_panelPages->setObjectName(QStringLiteral("pgcPanel"));
    layout->addWidget(m_panelPages);

    auto *general = new QWidget(m_panelPages);
    auto *form = new QFormLayout(general);
    m_askToKillCheck =
        new QCheckBox(QStringLiteral("Perguntar antes de cancelar um processo"), general);
    m_askToKillGCheck =
        new QCheckBox(QStringLiteral("Perguntar antes de cancelar um grupo de trabalho"), general);
    m_timeToKillGSpin = new QSpinBox(general);
    m_timeToKillGSpin->setObjectName(QStringLiteral("seGroupKillTime"));
    // The group-kill wait is limited to 1..30 seconds and starts at 5.
    m_timeToKillGSpin->setRange(1, 30);
    m_timeToKillGSpin->setValue(5);
    m_timeToKillGSpin->setSuffix(QStringLiteral(" s"));
    form->addRow(m_askToKillCheck);
    form->addRow(m_askToKillGCheck);
    form->addRow(QStringLiteral("Espera antes de cancelar um grupo:"), m_timeToKillGSpin);
    m_panelPages->addTab(general, QStringLiteral("Processos"));
}

// dockControl places window inside a fresh page, and that page, not the window itself, becomes the
// tab. Each call adds a tab, so adding the same window twice gives two tabs.
void TfrmControlPanel::addPage(QWidget *window, const QString &caption) {
    auto *page = new QWidget(m_panelPages);
    dockControl(window, page);
    m_panelPages->addTab(page, caption);
}
