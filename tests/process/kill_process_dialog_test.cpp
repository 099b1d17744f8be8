// The kill dialog's state: initialisation, item and group use, and what each button leaves.
#include "process/ui/kill_process_dialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The name holds markup and an ampersand to prove the label shows it literally. m_killAll starts
// true so the tests can see inicializar and the mode switch overwrite it.
TProcInfo target() {
    TProcInfo info;
    info.m_procname = QStringLiteral("<b>Editor</b> & cia");
    info.m_procPath = QStringLiteral("/opt/app/");
    info.m_procExeName = QStringLiteral("editor");
    info.m_killAll = true;
    return info;
}

class KillProcessDialogTest : public ::testing::Test {
protected:
    TfrmKillProcess dialog;

    // Tests repeat this order: target, inicializar, item or group mode, then show.
    void prepare(bool show) {
        dialog.setProcInfo(target());
        dialog.inicializar();
        dialog.showDialogOff(show);
        dialog.show();
    }
};

TEST_F(KillProcessDialogTest, InicializarShowsTheTargetAsPlainText) {
    // The checks, the page and the target's flag are set beforehand so each reset done by
    // inicializar can be observed.
    dialog.m_todasCheck->setChecked(true);
    dialog.m_registrarCheck->setChecked(true);
    dialog.m_killPages->setCurrentIndex(1);
    dialog.setProcInfo(target());
    dialog.inicializar();
    EXPECT_EQ(dialog.size(), QSize(640, 412));
    EXPECT_EQ(dialog.m_processoLabel->text(), target().m_procname);
    EXPECT_EQ(dialog.m_processoLabel->textFormat(), Qt::PlainText);
    // The memo lists folder and file name on separate lines, then a blank line, then the warning.
    EXPECT_EQ(dialog.m_programaMemo->toPlainText(),
              QStringLiteral("/opt/app/\neditor\n\nAtenção! Salve seus trabalhos antes de "
                             "utilizar este recurso."));
    EXPECT_FALSE(dialog.m_todasCheck->isChecked());
    EXPECT_FALSE(dialog.m_registrarCheck->isChecked());
    EXPECT_EQ(dialog.m_killPages->currentIndex(), 0);
    EXPECT_FALSE(dialog.todos());
    EXPECT_FALSE(dialog.procInfo().m_killAll);
    EXPECT_EQ(dialog.m_killPages->tabText(0), QStringLiteral("Matar Processo"));
    EXPECT_EQ(dialog.m_killPages->tabText(1), QStringLiteral("Matar Programa"));
}

// showDialogOff(false) is group use. The caption ends in Grupo, and the info memo, the don't-show
// check and the kill-and-close button are hidden. Registrar is checked and locked, killAll is set,
// and both kill buttons read Registrar. True gives the item caption and the default button texts.
TEST_F(KillProcessDialogTest, ItemAndGroupUse) {
    struct Case {
        bool show;
        const char *caption;
        const char *button;
    } cases[] = {{false, "Kill Process - Grupo", "Registrar"},
                 {true, "Kill Process - Item", nullptr}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        prepare(c.show);
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dialog.m_infoMemo->isVisible(), c.show);
        EXPECT_EQ(dialog.m_naoMostrarCheck->isVisible(), c.show);
        EXPECT_EQ(dialog.m_matarEFecharButton->isVisible(), c.show);
        EXPECT_EQ(dialog.groupCreate(), !c.show);
        EXPECT_EQ(dialog.m_registrarCheck->isChecked(), !c.show);
        EXPECT_EQ(dialog.m_registrarCheck->isEnabled(), c.show);
        EXPECT_EQ(dialog.procInfo().m_killAll, !c.show);
        EXPECT_EQ(dialog.m_matarProcessoButton->text(),
                  c.button ? QString::fromUtf8(c.button) : QStringLiteral("Matar processo"));
        EXPECT_EQ(dialog.m_matarProgramaButton->text(),
                  c.button ? QString::fromUtf8(c.button) : QStringLiteral("Matar programa"));
        // Hiding between rows lets the next show start from a hidden dialog, so isVisible reflects
        // only that row's mode.
        dialog.hide();
    }
    prepare(true);
    EXPECT_TRUE(dialog.m_infoMemo->toPlainText().contains(
        QStringLiteral("Para reativar este diálogo acesse configurações e reative perguntar "
                       "antes de matar.")));
}

// Kill-and-close is enabled only while the don't-show box is checked. Showing the dialog again
// unticks the box and disables the button. With no button pressed, the dialog reports cancelled
// and not switched off.
TEST_F(KillProcessDialogTest, MatarEFecharOnlyWhileNotShowingAgainIsChecked) {
    prepare(true);
    EXPECT_FALSE(dialog.m_matarEFecharButton->isEnabled());
    dialog.m_naoMostrarCheck->click();
    EXPECT_TRUE(dialog.m_matarEFecharButton->isEnabled());
    dialog.m_naoMostrarCheck->click();
    EXPECT_FALSE(dialog.m_matarEFecharButton->isEnabled());
    // Showing again starts with asking switched on.
    dialog.m_naoMostrarCheck->click();
    dialog.hide();
    dialog.show();
    EXPECT_FALSE(dialog.m_naoMostrarCheck->isChecked());
    EXPECT_FALSE(dialog.m_matarEFecharButton->isEnabled());
    EXPECT_FALSE(dialog.dialogOff());
    EXPECT_TRUE(dialog.cancelar());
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
        d.setProcInfo(target());
        d.inicializar();
        d.showDialogOff(true);
        d.show();
        d.m_killPages->setCurrentIndex(c.page);
        // Clicking Todas rather than setting it fires its handler, which is what copies the tick
        // into m_killAll.
        if (c.todas)
            d.m_todasCheck->click();
        d.m_registrarCheck->setChecked(c.registrar);
        EXPECT_EQ(d.procInfo().m_killAll, c.todas);
        if (c.button == MatarEFechar)
            d.m_naoMostrarCheck->click();
        // The array order matches the Button enum, so the row's button value indexes it directly.
        QPushButton *buttons[] = {d.m_matarProcessoButton, d.m_matarProgramaButton,
                                  d.m_matarEFecharButton, d.m_cancelarButton};
        buttons[c.button]->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.mate(), QString::fromUtf8(c.mate));
        EXPECT_EQ(d.todos(), c.todos);
        EXPECT_EQ(d.procInfo().m_procPath.isEmpty(), c.pathEmptied);
        EXPECT_EQ(d.dialogOff(), c.dialogOff);
        EXPECT_EQ(d.cancelar(), c.cancelar);
        EXPECT_EQ(d.registrar(), c.button != Cancelar && c.registrar);
    }
}

} // namespace
