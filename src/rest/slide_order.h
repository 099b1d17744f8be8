#pragma once

// The slide show's pictures: the folder's list and the order they are shown in.

#include "media/my_sort.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// Picture files of folder and its sub-folders, in the search's order (a folder's sub-folders
// before its own files). progress, when given, hears each picture found.
QStringList slideShowList(const QString &folder,
                          const std::function<void(int index, const QString &path)> &found = {});

class TSlideOrder {
public:
    explicit TSlideOrder(std::uint32_t seed = std::random_device{}()) : m_sort(seed) {}

    const QStringList &list() const { return m_list; }
    // A new list; the folder-order position wraps when it points past the end.
    void setList(const QStringList &list);
    bool random() const { return m_random; }
    void setRandom(bool on) { m_random = on; }
    int index() const { return m_index; }
    bool isEmpty() const { return m_list.isEmpty(); }

    // The next picture to show: in folder order the one at index (which then moves on, wrapping);
    // in random order a draw (index untouched). Empty when there is none.
    QString next();

private:
    QStringList m_list;
    int m_index = 0;
    bool m_random = false;
    TMySort m_sort;
};
