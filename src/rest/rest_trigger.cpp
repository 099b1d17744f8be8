/*
 * Decides, without touching any window, what the rests do on each idle-timer tick, which screens
 * another program covers with a full-screen window, and which screen a configuration's monitor
 * index maps to. restTrigger keeps its memory only in the state object the caller passes, so the
 * same state must be handed in on every tick; the other two functions keep no state.
 */
#include "rest/rest_trigger.h"

std::vector<TRestStep> restTrigger(TRestTriggerState &state, qint64 idleSeconds, bool ativo,
                                   const std::vector<TRestSlot> &rests) {
    std::vector<TRestStep> steps;
    // A fall in idle time means the user was active: the idle period ends and every rest may start
    // again. The first tick (lastIdle -1) never counts as a fall.
    const bool dropped = state.lastIdle >= 0 && idleSeconds < state.lastIdle;
    state.lastIdle = idleSeconds;
    if (dropped)
        state.started.clear();
    if (!ativo)
        return steps;
    for (int i = 0; i < static_cast<int>(rests.size()); ++i) {
        const TRestSlot &slot = rests[i];
        const bool rest = slot.kind == TRestKind::Matrix || slot.kind == TRestKind::SlideShow;
        if (!rest || !slot.autoOpen)
            continue;
        // On a fall only closes are issued, for showing rests, and nothing starts in that same
        // tick.
        if (dropped) {
            if (slot.showing)
                steps.push_back({i, TRestAction::Close});
            continue;
        }
        // With an activation time of 300 s and ticks at 299 and 300 idle seconds, the second tick
        // shows the rest and records it, so later ticks in this period skip it even after it
        // closes.
        if (slot.activationSeconds > 0 && idleSeconds >= slot.activationSeconds &&
            !state.started.contains(i) && !slot.showing && !slot.inhibited) {
            state.started.insert(i);
            steps.push_back({i, TRestAction::Show});
        }
    }
    return steps;
}

QList<bool> fullScreenScreens(const std::vector<TInhibitWindow> &windows,
                              const QList<QRect> &screens) {
    QList<bool> result(screens.size(), false);
    QList<bool> decided(screens.size(), false);
    for (const TInhibitWindow &w : windows) {
        // Our own windows never hold a rest back, nor hide what is under them.
        if (w.own || w.ignored || w.geometry.isEmpty())
            continue;
        // Windows come topmost first, so the first counted window overlapping a screen settles it
        // and windows below are not looked at for that screen.
        for (int s = 0; s < screens.size(); ++s) {
            if (decided[s] || !w.geometry.intersects(screens[s]))
                continue;
            decided[s] = true; // the topmost window over a screen decides it
            result[s] = w.fullScreen;
        }
    }
    return result;
}

int restScreenIndex(int monitorReal, int screenCount, int primaryIndex,
                    const QList<int> &configuredReals) {
    // Example: three screens, primary 0, configured indexes 0 and 4: index 4 is out of range and
    // the primary has its own configuration, so it gets -1.
    if (monitorReal >= 0 && monitorReal < screenCount)
        return monitorReal;
    if (primaryIndex >= 0 && primaryIndex < screenCount && !configuredReals.contains(primaryIndex))
        return primaryIndex;
    return -1;
}
