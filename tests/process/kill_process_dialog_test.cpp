// The kill dialog's state: initialisation, item and group use, and what each button leaves.
#include "process/ui/kill_process_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

TProcInfo Target() {
    TProcInfo info;
    info.FProcname = QStringLiteral("<b>Editor</b> & cia");
    info.FProcPath = QStringLiteral("/opt/app/");
    info.FProcExeName = QStringLiteral("editor");
    info.FKillAll = true;
    return info;
}

class KillProcessDialogTest : public ::testing::Test {
protected:
    TfrmKillProcess dialog;

    void Prepare(bool aShow) {
        dialog.setProcInfo(Target());
        dialog.Inicializaar();
        dialog.showDialogOff(aShow);
        dialog.show();
    }
};

TEST_F(KillProcessDialogTest, InicializaarShowsTheTargetAsPlainText) {
    dialog.chkTodas->setChecked(true);
    dialog.chkRegistrar->setChecked(true);
    dialog.pgcKill->setCurrentIndex(1);
    dialog.setProcInfo(Target());
    dialog.Inicializaar();
    EXPECT_EQ(dialog.size(), QSize(640, 412));
    EXPECT_EQ(dialog.lblProcesso->text(), Target().FProcname);
    EXPECT_EQ(dialog.lblProcesso->textFormat(), Qt::PlainText);
    EXPECT_EQ(dialog.mmoPrograma->toPlainText(),
              QStringLiteral("/opt/app/\neditor\n\nAtenção! Salve seus trabalhos antes de "
                             "utilizar este recurso."));
    EXPECT_FALSE(dialog.chkTodas->isChecked());
    EXPECT_FALSE(dialog.chkRegistrar->isChecked());
    EXPECT_EQ(dialog.pgcKill->currentIndex(), 0);
    EXPECT_FALSE(dialog.p_Todos());
    EXPECT_FALSE(dialog.p_ProcInfo().FKillAll);
    EXPECT_EQ(dialog.pgcKill->tabText(0), QStringLiteral("Matar Processo"));
    EXPECT_EQ(dialog.pgcKill->tabText(1), QStringLiteral("Matar Programa"));
}

TEST_F(KillProcessDialogTest, ItemAndGroupUse) {
    struct Case {
        bool show;
        const char *caption;
        const char *button;
    } cases[] = {{false, "Kill Process - Grupo", "Registrar"},
                 {true, "Kill Process - Item", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        Prepare(c.show);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dialog.mmoInfo->isVisible(), c.show);
        EXPECT_EQ(dialog.chkNaoMostrar->isVisible(), c.show);
        EXPECT_EQ(dialog.btnMatarEFechar->isVisible(), c.show);
        EXPECT_EQ(dialog.p_GroupCreate(), !c.show);
        EXPECT_EQ(dialog.chkRegistrar->isChecked(), !c.show);
        EXPECT_EQ(dialog.chkRegistrar->isEnabled(), c.show);
        EXPECT_EQ(dialog.p_ProcInfo().FKillAll, !c.show);
        EXPECT_EQ(dialog.btnMatarProcesso->text(),
                  c.button ? QString::fromUtf8(c.button) : QStringLiteral("Matar processo"));
        EXPECT_EQ(dialog.btnMatarPrograma->text(),
                  c.button ? QString::fromUtf8(c.button) : QStringLiteral("Matar programa"));
        dialog.hide();
    }
    Prepare(true);
    EXPECT_TRUE(dialog.mmoInfo->toPlainText().contains(
        QStringLiteral("Para reativar este diálogo acesse configurações e reative perguntar "
                       "antes de matar.")));
}

TEST_F(KillProcessDialogTest, MatarEFecharOnlyWhileNotShowingAgainIsChecked) {
    Prepare(true);
    EXPECT_FALSE(dialog.btnMatarEFechar->isEnabled());
    dialog.chkNaoMostrar->click();
    EXPECT_TRUE(dialog.btnMatarEFechar->isEnabled());
    dialog.chkNaoMostrar->click();
    EXPECT_FALSE(dialog.btnMatarEFechar->isEnabled());
    // Showing again starts with asking switched on.
    dialog.chkNaoMostrar->click();
    dialog.hide();
    dialog.show();
    EXPECT_FALSE(dialog.chkNaoMostrar->isChecked());
    EXPECT_FALSE(dialog.btnMatarEFechar->isEnabled());
    EXPECT_FALSE(dialog.p_DialogOff());
    EXPECT_TRUE(dialog.p_Cancelar());
}

TEST_F(KillProcessDialogTest, EachButtonLeavesItsChoice) {
    enum Button { Processo, Programa, MatarEFechar, Cancelar };
    struct Case {
        const char *name;
        int page;
        Button button;
        bool todas, registrar;
        const char *mate;
        bool todos, pathEmptied, dialogOff, cancelar;
    } cases[] = {
        {"processo", 0, Processo, true, true, "Processo", false, true, false, false},
        {"programa, one", 1, Programa, false, false, "Programa", false, false, false, false},
        {"programa, all", 1, Programa, true, true, "Programa", true, false, false, false},
        {"matar e fechar, page 1", 0, MatarEFechar, true, true, "Processo", false, false, true,
         false},
        {"matar e fechar, page 2", 1, MatarEFechar, true, false, "Programa", true, false, true,
         false},
        {"cancelar", 1, Cancelar, true, true, "", false, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfrmKillProcess d;
        d.setProcInfo(Target());
        d.Inicializaar();
        d.showDialogOff(true);
        d.show();
        d.pgcKill->setCurrentIndex(c.page);
        if (c.todas)
            d.chkTodas->click();
        d.chkRegistrar->setChecked(c.registrar);
        EXPECT_EQ(d.p_ProcInfo().FKillAll, c.todas);
        if (c.button == MatarEFechar)
            d.chkNaoMostrar->click();
        QPushButton *buttons[] = {d.btnMatarProcesso, d.btnMatarPrograma, d.btnMatarEFechar,
                                  d.btnCancelar};
        buttons[c.button]->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.p_Mate(), QString::fromUtf8(c.mate));
        EXPECT_EQ(d.p_Todos(), c.todos);
        EXPECT_EQ(d.p_ProcInfo().FProcPath.isEmpty(), c.pathEmptied);
        EXPECT_EQ(d.p_DialogOff(), c.dialogOff);
        EXPECT_EQ(d.p_Cancelar(), c.cancelar);
        EXPECT_EQ(d.p_Registrar(), c.button != Cancelar && c.registrar);
    }
}

} // namespace
