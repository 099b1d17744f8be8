/*
 * Manages one open playlist: the item list m_temp, a set of state flags, and one format object per
 * type, made on first use. Reading copies the format object's result into m_temp, edits change
 * only m_temp, and write() hands m_temp to a format object when saving. Duplicate checks use
 * m_tempCounts, which setTemp discards and countTemp rebuilds on the next edit.
 */
#include "media/playlist_manager.h"

#include "core/file_classes.h"
#include "core/util_text.h"

#include <QFileInfo>

namespace {
const QString kNone = QStringLiteral("None");
} // namespace

TKPLUManager::TKPLUManager(const QString &fullFileName)
    : m_fullFileName(fullFileName), m_generator(norvaGenerator()) {
    const bool exists = fileExists();
    setType(playListTypeOf(fullFileName));
    // Valid only when the file exists and its extension names a known format; otherwise ler() is
    // skipped and the list stays empty.
    m_valid = exists && m_type != ftDesconhecido;
    stateInclude(exists ? plsFileExist : plsFileNoExist);
    if (exists && m_type != ftDesconhecido)
        ler();
    // Included last, which also removes plsModified, so a newly opened playlist starts unmodified.
    stateInclude(plsUnModified);
}

TKPLUManager::~TKPLUManager() = default;

void TKPLUManager::clear() {
    m_generator = norvaGenerator();
    m_typeS = playListTypeText(ftDesconhecido);
    m_type = ftDesconhecido;
    m_fullFileName = kNone;
    stateInclude(plsUnModified);
    stateInclude(plsEmptyNoFile);
    setTemp({});
    m_playListFor = plfNone;
}

bool TKPLUManager::ler() {
    if (m_type == ftDesconhecido)
        return true;
    TKPLUCommon *reader = format(m_type);
    const bool ok = reader->readPL(m_fullFileName);
    // A failed read still replaces m_temp with what the reader holds, and keeps the reader's
    // message for readError().
    m_readError = ok ? QString() : reader->error();
    setTemp(reader->result());
    // Only WPL carries a generator; the value read replaces the default so that write() passes it
    // on at the next save.
    if (m_type == ftwpl)
        m_generator = m_wpl->generator();
    decidePlayListFor();
    stateInclude(m_temp.isEmpty() ? plsEmptyWithFile : plsFullWithFile);
    return ok;
}

void TKPLUManager::itemAdd(const QString &item) {
    countTemp();
    // An item already present leaves the list unchanged, but the flags below are still set as for
    // a change.
    if (!m_tempCounts.contains(item)) {
        m_temp.append(item);
        m_tempCounts.insert(item, 1);
    }
    decidePlayListFor();
    stateInclude(plsModified);
    stateInclude(fileExists() ? plsFullWithFile : plsFullNoFile);
}

void TKPLUManager::itemDel(const QString &item) {
    countTemp();
    const auto it = m_tempCounts.find(item);
    if (it != m_tempCounts.end()) {
        // removeOne drops only the first match: with two copies of an item, one remains and its
        // count goes from 2 to 1.
        m_temp.removeOne(item);
        if (--it.value() == 0)
            m_tempCounts.erase(it);
    }
    if (m_type == ftDesconhecido && m_temp.isEmpty())
        stateInclude(fileExists() ? plsEmptyWithFile : plsEmptyNoFile);
    stateInclude(plsModified);
}

TPlayListSaveResult TKPLUManager::save() {
    if (m_type == ftDesconhecido)
        return {TPlayListSaveOutcome::InvalidType, QString()};
    const TPlayListSaveResult result = write(*format(m_type), m_type, m_fullFileName);
    // The flags change only after a successful write; a failed save leaves them as they were.
    if (result.written()) {
        stateExclude(plsModified);
        stateInclude(plsUnModified);
    }
    return result;
}

TPlayListSaveResult TKPLUManager::saveAs(const QString &typeExtension) {
    const TKPLUFileTypes type = playListTypeOf(typeExtension);
    // The extension must be exactly four characters, so ".m3u" passes while "x.m3u" is refused
    // even though its type is known.
    if (type == ftDesconhecido || typeExtension.size() != 4 || m_fullFileName == kNone ||
        m_fullFileName.isEmpty())
        return {TPlayListSaveOutcome::InvalidType, QString()};
    // Beside the playlist, not over it: the list's own file keeps its format.
    const QString ext = fileExtension(m_fullFileName);
    // Only the extension is replaced: "/a/list.m3u" with ".pls" gives "/a/list.pls".
    const QString sibling =
        m_fullFileName.left(m_fullFileName.size() - ext.size()) + playListExtension(type);
    const TPlayListSaveResult result = write(*format(type), type, sibling);
    if (result.written()) {
        stateExclude(plsModified);
        stateInclude(plsUnModified);
    }
    return result;
}

