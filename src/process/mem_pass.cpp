#include "process/mem_pass.h"

#include "process/proc_grid_model.h"

#include <QTimer>

TThreadProcMan::TThreadProcMan(TMemProcMan &aProcMan) : FProcMan(&aProcMan) {
    aProcMan.setMemAcu(-1);
    aProcMan.setMemByPid(-1);
    TMemProcessCommon &common = aProcMan.p_Commont();
    if (common.FMemTotal < common.FMaxMemAcu) {
        common.FMaxMemByPid = common.FMaxMemAcu = 0;
        common.FMaxMemByPidMark = common.FMaxMemAcuMark = 0;
    }
    common.setMemTotal(-1);
}

void TThreadProcMan::Execute() {
    TMemProcMan *list = FProcMan.data();
    if (!list)
        return;
    TMemProcessCommon &common = list->p_Commont();
    const bool isMain = list->p_ismain();
    common.GetMyWindows(*list);

    TPassFigures figures;
    figures.isMain = isMain;
    TProcGridModel *grid = list->p_Grid();
    if (grid)
        grid->BeginUpdate();
    for (int i = 0; i < list->p_Count(); ++i) {
        if ((common.p_Closing && common.p_Closing()) || !list->p_Ativo())
            break;
        list->findByLine(i);
        list->addInGrid();
        const TMemProcess &entry = *list->p_ProcAtu();
        if (isMain) {
            if (entry.FAtivo) {
                common.FMaxMemByPid = qMax(common.FMaxMemByPid, list->p_MemByPid());
                common.FMaxMemAcu = qMax(common.FMaxMemAcu, common.FMemTotal);
            }
        } else {
            if (entry.FAtivo) {
                common.FMaxMemByPidMark = qMax(common.FMaxMemByPidMark, list->p_MemByPid());
                common.FMaxMemAcuMark = qMax(common.FMaxMemAcuMark, common.FMemTotal);
            }
            common.FMaxMemAcuMark = common.FMaxMemByPidMark;
        }
    }
    if (grid)
        grid->EndUpdate();

    FCountActive = list->p_CountAtivos();
    figures.maxMemByPid = isMain ? common.FMaxMemByPid : common.FMaxMemByPidMark;
    figures.maxMemAcu = isMain ? common.FMaxMemAcu : common.FMaxMemAcuMark;
    figures.countActive = qMax(0, FCountActive);
    figures.countInative = list->p_CountInative();
    for (const auto &entry : list->p_Procs())
        if (entry->FAtivo)
            figures.aliveTotal += entry->FMemAtu;
    list->ThreadDone(figures);
}
