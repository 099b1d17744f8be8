/*
 * Drives the found-groups window one second at a time. setGroups arms the countdown only for a
 * single group, and tick counts up to the clamped delay and then ends that group through the
 * manager. closeAndKill and cancel each stop the countdown.
 */
#include "process/kill_group_countdown.h"

#include "core/util_format.h"
#include "process/kill_group.h"

#include <algorithm>

int clampGroupKillTime(int seconds) {
    return std::clamp(seconds, kGroupKillTimeMin, kGroupKillTimeMax);
}

TGroupCountdown::TGroupCountdown(TKillGroupMan &man, int timeToKillG)
    : m_man(man), m_timeToKill(clampGroupKillTime(timeToKillG)) {}

void TGroupCountdown::setGroups(const QStringList &names) {
    m_groups = names;
    // Two or more names leave counting off, so tick does nothing until closeAndKill is called.
    m_counting = names.size() == 1;
}

void TGroupCountdown::reset() {
    m_cancelar = false;
    m_concluido = false;
    m_tempo = 0;
}

bool TGroupCountdown::tick() {
    if (!m_counting)
        return false;
    ++m_tempo;
    if (m_tempo < m_timeToKill)
        return false;
    m_counting = false;
    m_man.killGroups({m_groups.last()});
    m_concluido = true;
    return true;
}

bool TGroupCountdown::closeAndKill(const QStringList &checked) {
    if (checked.isEmpty())
        return false;
    m_counting = false;
    m_man.killGroups(checked);
    m_concluido = true;
    return true;
}

void TGroupCountdown::cancel() {
    m_counting = false;
    m_cancelar = true;
    m_concluido = false;
}

QString TGroupCountdown::timeText() const {
    return secondsToHms(m_tempo);
}
