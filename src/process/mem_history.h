#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>

#include <chrono>
#include <optional>

// The memory totals of the two monitor lists at one pass.
struct TMemSample {
    QDateTime m_at;
    qint64 m_mainBytes = 0;
    std::optional<qint64> m_markBytes; // none while no mark exists
};

// The memory totals of the recent passes, oldest first, for the summary chart. Only samples
// within the window of the newest one are kept.
class TMemHistory : public QObject {
    Q_OBJECT
public:
    explicit TMemHistory(std::chrono::milliseconds window = std::chrono::minutes(10),
                         QObject *parent = nullptr);

    // Appends a pass's totals and drops what fell out of the window. A sample older than the
    // newest one arrived late and is ignored, as is one without a valid time or with a negative
    // total; one older by more than the whole window means the clock was set back, and the
    // history starts over from it.
    void add(QDateTime at, qint64 mainBytes, std::optional<qint64> markBytes);
    void clear();

    const QList<TMemSample> &samples() const { return m_samples; }
    bool isEmpty() const { return m_samples.isEmpty(); }
    // The highest main or mark total kept; 0 when empty.
    qint64 maxBytes() const;
    std::chrono::milliseconds window() const { return m_window; }
    // Goes up by one with every change of the samples.
    quint64 changeCount() const { return m_changeCount; }

signals:
    void changed();

private:
    void notify();

    std::chrono::milliseconds m_window;
    QList<TMemSample> m_samples;
    quint64 m_changeCount = 0;
};
