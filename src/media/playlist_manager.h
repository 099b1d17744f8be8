#pragma once

// One open playlist: its item list, its state flags and its saving in any of the four formats.

#include "media/playlist_m3u.h"
#include "media/playlist_pls.h"
#include "media/playlist_rmp.h"
#include "media/playlist_types.h"
#include "media/playlist_wpl.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>

class TKPLUManager {
public:
    // Opens the playlist at fullFileName: an existing file of a known type is read; a missing
    // one opens empty (the first save creates it).
    explicit TKPLUManager(const QString &fullFileName);
    ~TKPLUManager();
    TKPLUManager(const TKPLUManager &) = delete;
    TKPLUManager &operator=(const TKPLUManager &) = delete;

    // An empty list of unknown type and no file.
    void clear();
    // (Re)reads the file into temp(); false when it exists but could not be read (readError()).
    bool ler();
    void itemAdd(const QString &item);
    void itemDel(const QString &item);

    // temp() into fullFileName() in the format fileType().
    TPlayListSaveResult save();
    // temp() beside the playlist in the format of the extension typeExtension (".m3u", ".wpl",
    // ".pls" or ".rmp"): "x.m3u" with ".pls" writes "x.pls". fileType() and fullFileName() stay.
    TPlayListSaveResult saveAs(const QString &typeExtension);
    // Makes type the playlist's format, then saves.
    TPlayListSaveResult saveAs(TKPLUFileTypes type);
    // temp() into fileName in the format of its extension; fullFileName(), fileType() and the
    // flags stay ("Salvar como...", convert).
    TPlayListSaveResult saveTo(const QString &fileName);

    // plsModified and plsUnModified exclude each other.
    void stateInclude(TPlayListState state);
    void stateExclude(TPlayListState state);

    const QString &generator() const { return m_generator; }
    TPlayListFor playListFor() const { return m_playListFor; }
    TPlayListStateSet state() const { return m_state; }
    TKPLUFileTypes fileType() const { return m_type; }
    TKPLUFileTypes type() const { return m_type; }
    const QString &fullFileName() const { return m_fullFileName; }
    const QString &typeS() const { return m_typeS; }
    bool valid() const { return m_valid; }
    TKPLUm3u *m3u() const { return m_m3u.get(); }
    TKPLUwpl *wpl() const { return m_wpl.get(); }
    TKPLUpls *pls() const { return m_pls.get(); }
    TKPLUrmp *rmp() const { return m_rmp.get(); }
    const QStringList &temp() const { return m_temp; }
    void setTemp(const QStringList &items);
    const QString &readError() const { return m_readError; }

private:
    // The format object of type, made when absent; null for ftDesconhecido.
    TKPLUCommon *format(TKPLUFileTypes type);
    void setType(TKPLUFileTypes type);
    void decidePlayListFor();
    void countTemp();
    bool fileExists() const;
    TPlayListSaveResult write(TKPLUCommon &format, TKPLUFileTypes type, const QString &fileName);

    std::unique_ptr<TKPLUm3u> m_m3u;
    std::unique_ptr<TKPLUwpl> m_wpl;
    std::unique_ptr<TKPLUpls> m_pls;
    std::unique_ptr<TKPLUrmp> m_rmp;
    bool m_valid = false;
    QString m_typeS;
    QString m_fullFileName;
    TKPLUFileTypes m_type = ftDesconhecido;
    QStringList m_temp;
    // Duplicate checks without walking the list, counted on the first edit after a new list.
    QHash<QString, int> m_tempCounts;
    bool m_counted = false;
    TPlayListStateSet m_state;
    TPlayListFor m_playListFor = plfAudio;
    QString m_generator;
    QString m_readError;
};
