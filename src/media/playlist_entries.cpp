/*
 * Fills in the row objects behind the playlist windows: setting a path derives the title,
 * extension and existence flag from it, and exists() asks the disk again on each call.
 */
#include "media/playlist_entries.h"

#include "core/file_classes.h"
#include "core/util_text.h"
#include "media/playlist_common.h"

#include <QFileInfo>

void TKPLPlayLists::setFullFileName(const QString &fullFileName) {
    m_fullFileName = fullFileName;
    m_name = playlist_text::itemTitle(fullFileName);
    m_ext = fileExtension(fullFileName);
}

bool TKPLPlayLists::exists() {
    m_exist = !m_fullFileName.isEmpty() && QFileInfo::exists(m_fullFileName);
    return m_exist;
}

void TKPLPlayListFile::setName(const QString &name) {
    m_name = name;
    m_fullFileName = name;
    // 38 characters, "... ...", the last 40
    m_nameCompact = shortenMiddle(name, kCompactLength);
    // exists() reads m_fullFileName, so it must run after that field is set above.
    exists();
    m_ext = fileExtension(name);
}

bool TKPLPlayListFile::exists() {
    m_exist = !m_fullFileName.isEmpty() && QFileInfo::exists(m_fullFileName);
    return m_exist;
}
