/*
 * Runs one pass of a monitor list. The constructor resets the list's figures when the pass is
 * made. Later, execute runs from the event loop: the shared object re-reads the top-level windows
 * into the list, then each entry is made current and shown in the grid while the main or mark
 * maxima rise. The figures gathered go to the list's threadDone.
 */
#include "process/mem_pass.h"

#include "process/proc_grid_model.h"

#include <QTimer>

TThreadProcMan::TThreadProcMan(TMemProcMan &procMan) : m_procMan(&procMan) {
    procMan.setMemAcu(-1);
    procMan.setMemByPid(-1);
    TMemProcessCommon &common = procMan.commont();
    // Maxima above the current total are stale, so both the main and the mark ones restart at 0.
    if (common.m_memTotal < common.m_maxMemAcu) {
        common.m_maxMemByPid = common.m_maxMemAcu = 0;
        common.m_maxMemByPidMark = common.m_maxMemAcuMark = 0;
    }
    common.setMemTotal(-1);
}

void TThreadProcMan::execute() {
    // Null when the list was destroyed before the pass ran; then nothing is emitted.
    TMemProcMan *list = m_procMan.data();
    if (!list)
        return;
    TMemProcessCommon &common = list->commont();
    const bool isMain = list->ismain();
    common.getMyWindows(*list);

    TPassFigures figures;
    figures.isMain = isMain;
    TProcGridModel *grid = list->grid();
    if (grid)
        grid->beginUpdate();
    for (int i = 0; i < list->count(); ++i) {
        // Checked for each entry, so closing or deactivating stops the pass mid-list. The grid
        // still ends its update and the figures are still sent.
        if ((common.closingHook && common.closingHook()) || !list->ativo())
            break;
        list->findByLine(i);
        list->addInGrid();
        const TMemProcess &entry = *list->procAtu();
        if (isMain) {
            if (entry.m_ativo) {
                common.m_maxMemByPid = qMax(common.m_maxMemByPid, list->memByPid());
                common.m_maxMemAcu = qMax(common.m_maxMemAcu, common.m_memTotal);
            }
        } else {
            if (entry.m_ativo) {
                common.m_maxMemByPidMark = qMax(common.m_maxMemByPidMark, list->memByPid());
                common.m_maxMemAcuMark = qMax(common.m_maxMemAcuMark, common.m_memTotal);
            }
            common.m_maxMemAcuMark = common.m_maxMemByPidMark;
        }
    }
    if (grid)
        grid->endUpdate();

    m_countActive = list->countAtivos();
    figures.maxMemByPid = isMain ? common.m_maxMemByPid : common.m_maxMemByPidMark;
    figures.maxMemAcu = isMain ? common.m_maxMemAcu : common.m_maxMemAcuMark;
    figures.countActive = qMax(0, m_countActive);
    figures.countInative = list->countInative();
    // Live memory is summed from the entries flagged alive by the setInatives calls made while
    // showing them.
    for (const auto &entry : list->procs())
        if (entry->m_ativo)
            figures.aliveTotal += entry->m_memAtu;
    list->threadDone(figures);
}
