#include "shell/crash_report_window.h"

#include "core/text_codec.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCrashReport::TfrmCrashReport(QWidget *aParent)
    : TformBasic(QStringLiteral("Relatório de falha"), aParent) {
    frameTopBasic->setFrameTopTitle(QStringLiteral("Norva Labs - Relatório de falha"));
    auto *layout = new QVBoxLayout(clientArea());
    lblAviso = new QLabel(clientArea());
    lblAviso->setTextFormat(Qt::PlainText);
    lblAviso->setWordWrap(true);
    lblAviso->setText(QStringLiteral("A execução anterior do programa terminou sem um "
                                     "encerramento ordenado (por uma falha ou por ter sido "
                                     "interrompida)."));
    layout->addWidget(lblAviso);
    lblDespejo = new QLabel(clientArea());
    lblDespejo->setTextFormat(Qt::PlainText);
    lblDespejo->setWordWrap(true);
    layout->addWidget(lblDespejo);
    memDespejo = new QPlainTextEdit(clientArea());
    memDespejo->setReadOnly(true);
    memDespejo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(memDespejo, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnFechar = new QPushButton(QStringLiteral("Fechar"), clientArea());
    buttons->addWidget(btnFechar);
    layout->addLayout(buttons);

    connect(btnFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(frameTopBasic->btnCloseForm, &QPushButton::clicked, this, &QWidget::close);
    resize(560, 420);
}

void TfrmCrashReport::Inicializar(const QString &aSettingsFolder) {
    QFile file(QDir(aSettingsFolder).filePath(QStringLiteral("Despejo.txt")));
    if (!file.open(QIODevice::ReadOnly)) {
        lblDespejo->setText(
            QStringLiteral("Não há diário do último encerramento ordenado (\"Despejo.txt\")."));
        memDespejo->clear();
        memDespejo->hide();
        return;
    }
    const qint64 size = file.size();
    if (size > kMaxJournalBytes) file.seek(size - kMaxJournalBytes);
    const QByteArray bytes = file.read(kMaxJournalBytes);
    lblDespejo->setText(size > kMaxJournalBytes
                            ? QStringLiteral("Final do diário do último encerramento ordenado:")
                            : QStringLiteral("Diário do último encerramento ordenado:"));
    memDespejo->setPlainText(DecodeText(bytes).text);
    memDespejo->show();
}
