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
    explicit TfrmKillProcess(QWidget *aParent = nullptr);

    // Resets the choice and shows the target (set p_ProcInfo first).
    void Inicializaar();
    // aShow: the drop's own dialog with "Não mostrar mais esse diálogo"; otherwise the work-group
    // dialog, which registers.
    void showDialogOff(bool aShow);

    const QString &p_Mate() const { return FMate; }
    bool p_Todos() const { return FTodos; }
    const TProcInfo &p_ProcInfo() const { return FProcInfo; }
    void setProcInfo(const TProcInfo &aInfo) { FProcInfo = aInfo; }
    bool p_DialogOff() const { return FDialogOff; }
    bool p_Registrar() const { return FRegistrar; }
    bool p_Cancelar() const { return FCancelar; }
    bool p_GroupCreate() const { return FGroupCreate; }

    QTabWidget *pgcKill = nullptr;
    QLabel *lblProcesso = nullptr; // the target's title
    QPlainTextEdit *mmoPrograma = nullptr;
    QCheckBox *chkTodas = nullptr;
    QPushButton *btnMatarProcesso = nullptr;
    QPushButton *btnMatarPrograma = nullptr;
    QCheckBox *chkRegistrar = nullptr;
    QPushButton *btnCancelar = nullptr;
    QPlainTextEdit *mmoInfo = nullptr;
    QCheckBox *chkNaoMostrar = nullptr;
    QPushButton *btnMatarEFechar = nullptr;

protected:
    void showEvent(QShowEvent *aEvent) override;

private:
    void matarProcesso(bool aEmptyPath);
    void matarPrograma();
    void matarEFechar();

    QString FMate;
    bool FTodos = false;
    TProcInfo FProcInfo;
    bool FDialogOff = false;
    bool FRegistrar = false;
    bool FCancelar = true;
    bool FGroupCreate = false;
    QString FCaption = QStringLiteral("Kill Process");
};
