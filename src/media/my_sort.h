#pragma once

// The shuffle draw: items of a list in random order, no text twice in a cycle, and recently
// drawn indexes kept out of the next draws for a while.

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <vector>

using TPercEvent = std::function<void(int perc, int percAtu)>;
using TDoneEvent = std::function<void()>;

class TMySort {
public:
    // One generator, seeded once: tests and scripts give the seed.
    explicit TMySort(std::uint32_t seed = std::random_device{}());

    const QStringList &list() const { return m_strings; }
    // A new list starts a new cycle.
    void setList(const QStringList &list);
    int percent() const { return m_percent; }
    // 100 and above store 99.
    void setPercent(int percent);
    const QString &sorted() const { return m_sorted; }
    bool allowRepeat() const { return m_allowRepeat; }
    void setAllowRepeat(bool allowRepeat) { m_allowRepeat = allowRepeat; }
    bool iStopSort() const { return m_stopSort; }
    void setIStopSort(bool stopSort) { m_stopSort = stopSort; }
    int iIndex() const { return m_index; }
    const QStringList &inserted() const { return m_inserted; }
    void setPercEvent(TPercEvent event) { m_percEvent = std::move(event); }
    void setOnDone(TDoneEvent event) { m_onDone = std::move(event); }

    // The cycle's progress in percent; 1 before the first draw.
    int getPercent();
    // Pushes index on the recent-index queue.
    void addInFila(int index);
    // The recent-index queue, most recent first.
    const std::deque<int> &lastIndexes() const { return m_lastIndexes; }

    // One draw: its index, or -1 (text "None") on an empty list. sort has no effect.
    int sorteie(bool sort);
    // The same draw, giving its text.
    QString sorteie();

private:
    void measure();
    int pick(int n);
    bool queued(int index) const;
    // Uniform among the indexes outside the queue; -1 when there is none.
    int pickOutsideQueue();
    // A rejected draw's replacement: an index whose text is not drawn yet in this cycle,
    // outside the queue when there is one.
    int redraw();
    void cutQueue();

    QStringList m_strings;
    QStringList m_inserted;
    QSet<QString> m_insertedSet;
    qint64 m_insOther = 0; // entries of the running accumulation of the cycle's draws
    QString m_sorted = QStringLiteral("None");
    std::deque<int> m_lastIndexes;
    std::vector<int> m_queuedCount; // per index: how often it is in the queue
    int m_index = -1;
    int m_max = 0;
    int m_distinct = 0;
    int m_limite = 0;
    int m_percent = 70;
    bool m_allowRepeat = false;
    bool m_stopSort = false;
    int m_percAtu = 1;
    TPercEvent m_percEvent;
    TDoneEvent m_onDone;
    std::mt19937 m_random;
};
