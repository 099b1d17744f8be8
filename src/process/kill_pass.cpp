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
std::string Folded(std::string text) {
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

void TKillMan::TPassTables::Read() {
    m_read = true;
    if (!m_processes.Snapshot(true, m_table))
        m_table.clear();
    m_ended.assign(m_table.size(), false);
    m_byName.reserve(static_cast<qsizetype>(m_table.size()));
    for (int i = 0; i < static_cast<int>(m_table.size()); ++i)
        m_byName[ProcessFileKey(m_table[i].name)].append(i);
}

const QList<int> &TKillMan::TPassTables::ProcessesNamed(const QString &key) {
    if (!m_read)
        Read();
    const auto it = m_byName.constFind(key);
    return it == m_byName.constEnd() ? m_none : it.value();
}

void TKillMan::KillPass() {
    SetTrace(kUnit, QStringLiteral("KillPass"), QString());
    try {
        const auto windows = m_desktop.TopLevelWindows();
        // First window (topmost) of each folded title, as the exact-title search finds it.
        std::unordered_map<std::string, norva::platform::TWindowHandle> byTitle;
        byTitle.reserve(windows.size());
        for (const auto &window : windows)
            if (!window.title.empty())
                byTitle.emplace(Folded(window.title), window.handle);

        TPassTables tables(m_processes);
        for (int i = 0; i < count(); ++i) {
            const TKillProcess &entry = *m_procs[i];
            if (!entry.registrar())
                continue; // deleted from the list: no longer enforced
            if (entry.killBy() == kbExeName) {
                killExeIn(tables, entry.FullExeName(), entry.killAll(), i);
                continue;
            }
            if (entry.status() == kKillStatusKilled || entry.process().isEmpty())
                continue;
            const auto it = byTitle.find(Folded(entry.process().toStdString()));
            if (it != byTitle.end())
                m_desktop.CloseWindow(it->second);
        }
    } catch (const std::exception &e) {
        ReportError(QString::fromLocal8Bit(e.what()));
    }
}

void TKillMan::StartKillRun() {
    ++m_threadCount;
    KillPass();
    QMetaObject::invokeMethod(this, &TKillMan::queuedPass, Qt::QueuedConnection);
}

void TKillMan::queuedPass() {
    if (!m_canceled)
        KillPass();
    ThreadDone();
}

void TKillMan::ThreadDone() {
    if (m_threadCount > 0)
        --m_threadCount;
    emit runFinished();
}
