/*
 * A small always-on-top dialog shown during shutdown: a label for the count of pending work, a
 * progress bar capped at kMaxRounds, and a button that only sets a flag. The caller drives it by
 * calling showCount and advance, and polls forceRequested().
 */
#include "shell/close_threads_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFecharThreads::TfrmFecharThreads(QWidget *parent) : QWidget(parent, Qt::Dialog) {
    setWindowTitle(QStringLiteral("Fechar Threads"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    auto *message = new QLabel(QStringLiteral("Fechando Threads... Por favor aguarde!"), this);
    layout->addWidget(message);
    m_countLabel = new QLabel(QStringLiteral("0"), this);
    layout->addWidget(m_countLabel);
    m_threadsProgress = new QProgressBar(this);
    // The bar counts rounds from 0 to kMaxRounds. It is not a percentage.
    m_threadsProgress->setRange(0, kMaxRounds);
    m_threadsProgress->setValue(0);
    layout->addWidget(m_threadsProgress);
    m_forceButton = new QPushButton(QStringLiteral("Forçar fechamento"), this);
    layout->addWidget(m_forceButton);
    // The button neither closes nor stops anything. It only raises the flag that forceRequested()
    // returns to the waiting code.
    connect(m_forceButton, &QPushButton::clicked, this, [this] { m_force = true; });
    resize(360, 130);
}

void TfrmFecharThreads::showCount(int count) {
    m_countLabel->setText(QString::number(count));
}

void TfrmFecharThreads::advance() {
    // Once the value reaches kMaxRounds it stays there, so extra rounds leave a full bar.
    m_threadsProgress->setValue(std::min(m_threadsProgress->value() + 1, kMaxRounds));
}
