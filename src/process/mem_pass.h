#pragma once

#include "process/mem_proc_man.h"

#include <QObject>
#include <QPointer>

// One pass over a monitor list: re-reads the windows into it and re-shows every entry. It is
// started by a timer and runs once from the event loop on the UI thread, without processing
// events on the way, so nothing can free the list under it; a list freed before it runs ends it.
class TThreadProcMan : public QObject {
    Q_OBJECT
public:
    explicit TThreadProcMan(TMemProcMan &procMan);

    TMemProcMan *manProc() const { return m_procMan; }
    // The pass body, then the list's end handler.
    void execute();

private:
    QPointer<TMemProcMan> m_procMan;
    int m_countActive = 0;
};
