#include "process/mem_history.h"

#include <algorithm>

TMemHistory::TMemHistory(std::chrono::milliseconds window, QObject *parent)
    : QObject(parent), m_window(std::max(window, std::chrono::milliseconds(1))) {}

void TMemHistory::add(QDateTime at, qint64 mainBytes, std::optional<qint64> markBytes) {
    if (!at.isValid() || mainBytes < 0 || (markBytes && *markBytes < 0))
        return;
    if (!m_samples.isEmpty()) {
        const QDateTime newest = m_samples.constLast().m_at;
        if (at < newest) {
            // Out of order by less than the window: a late pass. More: the clock went back,
            // and keeping the old samples would freeze the chart until it caught up.
            if (at >= newest.addMSecs(-m_window.count()))
                return;
            m_samples.clear();
        }
    }
    m_samples.append(TMemSample{at, mainBytes, markBytes});
    const QDateTime oldest = at.addMSecs(-m_window.count());
    const auto firstKept =
        std::find_if(m_samples.cbegin(), m_samples.cend(),
                     [&](const TMemSample &sample) { return sample.m_at >= oldest; });
    m_samples.erase(m_samples.cbegin(), firstKept);
    notify();
}

void TMemHistory::clear() {
    if (m_samples.isEmpty())
        return;
    m_samples.clear();
    notify();
}

qint64 TMemHistory::maxBytes() const {
    qint64 max = 0;
    for (const TMemSample &sample : m_samples) {
        max = std::max(max, sample.m_mainBytes);
        if (sample.m_markBytes)
            max = std::max(max, *sample.m_markBytes);
    }
    return max;
}

void TMemHistory::notify() {
    ++m_changeCount;
    emit changed();
}
