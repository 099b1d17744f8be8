#pragma once

// TfrmBarPlay, "Player em barra": the media player window. Tabs "Video" (the libVLC surface),
// "Audio" (a turntable), "Imagem", "Configurações", "Listas" (three check lists over the
// player's models) and "ShortCuts", over a control bar with the transport buttons, volume,
// position and the float button. The rules are TPlayerCore's; libVLC is made on the first play.

#include "core/file_search.h"
#include "media/player_core.h"
#include "media/volume_controller.h"
#include "widgets/dock_player.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QKeySequenceEdit;
class QLabel;
class QListView;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class TVlcPlayer;
class TTurntable;

using TBarPlayControls = QSet<TBarPlayControl>;

class TfrmBarPlay : public QWidget {
    Q_OBJECT
public:
    // engine makes the audio and video engine on the first play (tests give a fake); empty
    // means libVLC.
    explicit TfrmBarPlay(TPlayerCore::TBackendSource engine = {}, QWidget *parent = nullptr);
    ~TfrmBarPlay() override;

    // The system mixer the volume slider drives; asked for by initialize (tests give theirs).
    std::function<std::unique_ptr<norva::platform::IMixer>()> mixerSource;
    TssVolumeController *volumeController() const { return m_volumeController.get(); }

    // Shows the tabs of controls; with a non-empty storePath reads the options from it.
    void initialize(const QString &storePath, const TBarPlayControls &controls);

    TPlayerCore *core() const { return m_core; }
    TPlayStatus playStatus() const { return m_core->playStatus(); }
    bool busy() const { return playStatus() == plPlaying || playStatus() == plPaused; }
    QString atuFileName() const { return m_atuFileName; }
    bool docked() const { return m_docked; }
    QWidget *returnSite() const { return m_returnSite; }
    void setReturnSite(QWidget *site) { m_returnSite = site; }
    bool plAdd() const { return m_core->plAdd(); }
    void setPlAdd(bool on) { m_core->setPlAdd(on); }
    TfrmDockPlayer *dockWindow() const { return m_dockWindow; }
    bool engineMade() const { return m_engine != nullptr; }
    // Active tab as a kind; nothing on the options, lists and shortcuts tabs.
    std::optional<TMediaKind> tabKind() const;
    void setTabKind(TMediaKind kind);

    // p_FileName: hands one file over.
    void setFileName(const QString &path);
    // LoadPlayList.
    bool loadPlayList(const QStringList &items);
    // PegarLista: whether the kind's list must be rebuilt from folder.
    bool pegarLista(const QString &folder, TSearchFTypeX kind);
    // The explorer's fill: the folder's files of kind become its list (under the progress
    // window); chosen, when given, is handed over, else the list's first file.
    void fillFromFolder(const QString &folder, TSearchFTypeX kind, const QString &chosen = {});
    // The mask of a kind's folder scan: with "Somente arquivos do mesmo tipo" only the
    // extension of the kind's current file, or every mask of the kind when there is none.
    QString scanMask(TMediaKind kind) const;

    // Options from the "Configurações" tab.
    TPlayerOptions options() const;
    void setOptions(const TPlayerOptions &options);
    // "Salvar": writes the options to the settings file.
    bool saveOptions();
    // The shutdown: stops what plays, saves the options and releases libVLC.
    void shutdown();

    // Float or dock (the float button).
    void toggleFloat();

    // The picture window follows each picture shown.
    void setPicChange(std::function<void(const QString &)> event) {
        m_picChange = std::move(event);
    }

    QTabWidget *m_tabs = nullptr;
    QWidget *m_videoSurface = nullptr;
    TTurntable *m_turntable = nullptr;
    QLabel *m_picture = nullptr;
    QListView *m_lists[3] = {};
    QLabel *m_listStatus[3] = {};
    QLabel *m_marquee = nullptr;
    QPushButton *m_priorButton = nullptr;
    QPushButton *m_playButton = nullptr;
    QPushButton *m_pauseButton = nullptr;
    QPushButton *m_stopButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_floatButton = nullptr;
    QSlider *m_volume = nullptr;
    QSlider *m_position = nullptr;
    QLabel *m_timeLabel = nullptr;
    QLabel *m_lengthLabel = nullptr;
    QLabel *m_whatPlaying = nullptr;
    QWidget *m_controlBar = nullptr;
    // Options.
    QCheckBox *m_pegarLista = nullptr, *m_subDirs = nullptr, *m_mesmoTipo = nullptr,
              *m_random = nullptr, *m_autoPlay = nullptr, *m_playAll = nullptr,
              *m_apAudio = nullptr, *m_apVideo = nullptr, *m_apImage = nullptr,
              *m_imgCenter = nullptr, *m_imgStretch = nullptr, *m_osd = nullptr, *m_spu = nullptr,
              *m_deinterlace = nullptr, *m_debugOff = nullptr;
    QSpinBox *m_interval = nullptr;
    QLabel *m_intervalLabel = nullptr;
    QComboBox *m_deinterlaceMode = nullptr, *m_audioOut = nullptr;
    QPushButton *m_saveButton = nullptr;
    QKeySequenceEdit *m_hotKeys[4] = {};
    QCheckBox *m_ssCtrl = nullptr, *m_ssShift = nullptr, *m_ssAlt = nullptr;

signals:
    // The marquee's text for the mini player's now-playing line.
    void nowPlaying(const QString &text);
    // The list of kind is the one the mini player shows now (tab change or load).
    void listShown(TMediaKind kind);
    // The has-music light: off, then on when the new list is not empty.
    void hasMusic(bool on);
    void rowChosen(TMediaKind kind, int row);
    void shortcutsChanged();
    // Text entry took or left the focus (the main window's shortcuts).
    void textEntryFocus(bool in);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildOptionsTab();
    QWidget *buildListsTab();
    QWidget *buildShortcutsTab();
    QWidget *buildControlBar();
    IPlayerBackend *makeEngine();
    void onCurrentChanged(TMediaKind kind, int row, const QString &path);
    void onTabChanged(int index);
    void onStatus(TPlayStatus status);
    void showPicture(const QString &path);
    void setWhatPlaying();
    void updateCount(TMediaKind kind);
    void optionsEdited();

    TPlayerCore::TBackendSource m_engineSource;
    std::unique_ptr<IPlayerBackend> m_engine;
    std::unique_ptr<TssVolumeController> m_volumeController;
    TVlcPlayer *m_vlc = nullptr; // m_engine when it is libVLC
    TPlayerCore *m_core = nullptr;
    QString m_storePath;
    QString m_atuFileName;
    QString m_noImagePath;
    QPointer<QWidget> m_returnSite;
    QPointer<TfrmDockPlayer> m_dockWindow;
    bool m_docked = true;
    bool m_settingOptions = false;
    bool m_tabQuiet = false;
    qint64 m_resumeAt = -1;
    std::function<void(const QString &)> m_picChange;
};

// FAtuFileName: a name longer than 80 characters keeps its first 36 and last 38 around "... ...".
QString atuFileNameOf(const QString &name);
