#include "core/trace_context.h"
#include "process/kill_man.h"
#include "process/kill_names.h"
#include "process/kill_pass_tables.h"

#include <QMetaObject>

#include <exception>
#include <string>
#include <unordered_map>

namespace {

const QString kUnit = QStringLiteral("uKillMan");

// ASCII-only folding, as window titles compare.
std::string Folded(std::string aText) {
    for (char &c : aText)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return aText;
}

} // namespace

void TKillMan::TPassTables::Read() {
    FRead = true;
    if (!FProcesses.Snapshot(true, FTable))
        FTable.clear();
    FEnded.assign(FTable.size(), false);
    FByName.reserve(static_cast<qsizetype>(FTable.size()));
    for (int i = 0; i < static_cast<int>(FTable.size()); ++i)
        FByName[ProcessFileKey(FTable[i].name)].append(i);
}

const QList<int> &TKillMan::TPassTables::ProcessesNamed(const QString &aKey) {
    if (!FRead)
        Read();
    const auto it = FByName.constFind(aKey);
    return it == FByName.constEnd() ? FNone : it.value();
}

void TKillMan::KillPass() {
    SetTrace(kUnit, QStringLiteral("KillPass"), QString());
    try {
        const auto windows = FDesktop.TopLevelWindows();
        // First window (topmost) of each folded title, as the exact-title search finds it.
        std::unordered_map<std::string, norva::platform::TWindowHandle> byTitle;
        byTitle.reserve(windows.size());
        for (const auto &window : windows)
            if (!window.title.empty())
                byTitle.emplace(Folded(window.title), window.handle);

        TPassTables tables(FProcesses);
        for (int i = 0; i < p_Count(); ++i) {
            const TKillProcess &entry = *FProcs[i];
            if (!entry.p_Registrar())
                continue; // deleted from the list: no longer enforced
            if (entry.p_KillBy() == kbExeName) {
                killExeIn(tables, entry.FullExeName(), entry.p_KillAll(), i);
                continue;
            }
            if (entry.p_Status() == kKillStatusKilled || entry.p_Process().isEmpty())
                continue;
            const auto it = byTitle.find(Folded(entry.p_Process().toStdString()));
            if (it != byTitle.end())
                FDesktop.CloseWindow(it->second);
        }
    } catch (const std::exception &e) {
        ReportError(QString::fromLocal8Bit(e.what()));
    }
}

void TKillMan::StartKillRun() {
    ++FThreadCount;
    KillPass();
    QMetaObject::invokeMethod(this, &TKillMan::queuedPass, Qt::QueuedConnection);
}

void TKillMan::queuedPass() {
    if (!FCanceled)
        KillPass();
    ThreadDone();
}

void TKillMan::ThreadDone() {
    if (FThreadCount > 0)
        --FThreadCount;
    emit runFinished();
}
