/*
 * Dialog around a TGroupCountdown. The constructor builds the list, time label, buttons and a
 * one-second timer. setGroups fills the list and lets the countdown decide whether
 * closing-and-killing is enabled and whether counting goes on, and the timer drives tick until it
 * reports the end. Each way out (countdown end, Fechar e matar with checked groups, or Cancelar)
 * stops the timer before accepting or rejecting, and the countdown keeps the outcome read through
 * concluido and cancelar.
 */
#include "process/ui/group_finded_window.h"

#include "core/alert.h"
#include "process/kill_group.h"
#include "process/ui/check_list.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kTickMs = 1000;

} // namespace

TfrmGroupFinded::TfrmGroupFinded(TKillGroupMan &man, int timeToKillG, QWidget *parent)
    : QDialog(parent), m_countdown(man, timeToKillG) {
    setObjectName(QStringLiteral("frmGroupFinded"));
    setWindowTitle(QStringLiteral("Grupos encontrados"));
    resize(442, 499);

    auto *layout = new QVBoxLayout(this);
    auto *heading = new QLabel(QStringLiteral("Estes grupos de trabalho foram encontrados\n"
                                              "Com base na janela escolhida para matar"),
                               this);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    m_groupList = new QListWidget(this);
    m_groupList->setObjectName(QStringLiteral("cxLstGroups"));
    layout->addWidget(m_groupList, 1);

    auto *timeRow = new QHBoxLayout;
    timeRow->addWidget(new QLabel(QStringLiteral("O sistema irá matar o grupo em: "), this));
    m_timeLabel = new QLabel(QStringLiteral("00:00:00"), this);
    m_timeLabel->setFont(bold);
    timeRow->addWidget(m_timeLabel);
    timeRow->addWidget(new QLabel(QStringLiteral("Seg."), this));
    timeRow->addStretch(1);
    layout->addLayout(timeRow);

    auto *note = new QLabel(QStringLiteral("Se forma encontrados mais de um grupo\n"
                                           "a contagem de tempo não será iniciada\n"
                                           "Você terá que escolher manualmente \n"
                                           "qual grupo quer matar. OK!"),
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_fecharEMatarButton = new QPushButton(QStringLiteral("Fechar e matar"), this);
    // Disabled until setGroups learns from the countdown that it may be used.
    m_fecharEMatarButton->setEnabled(false);
    m_cancelarButton = new QPushButton(QStringLiteral("Cancelar"), this);
    buttons->addWidget(m_fecharEMatarButton);
    buttons->addWidget(m_cancelarButton);
    layout->addLayout(buttons);

    m_countTimer = new QTimer(this);
    m_countTimer->setInterval(kTickMs);
    connect(m_countTimer, &QTimer::timeout, this, &TfrmGroupFinded::tmrCountTimer);
    connect(m_fecharEMatarButton, &QPushButton::clicked, this, &TfrmGroupFinded::fecharEMatarClick);
    connect(m_cancelarButton, &QPushButton::clicked, this, &TfrmGroupFinded::cancelarClick);
}

void TfrmGroupFinded::setGroups(const QStringList &names) {
    m_groupList->clear();
    for (const QString &name : names)
        addCheckItem(m_groupList, name, false);
    // The countdown gets the same names as the unchecked entries; if it is no longer counting, a
    // running timer stops at once.
    m_countdown.setGroups(names);
    m_fecharEMatarButton->setEnabled(m_countdown.closeAndKillEnabled());
    if (!m_countdown.counting())
        m_countTimer->stop();
}

void TfrmGroupFinded::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Every show restarts the countdown and displays its starting time before the first tick; the
    // timer starts only when the countdown is counting.
    m_countdown.reset();
    m_timeLabel->setText(m_countdown.timeText());
    if (m_countdown.counting())
        m_countTimer->start();
}

void TfrmGroupFinded::hideEvent(QHideEvent *event) {
    // Nothing is ended behind a closed window.
    m_countTimer->stop();
    QDialog::hideEvent(event);
}

void TfrmGroupFinded::tmrCountTimer() {
    const bool ended = m_countdown.tick();
    // The label is refreshed on the ending tick too, so it shows the final time as the dialog
    // accepts.
    m_timeLabel->setText(m_countdown.timeText());
    if (ended) {
        m_countTimer->stop();
        accept();
    }
}

void TfrmGroupFinded::fecharEMatarClick() {
    QStringList checked;
    // Collects the text of every checked entry; when closeAndKill refuses them, an alert is shown
    // and the dialog stays open.
    for (int i = 0; i < m_groupList->count(); ++i)
        if (isChecked(m_groupList->item(i)))
            checked.append(m_groupList->item(i)->text());
    if (!m_countdown.closeAndKill(checked)) {
        showAlert(kNoGroupChecked, talWarning);
        return;
    }
    m_countTimer->stop();
    accept();
}

void TfrmGroupFinded::cancelarClick() {
    // The countdown records the cancel before the dialog closes, so a caller can read it through
    // cancelar after exec returns.
    m_countdown.cancel();
    m_countTimer->stop();
    reject();
}
