#include "shell/close_threads_window.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TfrmFecharThreads::TfrmFecharThreads(QWidget *aParent) : QWidget(aParent, Qt::Dialog) {
    setWindowTitle(QStringLiteral("Fechar Threads"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto *layout = new QVBoxLayout(this);
    auto *message = new QLabel(QStringLiteral("Fechando Threads... Por favor aguarde!"), this);
    layout->addWidget(message);
    lblCount = new QLabel(QStringLiteral("0"), this);
    layout->addWidget(lblCount);
    pbThreads = new QProgressBar(this);
    pbThreads->setRange(0, kMaxRounds);
    pbThreads->setValue(0);
    layout->addWidget(pbThreads);
    btnForce = new QPushButton(QStringLiteral("Forçar fechamento"), this);
    layout->addWidget(btnForce);
    connect(btnForce, &QPushButton::clicked, this, [this] { FForce = true; });
    resize(360, 130);
}

void TfrmFecharThreads::ShowCount(int aCount) { lblCount->setText(QString::number(aCount)); }

void TfrmFecharThreads::Advance() {
    pbThreads->setValue(std::min(pbThreads->value() + 1, kMaxRounds));
}
