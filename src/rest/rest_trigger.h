#pragma once

// When rests start and close: a pure decision per tick of the idle timer.

#include "rest/rest_time.h"

#include <QList>
#include <QRect>
#include <QSet>

#include <vector>

// One configuration as the trigger sees it.
struct TRestSlot {
    TRestKind kind = TRestKind::None;
    int activationSeconds = 0; // 0: no automatic start
    bool autoOpen = true;
    bool showing = false;
    bool inhibited = false; // a full-screen window of another program, our video
};

enum class TRestAction { Show, Close };

struct TRestStep {
    int slot = 0;
    TRestAction action = TRestAction::Show;
    bool operator==(const TRestStep &) const = default;
};

// What the trigger remembers between ticks.
struct TRestTriggerState {
    qint64 lastIdle = -1;
    QSet<int> started; // rests shown in this idle period
};

// One tick: idleSeconds is the session's idle time. A rest starts at the first tick where the idle
// time reaches its activation time, once per idle period, unless inhibited; automatic rests that
// show close at the first tick where the idle time fell. Nothing automatic while ativo is off.
std::vector<TRestStep> restTrigger(TRestTriggerState &state, qint64 idleSeconds, bool ativo,
                                   const std::vector<TRestSlot> &rests);

// A top-level window as the inhibition sees it, topmost first.
struct TInhibitWindow {
    QRect geometry;
    bool fullScreen = false;
    bool own = false;     // one of our windows
    bool ignored = false; // minimised, a panel or the desktop
};

// Per screen (by index): true when the topmost window of another program over it is full screen.
QList<bool> fullScreenScreens(const std::vector<TInhibitWindow> &windows,
                              const QList<QRect> &screens);

// The screen a configuration's monitor index shows on: its own when present; a missing monitor
// goes to the primary only when the primary has no configuration of its own; -1 otherwise.
int restScreenIndex(int monitorReal, int screenCount, int primaryIndex,
                    const QList<int> &configuredReals);