TPlayListSaveResult TKPLUManager::saveAs(TKPLUFileTypes type) {
    // Unlike the string overload, this changes the playlist's own type, and writes the new format
    // under the unchanged file name.
    setType(type);
    return save();
}

TPlayListSaveResult TKPLUManager::saveTo(const QString &fileName) {
    const TKPLUFileTypes type = playListTypeOf(fileName);
    std::unique_ptr<TKPLUCommon> writer;
    switch (type) {
    case ftm3u:
        writer = std::make_unique<TKPLUm3u>();
        break;
    case ftpls:
        writer = std::make_unique<TKPLUpls>();
        break;
    case ftrmp:
        writer = std::make_unique<TKPLUrmp>();
        break;
    case ftwpl:
        writer = std::make_unique<TKPLUwpl>();
        break;
    case ftDesconhecido:
        return {TPlayListSaveOutcome::InvalidType, QString()};
    }
    // The same format keeps the encoding the list was read in.
    if (type == m_type && format(type))
        writer->setEncoding(format(type)->encoding());
    return write(*writer, type, fileName);
}

void TKPLUManager::stateInclude(TPlayListState state) {
    m_state.include(state);
    if (state == plsModified)
        m_state.exclude(plsUnModified);
    else if (state == plsUnModified)
        m_state.exclude(plsModified);
}

void TKPLUManager::stateExclude(TPlayListState state) {
    m_state.exclude(state);
}

void TKPLUManager::setTemp(const QStringList &items) {
    m_temp = items;
    // The counts are dropped here rather than rebuilt, so loading a list costs nothing until the
    // first edit.
    m_tempCounts.clear();
    m_counted = false;
}

void TKPLUManager::countTemp() {
    if (m_counted)
        return;
    m_tempCounts.reserve(m_temp.size());
    for (const QString &item : std::as_const(m_temp))
        ++m_tempCounts[item];
    m_counted = true;
}

TKPLUCommon *TKPLUManager::format(TKPLUFileTypes type) {
    switch (type) {
    case ftm3u:
        if (!m_m3u)
            m_m3u = std::make_unique<TKPLUm3u>();
        return m_m3u.get();
    case ftwpl:
        if (!m_wpl)
            m_wpl = std::make_unique<TKPLUwpl>();
        return m_wpl.get();
    case ftpls:
        if (!m_pls)
            m_pls = std::make_unique<TKPLUpls>();
        return m_pls.get();
    case ftrmp:
        if (!m_rmp)
            m_rmp = std::make_unique<TKPLUrmp>();
        return m_rmp.get();
    case ftDesconhecido:
        break;
    }
    return nullptr;
}

void TKPLUManager::setType(TKPLUFileTypes type) {
    m_type = type;
    m_typeS = playListTypeText(type);
    // Creates the format object immediately, so the accessor for the current type returns
    // non-null.
    format(type);
}

void TKPLUManager::decidePlayListFor() {
    if (m_temp.isEmpty())
        return;
    const QString &first = m_temp.first();
    // Decided by the first item only; a first item that is neither audio nor video leaves the
    // previous choice in place.
    if (isAudioFile(first))
        m_playListFor = plfAudio;
    else if (isVideoFile(first))
        m_playListFor = plfVideo;
}

bool TKPLUManager::fileExists() const {
    return QFileInfo(m_fullFileName).isFile();
}

TPlayListSaveResult TKPLUManager::write(TKPLUCommon &writer, TKPLUFileTypes type,
                                        const QString &fileName) {
    // The format object gets the list now, not at every change.
    writer.setResult(m_temp);
    writer.setFullFileName(fileName);
    // The static_cast requires that type matches the class of writer, which every caller here
    // ensures.
    if (type == ftwpl)
        static_cast<TKPLUwpl &>(writer).setGenerator(m_generator);
    if (!writer.writePL())
        return {TPlayListSaveOutcome::WriteError, writer.error()};
    return {TPlayListSaveOutcome::Written, QString()};
}
