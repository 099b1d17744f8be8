#include "process/mem_history.h"

#include <algorithm>

TMemHistory::TMemHistory(std::chrono::milliseconds aWindow, QObject *aParent)
    : QObject(aParent), FWindow(std::max(aWindow, std::chrono::milliseconds(1))) {}

void TMemHistory::Add(QDateTime aAt, qint64 aMainBytes, std::optional<qint64> aMarkBytes) {
    if (!aAt.isValid() || aMainBytes < 0 || (aMarkBytes && *aMarkBytes < 0))
        return;
    if (!FSamples.isEmpty()) {
        const QDateTime newest = FSamples.constLast().FAt;
        if (aAt < newest) {
            // Out of order by less than the window: a late pass. More: the clock went back,
            // and keeping the old samples would freeze the chart until it caught up.
            if (aAt >= newest.addMSecs(-FWindow.count()))
                return;
            FSamples.clear();
        }
    }
    FSamples.append(TMemSample{aAt, aMainBytes, aMarkBytes});
    const QDateTime oldest = aAt.addMSecs(-FWindow.count());
    const auto firstKept =
        std::find_if(FSamples.cbegin(), FSamples.cend(),
                     [&](const TMemSample &aSample) { return aSample.FAt >= oldest; });
    FSamples.erase(FSamples.cbegin(), firstKept);
    notify();
}

void TMemHistory::Clear() {
    if (FSamples.isEmpty())
        return;
    FSamples.clear();
    notify();
}

qint64 TMemHistory::MaxBytes() const {
    qint64 max = 0;
    for (const TMemSample &sample : FSamples) {
        max = std::max(max, sample.FMainBytes);
        if (sample.FMarkBytes)
            max = std::max(max, *sample.FMarkBytes);
    }
    return max;
}

void TMemHistory::notify() {
    ++FChangeCount;
    emit changed();
}
