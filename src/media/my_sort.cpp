/*
 * Draws random entries from a list in cycles: each draw picks an index, steers away from indexes
 * in a queue of recent draws, and replaces a text already drawn this cycle. A cycle ends when
 * every distinct text has been drawn or progress reaches m_percent; the queue is then cut to its
 * newest index, the cycle's records are cleared and m_onDone runs. setList must come before any
 * draw, since it sizes m_queuedCount.
 */
#include "media/my_sort.h"

TMySort::TMySort(std::uint32_t seed) : m_random(seed) {}

void TMySort::setList(const QStringList &list) {
    m_strings = list;
    m_inserted.clear();
    m_insertedSet.clear();
    measure();
    m_stopSort = false;
    m_lastIndexes.clear();
    m_queuedCount.assign(std::size_t(m_max), 0);
    // A cycle ends when every distinct text is drawn: a text listed twice is drawn once.
    m_distinct = int(QSet<QString>(list.cbegin(), list.cend()).size());
}

void TMySort::setPercent(int percent) {
    // Values of 100 or more store 99; lower values, negatives included, are kept.
    m_percent = percent < 100 ? percent : 99;
    measure();
}

void TMySort::measure() {
    m_max = int(m_strings.size());
    // The queue's length bound: 70 percent of 10 items gives 7; the 64-bit product cannot
    // overflow.
    m_limite = int(qint64(m_percent) * m_max / 100);
}

int TMySort::getPercent() {
    m_percAtu = m_insOther > 0 && m_max > 0 ? int(m_insOther * 100 / m_max) : 1;
    return m_percAtu;
}

void TMySort::addInFila(int index) {
    const std::size_t c = m_lastIndexes.size() + 1;
    // A push that would make the queue longer than m_limite first empties it with its counts: with
    // m_limite 3 the fourth push leaves a queue of one.
    if (std::size_t(std::max(m_limite, 0)) < c) {
        for (int i : m_lastIndexes)
            if (i >= 0 && i < int(m_queuedCount.size()))
                --m_queuedCount[std::size_t(i)];
        m_lastIndexes.clear();
    }
    m_lastIndexes.push_front(index);
    if (index >= 0 && index < int(m_queuedCount.size()))
        ++m_queuedCount[std::size_t(index)];
}

void TMySort::cutQueue() {
    while (m_lastIndexes.size() > 1) {
        const int i = m_lastIndexes.back();
        m_lastIndexes.pop_back();
        if (i >= 0 && i < int(m_queuedCount.size()))
            --m_queuedCount[std::size_t(i)];
    }
}

int TMySort::pick(int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(m_random);
}

bool TMySort::queued(int index) const {
    return m_queuedCount[std::size_t(index)] > 0;
}

int TMySort::pickOutsideQueue() {
    std::vector<int> free;
    for (int i = 0; i < m_max; ++i)
        if (!queued(i))
            free.push_back(i);
    return free.empty() ? -1 : free[std::size_t(pick(int(free.size())))];
}

int TMySort::redraw() {
    std::vector<int> fresh, freshOutside;
    for (int i = 0; i < m_max; ++i) {
        if (m_insertedSet.contains(m_strings.at(i)))
            continue;
        fresh.push_back(i);
        if (m_allowRepeat || !queued(i))
            freshOutside.push_back(i);
    }
    const std::vector<int> &from = freshOutside.empty() ? fresh : freshOutside;
    return from.empty() ? -1 : from[std::size_t(pick(int(from.size())))];
}

int TMySort::sorteie(bool) {
    const int n = m_max;
    if (n <= 0) {
        m_index = -1;
        m_sorted = QStringLiteral("None");
        return -1;
    }
    int i = pick(n);
    // A queued pick is swapped for a free index unless repeats are allowed or the queue is as long
    // as the list; with no free index the first pick stands.
    if (!m_allowRepeat && queued(i) && int(m_lastIndexes.size()) < n) {
        const int outside = pickOutsideQueue();
        if (outside >= 0)
            i = outside;
    }
    m_index = i;
    m_sorted = m_strings.at(i);

    // Progress is measured before this draw is counted: with 4 items and 70 percent, the third
    // draw sees (1+2)*100/4 = 75 and ends the cycle.
    if (getPercent() >= m_percent)
        m_stopSort = true;
    if (m_insertedSet.contains(m_sorted)) {
        // Drawn already in this cycle: one redraw among the texts not drawn yet.
        const int again = redraw();
        if (again >= 0) {
            m_index = again;
            m_sorted = m_strings.at(again);
        }
    }
    if (!m_insertedSet.contains(m_sorted)) {
        m_inserted.append(m_sorted);
        m_insertedSet.insert(m_sorted);
        // Duplicates in the list count once here, so a cycle can end with all distinct texts
        // drawn.
        if (m_insertedSet.size() >= m_distinct)
            m_stopSort = true;
    }

    // Each draw adds the cycle's drawn count so far, so progress grows faster as the cycle goes
    // on.
    m_insOther += m_inserted.size();
    addInFila(m_index);
    if (m_stopSort) {
        // The newest index survives the cut, so the next cycle's first draw can still avoid it.
        cutQueue();
        m_inserted.clear();
        m_insertedSet.clear();
        m_insOther = 0;
        m_stopSort = false;
        if (m_onDone)
            m_onDone();
    }
    if (m_percEvent)
        m_percEvent(m_percent, getPercent());
    return m_index;
}

QString TMySort::sorteie() {
    sorteie(false);
    return m_sorted;
}
