/*
 * Builds the slide show's picture list from a folder search and hands out its pictures one at a
 * time, in folder order or by a random draw from the list.
 */
#include "rest/slide_order.h"

#include "core/file_classes.h"
#include "core/file_search.h"

QStringList slideShowList(const QString &folder,
                          const std::function<void(int index, const QString &path)> &found) {
    TFileSearch search;
    search.searchTypeX(sftxPicture);
    if (found)
        search.doOnSearchFind(found);
    search.myFileGetList(folder, QStringLiteral("*.*"), true);
    QStringList pictures;
    // Each path the search returns is checked again, so only picture files reach the list.
    for (const QString &path : search.fileFileList())
        if (isPictureFile(path))
            pictures << path;
    return pictures;
}

void TSlideOrder::setList(const QStringList &list) {
    m_list = list;
    m_sort.setList(list);
    // A shorter list can leave the position past its end; it then restarts at the first picture.
    if (m_index >= m_list.size())
        m_index = 0;
}

QString TSlideOrder::next() {
    if (m_list.isEmpty())
        return {};
    if (m_random) {
        const int drawn = m_sort.sorteie(false);
        // A draw outside the list gives an empty text instead of reading out of range.
        return drawn >= 0 && drawn < m_list.size() ? m_list.at(drawn) : QString();
    }
    const QString path = m_list.at(m_index);
    m_index = (m_index + 1) % m_list.size();
    return path;
}
