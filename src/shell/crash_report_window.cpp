/*
 * Builds a read-only report page: a fixed notice that the last run did not end in order, a
 * caption, and a text box holding the shutdown journal. inicializar() loads at most the last
 * kMaxJournalBytes of "Despejo.txt" from the settings folder, decodes them and shows them. When
 * the file cannot be opened, it shows a caption and hides the text box.
 */
#include "shell/crash_report_window.h"

#include "core/text_codec.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmCrashReport::TfrmCrashReport(QWidget *parent)
    : TformBasic(QStringLiteral("Relatório de falha"), parent) {
    m_topBasicFrame->setFrameTopTitle(QStringLiteral("Norva Labs - Relatório de falha"));
    auto *layout = new QVBoxLayout(clientArea());
    m_avisoLabel = new QLabel(clientArea());
    m_avisoLabel->setTextFormat(Qt::PlainText);
    m_avisoLabel->setWordWrap(true);
    m_avisoLabel->setText(QStringLiteral("A execução anterior do programa terminou sem um "
                                         "encerramento ordenado (por uma falha ou por ter sido "
                                         "interrompida)."));
    layout->addWidget(m_avisoLabel);
    m_despejoLabel = new QLabel(clientArea());
    m_despejoLabel->setTextFormat(Qt::PlainText);
    m_despejoLabel->setWordWrap(true);
    layout->addWidget(m_despejoLabel);
    m_despejoMemo = new QPlainTextEdit(clientArea());
    m_despejoMemo->setReadOnly(true);
    // No wrapping, so each journal line stays on one row and the reader scrolls sideways.
    m_despejoMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_despejoMemo, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_fecharButton = new QPushButton(QStringLiteral("Fechar"), clientArea());
    buttons->addWidget(m_fecharButton);
    layout->addLayout(buttons);

    connect(m_fecharButton, &QPushButton::clicked, this, &QWidget::close);
    // The frame's own close button is wired to close as well, so both buttons end the page the
    // same way.
    connect(m_topBasicFrame->m_closeFormButton, &QPushButton::clicked, this, &QWidget::close);
    resize(560, 420);
}

void TfrmCrashReport::inicializar(const QString &settingsFolder) {
    QFile file(QDir(settingsFolder).filePath(QStringLiteral("Despejo.txt")));
    // A missing or unreadable journal is shown as a message, and the empty text box is hidden.
    if (!file.open(QIODevice::ReadOnly)) {
        m_despejoLabel->setText(
            QStringLiteral("Não há diário do último encerramento ordenado (\"Despejo.txt\")."));
        m_despejoMemo->clear();
        m_despejoMemo->hide();
        return;
    }
    const qint64 size = file.size();
    // Only the tail is kept. For a 3 MiB file, reading starts at the 2 MiB offset and takes the
    // last 1 MiB; a 500 KiB file is read from its start.
    if (size > kMaxJournalBytes)
        file.seek(size - kMaxJournalBytes);
    const QByteArray bytes = file.read(kMaxJournalBytes);
    // The caption says when only the end of a longer journal is shown.
    m_despejoLabel->setText(size > kMaxJournalBytes
                                ? QStringLiteral("Final do diário do último encerramento ordenado:")
                                : QStringLiteral("Diário do último encerramento ordenado:"));
    // decodeText picks the text encoding from the bytes, so the journal is not read as one fixed
    // encoding.
    m_despejoMemo->setPlainText(decodeText(bytes).text);
    m_despejoMemo->show();
}
