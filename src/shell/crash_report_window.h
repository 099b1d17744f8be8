#pragma once

#include "widgets/form_basic.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Shown at start-up when the previous run ended without an orderly exit: says so and shows the
// journal of the last orderly shutdown.
class TfrmCrashReport : public TformBasic {
    Q_OBJECT
public:
    explicit TfrmCrashReport(QWidget *parent = nullptr);

    // Reads "Despejo.txt" from settingsFolder.
    void inicializar(const QString &settingsFolder);

    QLabel *m_avisoLabel = nullptr;
    QLabel *m_despejoLabel = nullptr;
    QPlainTextEdit *m_despejoMemo = nullptr;
    QPushButton *m_fecharButton = nullptr;
};

// The largest part of the journal shown; a longer file shows its end.
inline constexpr qint64 kMaxJournalBytes = 1024 * 1024;
