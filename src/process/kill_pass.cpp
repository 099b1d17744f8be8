/*
 * Runs kill passes. TKillPassTables takes the process snapshot only on the first lookup and
 * indexes it by file key. killPass walks the stored entries once over one window table, ending
 * programs through killExeIn and closing windows whose folded title matches. startKillRun counts a
 * run, passes at once and queues a second pass; queuedPass ends the run through threadDone, which
 * emits runFinished.
 */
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
std::string folded(std::string text) {
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

} // namespace

void TKillPassTables::read() {
    m_read = true;
    // A failed snapshot leaves an empty table, so every lookup returns m_none and the pass ends
    // nothing.
    if (!m_processes.snapshot(true, m_table))
        m_table.clear();
    // m_ended runs parallel to the table: a process ended for one entry is skipped by later
    // entries of the same pass.
    m_ended.assign(m_table.size(), false);
    m_byName.reserve(static_cast<qsizetype>(m_table.size()));
    for (int i = 0; i < static_cast<int>(m_table.size()); ++i)
        m_byName[processFileKey(m_table[i].name)].append(i);
}

const QList<int> &TKillPassTables::processesNamed(const QString &key) {
    // A pass holding only title entries never reads the process table.
    if (!m_read)
        read();
    const auto it = m_byName.constFind(key);
    return it == m_byName.constEnd() ? m_none : it.value();
}

void TKillMan::killPass() {
    setTrace(kUnit, QStringLiteral("KillPass"), QString());
    try {
        const auto windows = m_desktop.topLevelWindows();
        // First window (topmost) of each folded title, as the exact-title search finds it.
        std::unordered_map<std::string, norva::platform::TWindowHandle> byTitle;
        byTitle.reserve(windows.size());
        for (const auto &window : windows)
            if (!window.title.empty())
                byTitle.emplace(folded(window.title), window.handle);

        TPassTables tables(m_processes);
        for (int i = 0; i < count(); ++i) {
            const TKillProcess &entry = *m_procs[i];
            if (!entry.registrar())
                continue; // deleted from the list: no longer enforced
            if (entry.killBy() == kbExeName) {
                killExeIn(tables, entry.fullExeName(), entry.killAll(), i);
                continue;
            }
            // The result of closeWindow is not recorded here, so a title entry's status stays as
            // it was.
            if (entry.status() == kKillStatusKilled || entry.process().isEmpty())
                continue;
            const auto it = byTitle.find(folded(entry.process().toStdString()));
            if (it != byTitle.end())
                m_desktop.closeWindow(it->second);
        }
    } catch (const std::exception &e) {
        // An exception skips the rest of the entries of this pass and is only reported.
        reportError(QString::fromLocal8Bit(e.what()));
    }
}

void TKillMan::startKillRun() {
    ++m_threadCount;
    killPass();
    // The queued call runs from the event loop after the caller returns; m_threadCount stays
    // raised until then.
    QMetaObject::invokeMethod(this, &TKillMan::queuedPass, Qt::QueuedConnection);
}

void TKillMan::queuedPass() {
    // A cancelled run skips its pass but still calls threadDone, so the count drops and
    // runFinished fires.
    if (!m_canceled)
        killPass();
    threadDone();
}

void TKillMan::threadDone() {
    if (m_threadCount > 0)
        --m_threadCount;
    emit runFinished();
}
