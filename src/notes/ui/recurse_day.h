#pragma once

#include "core/edit_states.h"
#include "notes/note_rule.h"

#include <QDialog>

class QCheckBox;
class QDateTimeEdit;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;

// "Recursividade do evento": when a note falls due: a date and time, week days and hours, and
// whether it ends.
class TfrmRecurseDay : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRecurseDay(QWidget *parent = nullptr);

    TEditStatus editStatus() const { return m_editStatus; }
    void setEditStatus(TEditStatus status);

    // The rule the dialog shows (none when neither a date nor week days is chosen).
    std::optional<TNoteRule> rule() const;
    // Set on "OK", "Applicar" or "Aplicar".
    bool applied() const { return m_applied; }

    QDateTimeEdit *m_inicioEdit = nullptr;
    QDateTimeEdit *m_fimEdit = nullptr;
    QCheckBox *m_usarDataCheck = nullptr;
    QCheckBox *m_finalIndeterminadoCheck = nullptr;
    QCheckBox *m_usarDiasCheck = nullptr;
    QCheckBox *m_dayChecks[7] = {};
    QRadioButton *m_setarInicio = nullptr;
    QRadioButton *m_setarFim = nullptr;
    QListWidget *m_hoursList = nullptr;
    QLabel *m_notaHoraLabel = nullptr;
    QPlainTextEdit *m_notaHoraEdit = nullptr;
    QLabel *m_comentarioLabel = nullptr;
    QPlainTextEdit *m_comentarioEdit = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_applicarButton = nullptr;
    QPushButton *m_aplicarButton = nullptr;
    QStatusBar *m_statusBar = nullptr;

    quint16 m_ano = 0, m_mes = 0, m_dia = 0;
    QString m_hora;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void applyEditStatus();
    void hourChanged(QListWidgetItem *item);
    void apply();

    TEditStatus m_editStatus = esCreating;
    bool m_applied = false;
};
