#pragma once

#include "process/kill_man.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// "Kill Process": asks whether a dropped-on window ("Processo") or its program ("Programa") is
// ended, and whether the target is registered on the kill list. In work-group use it only
// registers.
class TfrmKillProcess : public QDialog {
    Q_OBJECT
public:
    explicit TfrmKillProcess(QWidget *parent = nullptr);

    // Resets the choice and shows the target (set procInfo first).
    void inicializar();
    // show: the drop's own dialog with "Não mostrar mais esse diálogo"; otherwise the work-group
    // dialog, which registers.
    void showDialogOff(bool show);

    const QString &mate() const { return m_mate; }
    bool todos() const { return m_todos; }
    const TProcInfo &procInfo() const { return m_procInfo; }
    void setProcInfo(const TProcInfo &info) { m_procInfo = info; }
    bool dialogOff() const { return m_dialogOff; }
    bool registrar() const { return m_registrar; }
    bool cancelar() const { return m_cancelar; }
    bool groupCreate() const { return m_groupCreate; }

    QTabWidget *m_killPages = nullptr;
    QLabel *m_processoLabel = nullptr; // the target's title
    QPlainTextEdit *m_programaMemo = nullptr;
    QCheckBox *m_todasCheck = nullptr;
    QPushButton *m_matarProcessoButton = nullptr;
    QPushButton *m_matarProgramaButton = nullptr;
    QCheckBox *m_registrarCheck = nullptr;
    QPushButton *m_cancelarButton = nullptr;
    QPlainTextEdit *m_infoMemo = nullptr;
    QCheckBox *m_naoMostrarCheck = nullptr;
    QPushButton *m_matarEFecharButton = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void matarProcesso(bool emptyPath);
    void matarPrograma();
    void matarEFechar();

    QString m_mate;
    bool m_todos = false;
    TProcInfo m_procInfo;
    bool m_dialogOff = false;
    bool m_registrar = false;
    bool m_cancelar = true;
    bool m_groupCreate = false;
    QString m_caption = QStringLiteral("Kill Process");
};
