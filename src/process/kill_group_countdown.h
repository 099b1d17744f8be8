#pragma once

#include <QString>
#include <QStringList>

class TKillGroupMan;

// Seconds the found-groups window counts before it ends a single found group ("TimeToKillG").
inline constexpr int kGroupKillTimeMin = 1;
inline constexpr int kGroupKillTimeMax = 30;
inline constexpr int kGroupKillTimeDefault = 5;
// A stored delay brought into 1..30.
int clampGroupKillTime(int seconds);

inline const QString kNoGroupChecked = QStringLiteral("Nenhum grupo marcado!");

// What the found-groups window decides, one tick (second) at a time: the groups a drop found,
// the countdown that ends a single one, "Fechar e matar" and "Cancelar".
class TGroupCountdown {
public:
    TGroupCountdown(TKillGroupMan &man, int timeToKillG);

    // The found names; the countdown runs with exactly one, "Fechar e matar" is offered with more.
    void setGroups(const QStringList &names);
    const QStringList &groups() const { return m_groups; }
    // The window is shown: nothing done, nothing counted.
    void reset();
    // One second passed. True when the delay was reached now and the group was ended: the window
    // closes.
    bool tick();
    // "Fechar e matar": ends the checked groups. False when none was checked (kNoGroupChecked).
    bool closeAndKill(const QStringList &checked);
    void cancel();

    bool counting() const { return m_counting; }
    bool closeAndKillEnabled() const { return m_groups.size() > 1; }
    int tempo() const { return m_tempo; }
    // The elapsed time as "HH:mm:ss".
    QString timeText() const;
    int timeToKill() const { return m_timeToKill; }
    // A new delay (clamped) from the next countdown on.
    void setTimeToKill(int seconds) { m_timeToKill = clampGroupKillTime(seconds); }
    bool concluido() const { return m_concluido; }
    bool cancelar() const { return m_cancelar; }

private:
    TKillGroupMan &m_man;
    int m_timeToKill;
    QStringList m_groups;
    bool m_counting = false;
    int m_tempo = 0;
    bool m_concluido = false;
    bool m_cancelar = false;
};
