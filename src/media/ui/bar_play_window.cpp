/*
 * Runs a bar-shaped media player. Its tabs hold the video surface, a turntable, a picture label,
 * options, the three lists and the shortcuts, with a control bar beneath them. Playback rules live
 * in a TPlayerCore, which asks makeEngine for an engine only when it needs one. The core reports
 * back through signals that update the sliders, labels, lists and marquee. The widgets mirror a
 * TPlayerOptions: options() reads them, setOptions writes them, and every edit pushes the full set
 * to the core at once. initialize has to run before use, since it creates the volume controller,
 * picks the visible tabs and loads stored options.
 */
#include "media/ui/bar_play_window.h"

#include "core/exception.h"
#include "core/file_classes.h"
#include "core/stop_flag.h"
#include "core/util_paths.h"
#include "media/ui/turntable.h"
#include "media/vlc_player.h"
#include "widgets/dock_player.h"
#include "widgets/form_basic.h"
#include "widgets/splash_window.h"
#include "widgets/text_entry_watcher.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Each list holds ";"-separated wildcard patterns that are handed whole to the file search.
// scanMask picks one list per media kind. A few extensions appear in more than one list.
const char kAudioMasks[] =
    "*.mp3;*.wav;*.asf;*.aac;*.adt;*.adts;*.m4a;*.mid;*.rmi;*.aif;*.aifc;*.aiff;*.au;*.snd;*.mp2;"
    "*.3ga;*.a52;*.ac3;*.aob;*.ape;*.ogg;*.wma;*.flac;*.gvi;*.gxf;*.it;*.m3u8;*.m4p;*.mka;*.mlp;"
    "*.mpga;*.oma;*.opus;*.pls;*.qcp;*.ra;*.ram;*.rec;";
const char kVideoMasks[] =
    "*.avi;*.mpeg;*.mpeg1;*.mpeg2;*.mpeg4;*.mpg;*.wmv;*.mp4;*.flv;*.mkv;*.m4v;*.m1v;*.3gp;*.3gpp;"
    "*.m2v;*.mod;*.mpa;*.mpe;*.mpv2;*.mov;*.m2t;*.mts;*.mp4v;*.3ga;*.669;*.divx;*.dv;*.f4v;*.m4p;"
    "*.rmvb;*.vob";
const char kPictureMasks[] = "*.jpg;*.png;*.gif;*.bmp;*.pcx;*.jpeg;*.wmf;*.tif;*.ico";

// Negative times show as zero, and hours are never wrapped. For example, 3725000 ms gives 3725 s,
// which becomes "01:02:05", while 360000 s shows as "100:00:00".
QString hms(qint64 ms) {
    const qint64 s = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

// The icon comes from the parent's style, and the tooltip text is also used as the accessible
// name.
QPushButton *transportButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon,
                             const QString &tip) {
    auto *button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    return button;
}

// Every kind other than video and picture is treated as audio.
TMediaKind kindOf(TSearchFTypeX kind) {
    switch (kind) {
    case sftxVideo:
        return TMediaKind::Video;
    case sftxPicture:
        return TMediaKind::Picture;
    default:
        return TMediaKind::Audio;
    }
}

} // namespace

// Names of up to 80 characters are kept as they are. A longer name keeps its first 36 and last 38
// characters with "... ..." between them, which makes 81 characters in all.
QString atuFileNameOf(const QString &name) {
    if (name.size() <= 80)
        return name;
    return name.left(36) + QStringLiteral("... ...") + name.right(38);
}

TfrmBarPlay::TfrmBarPlay(TPlayerCore::TBackendSource engine, QWidget *parent)
    : QWidget(parent), m_engineSource(std::move(engine)) {
    setObjectName(QStringLiteral("frmBarPlay"));
    setWindowTitle(QStringLiteral("Player em barra"));
    // The core gets a factory rather than an engine, so no engine exists until the core first asks
    // for one.
    m_core = new TPlayerCore([this] { return makeEngine(); }, this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("pgcAV"));
    layout->addWidget(m_tabs, 1);

    // The video surface is a native window of its own: libVLC draws into it.
    m_videoSurface = new QWidget;
    m_videoSurface->setObjectName(QStringLiteral("pnlVideo"));
    // WA_DontCreateNativeAncestors keeps the native window on this widget alone, so its parents
    // stay ordinary widgets.
    m_videoSurface->setAttribute(Qt::WA_NativeWindow);
    m_videoSurface->setAttribute(Qt::WA_DontCreateNativeAncestors);
    m_videoSurface->setAutoFillBackground(true);
    QPalette black = m_videoSurface->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_videoSurface->setPalette(black);
    // Tabs 0, 1 and 2 must stay video, audio and picture, in that order. tabKind, setTabKind,
    // onTabChanged and setWhatPlaying all convert between tab index and TMediaKind by integer
    // value.
    m_tabs->addTab(m_videoSurface, QStringLiteral("Video"));

    m_turntable = new TTurntable;
    m_turntable->setObjectName(QStringLiteral("imgVitrola"));
    m_tabs->addTab(m_turntable, QStringLiteral("Audio"));

    m_picture = new QLabel;
    m_picture->setObjectName(QStringLiteral("imgPic"));
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(1, 1);
    m_tabs->addTab(m_picture, QStringLiteral("Imagem"));
    m_tabs->addTab(buildOptionsTab(), QStringLiteral("Configurações"));
    m_tabs->addTab(buildListsTab(), QStringLiteral("Listas"));
    m_tabs->addTab(buildShortcutsTab(), QStringLiteral("ShortCuts"));
    // Every tab starts hidden. initialize reveals the tabs that the controls ask for, and
    // setTabKind reveals a media tab when playback switches to it.
    for (int i = 0; i < m_tabs->count(); ++i)
        m_tabs->setTabVisible(i, false);
    layout->addWidget(buildControlBar());

    // "NoImage.png" beside the executable replaces our own.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath("NoImage.png");
    m_noImagePath = QFileInfo::exists(beside) ? beside : QStringLiteral(":/media/NoImage.png");

    connect(m_tabs, &QTabWidget::currentChanged, this, &TfrmBarPlay::onTabChanged);
    connect(m_core, &TPlayerCore::currentChanged, this, &TfrmBarPlay::onCurrentChanged);
    connect(m_core, &TPlayerCore::statusChanged, this, &TfrmBarPlay::onStatus);
    connect(m_core, &TPlayerCore::pictureShown, this, &TfrmBarPlay::showPicture);
    // Tab changes made by the rules (a file handed over, a list loaded) refill nothing.
    connect(m_core, &TPlayerCore::activeKindChanged, this, [this](TMediaKind kind) {
        if (tabKind() == kind)
            return;
        // The previous quiet flag is restored rather than cleared, so a switch that happens while
        // initialize holds the flag leaves it set.
        const bool quiet = std::exchange(m_tabQuiet, true);
        setTabKind(kind);
        m_tabQuiet = quiet;
    });
    connect(m_core, &TPlayerCore::lengthChanged, this, [this](qint64 ms) {
        // The slider only takes an int, so lengths past INT_MAX milliseconds are clamped. The
        // label still shows the full time.
        m_position->setMaximum(int(std::min<qint64>(ms, INT_MAX)));
        m_lengthLabel->setText(hms(ms));
    });
    connect(m_core, &TPlayerCore::timeChanged, this, [this](qint64 ms) {
        m_timeLabel->setText(hms(ms));
        // While the user drags the slider it is left alone. The seek happens on release instead.
        if (!m_position->isSliderDown())
            m_position->setValue(int(std::min<qint64>(ms, INT_MAX)));
    });
    // A float resumes where it was once libVLC plays again: no fixed waits.
    connect(m_core, &TPlayerCore::started, this, [this] {
        // m_resumeAt is set only by toggleFloat. It is reset to -1 after every start, so later
        // starts do not seek again. A saved position of 0 causes no seek.
        if (m_resumeAt > 0)
            m_core->setPosition(m_resumeAt);
        m_resumeAt = -1;
    });
    connect(m_core, &TPlayerCore::message, this,
            [this](const QString &text) { QMessageBox::information(this, QString(), text); });
    connect(m_core, &TPlayerCore::listLoaded, this, [this](TMediaKind kind) {
        updateCount(kind);
        if (kind != TMediaKind::Picture) {
            // Sending false before the real value gives listeners a change every time, even when
            // the list already had items. Picture lists only update their count.
            emit hasMusic(false);
            emit hasMusic(m_core->has(kind));
            emit listShown(kind);
        }
    });
    // The slideshow count is in seconds and is shown in the same h:m:s form as play times.
    connect(m_core, &TPlayerCore::slideshowCountChanged, this,
            [this](int count) { m_intervalLabel->setText(hms(qint64(count) * 1000)); });
    // The loop index is also the kind, matching the order in buildListsTab. A double click plays
    // that row. A single click shows the row's text and the size of the list.
    for (int i = 0; i < 3; ++i) {
        const auto kind = TMediaKind(i);
        connect(m_lists[i], &QListView::doubleClicked, this,
                [this, kind](const QModelIndex &index) { m_core->playRow(kind, index.row()); });
        connect(m_lists[i], &QListView::clicked, this, [this, i](const QModelIndex &index) {
            m_listStatus[i]->setText(
                index.data(Qt::DisplayRole).toString() +
                QStringLiteral("  |  %1 arquivos").arg(m_core->model(TMediaKind(i))->count()));
        });
    }

    // The transport buttons call the core directly, so the window keeps no play state of its own.
    connect(m_playButton, &QPushButton::clicked, m_core, &TPlayerCore::play);
    connect(m_pauseButton, &QPushButton::clicked, m_core, &TPlayerCore::pause);
    connect(m_stopButton, &QPushButton::clicked, m_core, &TPlayerCore::stop);
    connect(m_nextButton, &QPushButton::clicked, m_core, &TPlayerCore::next);
    connect(m_priorButton, &QPushButton::clicked, m_core, &TPlayerCore::prior);
    connect(m_floatButton, &QPushButton::clicked, this, &TfrmBarPlay::toggleFloat);
    // With a system mixer the slider is the system volume and libVLC stays at 100; without one
    // the slider is libVLC's volume.
    connect(m_volume, &QSlider::valueChanged, this, [this](int value) {
        if (m_volumeController && m_volumeController->available())
            m_volumeController->setVolume(value);
        else if (m_engine)
            m_engine->setVolume(value);
    });
    connect(m_position, &QSlider::sliderReleased, this,
            [this] { m_core->setPosition(m_position->value()); });
}

TfrmBarPlay::~TfrmBarPlay() {
    // The engine goes before the rules that listen to it.
    m_core->releaseEngine();
    m_engine.reset();
}

// At most one engine exists. It comes from m_engineSource when one was given, otherwise it is a
// TVlcPlayer, which is also kept in m_vlc. A source that returns null leaves no engine, so the
// next call tries again.
IPlayerBackend *TfrmBarPlay::makeEngine() {
    if (!m_engine) {
        if (m_engineSource) {
            m_engine.reset(m_engineSource());
        } else {
            auto vlc = std::make_unique<TVlcPlayer>();
            m_vlc = vlc.get();
            m_engine = std::move(vlc);
        }
        // The starting volume is 100 when a system mixer handles volume, otherwise the slider's
        // current value.
        const bool mixer = m_volumeController && m_volumeController->available();
        if (m_engine)
            m_engine->setVolume(mixer ? 100 : m_volume->value());
    }
    // The surface's window changes when the player floats or docks: given again at each play.
    if (m_vlc)
        m_vlc->setVideoWindow(quint32(m_videoSurface->winId()));
    return m_engine.get();
}

// The marquee spans both rows of column 0 and takes all the spare width. Row 0 holds the transport
// buttons, the volume and the float button. Row 1 holds the time, the position slider, the length
// and the kind label across columns 1 to 8.
QWidget *TfrmBarPlay::buildControlBar() {
    m_controlBar = new QWidget(this);
    m_controlBar->setObjectName(QStringLiteral("pnlControl"));
    auto *grid = new QGridLayout(m_controlBar);
    grid->setContentsMargins(2, 0, 2, 0);
    grid->setHorizontalSpacing(5);
    grid->setVerticalSpacing(1);
    m_marquee = new QLabel(QStringLiteral("Minha música vai aqui..."), m_controlBar);
    m_marquee->setObjectName(QStringLiteral("lblMarquee"));
    m_marquee->setTextFormat(Qt::PlainText);
    m_marquee->setMinimumWidth(120);
    m_marquee->setFrameShape(QFrame::StyledPanel);
    m_marquee->setStyleSheet(QStringLiteral("QLabel{background:black;color:#40ff40;"
                                            "font-family:monospace;padding:2px;}"));
    m_priorButton = transportButton(m_controlBar, "btnPrior", QStyle::SP_MediaSkipBackward,
                                    QStringLiteral("Anterior"));
    m_playButton =
        transportButton(m_controlBar, "btnPlay", QStyle::SP_MediaPlay, QStringLiteral("Play"));
    m_pauseButton =
        transportButton(m_controlBar, "btnPause", QStyle::SP_MediaPause, QStringLiteral("Pause"));
    m_stopButton =
        transportButton(m_controlBar, "btnStop", QStyle::SP_MediaStop, QStringLiteral("Stop"));
    m_nextButton = transportButton(m_controlBar, "btnNext", QStyle::SP_MediaSkipForward,
                                   QStringLiteral("Próxima"));
    auto *volumeLabel = new QLabel(QStringLiteral("Volume"), m_controlBar);
    m_volume = new QSlider(Qt::Horizontal, m_controlBar);
    m_volume->setObjectName(QStringLiteral("trbVolume"));
    m_volume->setRange(0, 100);
    // 50 is only a starting value. initialize replaces it with the system volume when a mixer is
    // available.
    m_volume->setValue(50);
    m_volume->setMaximumWidth(110);
    m_volume->setAccessibleName(QStringLiteral("Volume"));
    m_floatButton = transportButton(m_controlBar, "btnFloat", QStyle::SP_TitleBarNormalButton,
                                    QStringLiteral("Flutuar ou encaixar o player"));
    m_position = new QSlider(Qt::Horizontal, m_controlBar);
    m_position->setObjectName(QStringLiteral("trbPosition"));
    // The range stays empty until lengthChanged sets a maximum, so the slider cannot seek before a
    // length is known.
    m_position->setRange(0, 0);
    m_position->setAccessibleName(QStringLiteral("Posição"));
    m_timeLabel = new QLabel(QStringLiteral("00:00:00"), m_controlBar);
    m_timeLabel->setObjectName(QStringLiteral("lblTimeAtu"));
    m_lengthLabel = new QLabel(QStringLiteral("00:00:00"), m_controlBar);
    m_lengthLabel->setObjectName(QStringLiteral("lblTimeTotal"));
    m_whatPlaying = new QLabel(QStringLiteral("Audio"), m_controlBar);
    m_whatPlaying->setObjectName(QStringLiteral("lblWhatPlaying"));

    grid->addWidget(m_marquee, 0, 0, 2, 1);
    grid->addWidget(m_priorButton, 0, 1);
    grid->addWidget(m_playButton, 0, 2);
    grid->addWidget(m_pauseButton, 0, 3);
    grid->addWidget(m_stopButton, 0, 4);
    grid->addWidget(m_nextButton, 0, 5);
    grid->addWidget(volumeLabel, 0, 6);
    grid->addWidget(m_volume, 0, 7);
    grid->addWidget(m_floatButton, 0, 8);
    auto *positionRow = new QHBoxLayout;
    positionRow->addWidget(m_timeLabel);
    positionRow->addWidget(m_position, 1);
    positionRow->addWidget(m_lengthLabel);
    positionRow->addSpacing(8);
    positionRow->addWidget(m_whatPlaying);
    grid->addLayout(positionRow, 1, 1, 1, 8);
    grid->setColumnStretch(0, 1);
    return m_controlBar;
}

// Every check box, the interval and both combo boxes call optionsEdited, so the core follows the
// widgets live. "Salvar" writes the current set to the store path.
QWidget *TfrmBarPlay::buildOptionsTab() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsConfig"));
    auto *grid = new QGridLayout(page);
    auto box = [page](const char *name, const QString &text, bool on) {
        auto *check = new QCheckBox(text, page);
        check->setObjectName(QString::fromLatin1(name));
        check->setChecked(on);
        return check;
    };
    m_pegarLista =
        box("chkPegarLista", QStringLiteral("Pegar lista de arquivos da pasta atual"), true);
    m_subDirs = box("chkSubDirs", QStringLiteral("Incluir SubPastas"), true);
    m_mesmoTipo = box("chkMesmoTipo", QStringLiteral("Somente arquivos do mesmo tipo"), false);
    m_random = box("chkRandom", QStringLiteral("Tocar aleatóriamente"), true);
    m_autoPlay = box("chkAutoPlay", QStringLiteral("AutoPlay Lists"), true);
    m_playAll = box("chkPlayAll", QStringLiteral("Repetir tudo"), true);
    m_apAudio = box("chkAPAudio", QStringLiteral("Audio"), true);
    m_apVideo = box("chkAPVideo", QStringLiteral("Video"), true);
    m_apImage = box("chkAPImage", QStringLiteral("Imagem"), true);
    m_imgCenter = box("chkImgCenter", QStringLiteral("Centralizar imagem"), false);
    m_imgStretch = box("chkImgStretch", QStringLiteral("Preencher imagem"), false);
    m_osd = box("chkOSD", QStringLiteral("Ligar OSD"), false);
    m_spu = box("chkSPU", QStringLiteral("Ligar SPUShow"), false);
    m_deinterlace = box("chkDeinterlace", QStringLiteral("Ligar Deinterlace"), false);
    m_debugOff = box("chkDebugOff", QStringLiteral("chkDebugOff"), false);
    m_interval = new QSpinBox(page);
    m_interval->setObjectName(QStringLiteral("spnInterval"));
    // The interval is in seconds, from 0 to 360. The default of 15 matches the "00:00:15" the
    // label starts with.
    m_interval->setRange(0, 360);
    m_interval->setValue(15);
    m_intervalLabel = new QLabel(hms(15000), page);
    m_intervalLabel->setObjectName(QStringLiteral("lblInterval"));
    m_deinterlaceMode = new QComboBox(page);
    m_deinterlaceMode->setObjectName(QStringLiteral("cbbDeinterlaceMode"));
    m_deinterlaceMode->addItems(
        {"BLEND", "DISCARD", "IVTC", "LINEAR", "MEAN", "PHOSPHOR", "X", "YADIF", "YADIF2x"});
    // The deinterlace mode is also stored by index, so the order of these names must not change.
    // Index 1, "DISCARD", is the default.
    m_deinterlaceMode->setCurrentIndex(1);
    // Positions are kept: "AudioOut" is stored as an index.
    m_audioOut = new QComboBox(page);
    m_audioOut->setObjectName(QStringLiteral("cbbAudioOut"));
    m_audioOut->addItems({"DEFAULT", "PulseAudio", "Dummy", "ALSA"});
    m_saveButton = new QPushButton(QStringLiteral("Salvar"), page);
    m_saveButton->setObjectName(QStringLiteral("btnSalvar"));

    grid->addWidget(m_pegarLista, 0, 0);
    grid->addWidget(m_subDirs, 1, 0);
    grid->addWidget(m_mesmoTipo, 2, 0);
    grid->addWidget(m_random, 3, 0);
    grid->addWidget(m_playAll, 4, 0);
    grid->addWidget(m_autoPlay, 5, 0);
    auto *apRow = new QHBoxLayout;
    apRow->addWidget(m_apAudio);
    apRow->addWidget(m_apVideo);
    apRow->addWidget(m_apImage);
    grid->addLayout(apRow, 6, 0);
    auto *intervalRow = new QHBoxLayout;
    intervalRow->addWidget(new QLabel(QStringLiteral("Intervaldo entre imagens"), page));
    intervalRow->addWidget(m_interval);
    intervalRow->addWidget(m_intervalLabel);
    grid->addLayout(intervalRow, 7, 0);
    grid->addWidget(m_imgCenter, 0, 1);
    grid->addWidget(m_imgStretch, 1, 1);
    grid->addWidget(m_osd, 2, 1);
    grid->addWidget(m_spu, 3, 1);
    grid->addWidget(m_deinterlace, 4, 1);
    grid->addWidget(m_deinterlaceMode, 5, 1);
    auto *outRow = new QHBoxLayout;
    outRow->addWidget(new QLabel(QStringLiteral("Saída de áudio"), page));
    outRow->addWidget(m_audioOut, 1);
    grid->addLayout(outRow, 6, 1);
    auto *lastRow = new QHBoxLayout;
    lastRow->addWidget(m_debugOff);
    lastRow->addStretch(1);
    lastRow->addWidget(m_saveButton);
    grid->addLayout(lastRow, 7, 1);
    grid->setRowStretch(8, 1);

    // findChildren picks up every check box made above with page as parent. They are connected
    // after their starting values are set, so building the page sends no edits.
    for (QCheckBox *check : page->findChildren<QCheckBox *>())
        connect(check, &QCheckBox::toggled, this, &TfrmBarPlay::optionsEdited);
    connect(m_interval, &QSpinBox::valueChanged, this, [this](int value) {
        m_intervalLabel->setText(hms(qint64(value) * 1000));
        optionsEdited();
    });
    connect(m_deinterlaceMode, &QComboBox::currentIndexChanged, this, &TfrmBarPlay::optionsEdited);
    connect(m_audioOut, &QComboBox::currentIndexChanged, this, &TfrmBarPlay::optionsEdited);
    connect(m_saveButton, &QPushButton::clicked, this, &TfrmBarPlay::saveOptions);
    return page;
}

// Each list shows the core's model for its kind and is stored at that kind's integer index, so
// m_lists and m_listStatus are indexed like TMediaKind. This needs m_core, which the constructor
// creates before building the tabs.
QWidget *TfrmBarPlay::buildListsTab() {
    auto *tabs = new QTabWidget;
    tabs->setObjectName(QStringLiteral("pgcListas"));
    const char *names[3] = {"Video", "Audio", "Imagem"};
    const char *objects[3] = {"cxCBoxVideo", "cxCBoxAudio", "cxCBoxPic"};
    // In the order "Audio", "Video", "Imagem".
    for (int i : {1, 0, 2}) {
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        m_lists[i] = new QListView(page);
        m_lists[i]->setObjectName(QString::fromLatin1(objects[i]));
        m_lists[i]->setModel(m_core->model(TMediaKind(i)));
        m_lists[i]->setUniformItemSizes(true);
        m_lists[i]->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_listStatus[i] = new QLabel(QStringLiteral("0 arquivos"), page);
        layout->addWidget(m_lists[i], 1);
        layout->addWidget(m_listStatus[i]);
        tabs->addTab(page, QString::fromLatin1(names[i]));
    }
    return tabs;
}

QWidget *TfrmBarPlay::buildShortcutsTab() {
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsShortCuts"));
    auto *form = new QFormLayout(page);
    const char *labels[4] = {"Play", "Pause", "Stop", "Next"};
    const char *names[4] = {"hkPlay", "hkPause", "hkStop", "hkNext"};
    // The editors take keys: the player keys are off while one has the focus.
    auto *entries = new TTextEntryWatcher(this);
    connect(entries, &TTextEntryWatcher::focusEntered, this, [this] { emit textEntryFocus(true); });
    connect(entries, &TTextEntryWatcher::focusLeft, this, [this] { emit textEntryFocus(false); });
    // The four editors map to hkPlay, hkPause, hkStop and hkNext in that order, which options()
    // and setOptions rely on. Finishing an edit emits shortcutsChanged.
    for (int i = 0; i < 4; ++i) {
        m_hotKeys[i] = new QKeySequenceEdit(page);
        m_hotKeys[i]->setObjectName(QString::fromLatin1(names[i]));
        form->addRow(QString::fromLatin1(labels[i]), m_hotKeys[i]);
        entries->watch(m_hotKeys[i]);
        connect(m_hotKeys[i], &QKeySequenceEdit::editingFinished, this,
                &TfrmBarPlay::shortcutsChanged);
    }
    auto *mods = new QHBoxLayout;
    m_ssCtrl = new QCheckBox(QStringLiteral("CTRL"), page);
    m_ssCtrl->setChecked(true);
    m_ssShift = new QCheckBox(QStringLiteral("SHIFT"), page);
    m_ssAlt = new QCheckBox(QStringLiteral("ALT"), page);
    mods->addWidget(m_ssCtrl);
    mods->addWidget(m_ssShift);
    mods->addWidget(m_ssAlt);
    mods->addStretch(1);
    form->addRow(mods);
    return page;
}

// Here mixerSource overrides the platform mixer when it is set. The QSignalBlocker keeps the
// slider's valueChanged handler from writing the value back to the mixer.
void TfrmBarPlay::initialize(const QString &storePath, const TBarPlayControls &controls) {
    // The slider shows the system volume; nothing is written until the user moves it.
    m_volumeController = std::make_unique<TssVolumeController>(
        mixerSource ? mixerSource() : norva::platform::makeSystemMixer());
    if (m_volumeController->available()) {
        const QSignalBlocker quiet(m_volume);
        m_volume->setValue(m_volumeController->volume());
    }
    // bpcAll shows every tab. The shortcuts tab (index 5) is shown only with bpcAll.
    const bool all = controls.contains(bpcAll);
    auto show = [this](int tab, bool on) { m_tabs->setTabVisible(tab, on); };
    show(0, all || controls.contains(bpcVideo));
    show(1, all || controls.contains(bpcAudio));
    show(2, all || controls.contains(bpcImage));
    show(3, all || controls.contains(bpcConfig));
    show(4, all || controls.contains(bpcList));
    show(5, all);
    // The Next button shows unless bpcButtonNextNo is given, and bpcButtonNextYes overrides that.
    // With both flags it is shown, and with bpcAll it is always shown.
    bool next = all || !controls.contains(bpcButtonNextNo);
    if (controls.contains(bpcButtonNextYes))
        next = true;
    m_nextButton->setVisible(next);
    // Stored options are read only when a path is given. If the read fails, the widgets keep their
    // defaults, and the path is still kept for saveOptions.
    if (!storePath.isEmpty()) {
        m_storePath = storePath;
        TPlayerOptions options = this->options();
        if (readPlayerOptions(storePath, options))
            setOptions(options);
    }
    // nextVisible always comes from the controls, not from the stored file. It is pushed to the
    // core after any stored options.
    TPlayerOptions options = this->options();
    options.nextVisible = next;
    m_core->setOptions(options);
    // The Audio tab opens quietly, so starting up emits no listShown.
    m_tabQuiet = true;
    m_tabs->setCurrentIndex(1);
    m_tabQuiet = false;
    setWhatPlaying();
}

// Starting from the core's current options keeps the fields that have no widget, such as
// nextVisible. Keys are stored as portable text, so the stored form does not depend on the locale.
TPlayerOptions TfrmBarPlay::options() const {
    TPlayerOptions o = m_core->options();
    o.pegarLista = m_pegarLista->isChecked();
    o.subDirs = m_subDirs->isChecked();
    o.mesmoTipo = m_mesmoTipo->isChecked();
    o.random = m_random->isChecked();
    o.autoPlay = m_autoPlay->isChecked();
    o.interval = m_interval->value();
    o.playAll = m_playAll->isChecked();
    o.apAudio = m_apAudio->isChecked();
    o.apVideo = m_apVideo->isChecked();
    o.apImage = m_apImage->isChecked();
    o.imgCenter = m_imgCenter->isChecked();
    o.imgStretch = m_imgStretch->isChecked();
    o.osd = m_osd->isChecked();
    o.spu = m_spu->isChecked();
    o.deinterlace = m_deinterlace->isChecked();
    o.deinterlaceMode = m_deinterlaceMode->currentIndex();
    o.audioOut = m_audioOut->currentIndex();
    o.debugOff = m_debugOff->isChecked();
    o.hkPlay = m_hotKeys[0]->keySequence().toString(QKeySequence::PortableText);
    o.hkPause = m_hotKeys[1]->keySequence().toString(QKeySequence::PortableText);
    o.hkStop = m_hotKeys[2]->keySequence().toString(QKeySequence::PortableText);
    o.hkNext = m_hotKeys[3]->keySequence().toString(QKeySequence::PortableText);
    o.ssCtrl = m_ssCtrl->isChecked();
    o.ssShift = m_ssShift->isChecked();
    o.ssAlt = m_ssAlt->isChecked();
    return o;
}

// m_settingOptions makes optionsEdited ignore each widget change, including the interval's. The
// core then gets one complete set at the end instead of a partial set per widget.
void TfrmBarPlay::setOptions(const TPlayerOptions &o) {
    m_settingOptions = true;
    m_pegarLista->setChecked(o.pegarLista);
    m_subDirs->setChecked(o.subDirs);
    m_mesmoTipo->setChecked(o.mesmoTipo);
    m_random->setChecked(o.random);
    m_autoPlay->setChecked(o.autoPlay);
    m_interval->setValue(o.interval);
    m_playAll->setChecked(o.playAll);
    m_apAudio->setChecked(o.apAudio);
    m_apVideo->setChecked(o.apVideo);
    m_apImage->setChecked(o.apImage);
    m_imgCenter->setChecked(o.imgCenter);
    m_imgStretch->setChecked(o.imgStretch);
    m_osd->setChecked(o.osd);
    m_spu->setChecked(o.spu);
    m_deinterlace->setChecked(o.deinterlace);
    m_deinterlaceMode->setCurrentIndex(o.deinterlaceMode);
    m_audioOut->setCurrentIndex(o.audioOut);
    m_debugOff->setChecked(o.debugOff);
    m_hotKeys[0]->setKeySequence(QKeySequence(o.hkPlay, QKeySequence::PortableText));
    m_hotKeys[1]->setKeySequence(QKeySequence(o.hkPause, QKeySequence::PortableText));
    m_hotKeys[2]->setKeySequence(QKeySequence(o.hkStop, QKeySequence::PortableText));
    m_hotKeys[3]->setKeySequence(QKeySequence(o.hkNext, QKeySequence::PortableText));
    m_ssCtrl->setChecked(o.ssCtrl);
    m_ssShift->setChecked(o.ssShift);
    m_ssAlt->setChecked(o.ssAlt);
    m_settingOptions = false;
    m_core->setOptions(o);
    // Listeners receive this even when the keys did not change.
    emit shortcutsChanged();
}

// The whole option set is pushed, not just the field that changed.
void TfrmBarPlay::optionsEdited() {
    if (m_settingOptions)
        return;
    m_core->setOptions(options());
    // A picture already on screen is reloaded, so changes to centering or stretching show at once.
    if (!m_core->playingFile().isEmpty() && tabKind() == TMediaKind::Picture)
        showPicture(m_core->currentFile(TMediaKind::Picture));
}

// Returns false when initialize got no store path, otherwise the result of the write.
bool TfrmBarPlay::saveOptions() {
    if (m_storePath.isEmpty())
        return false;
    return writePlayerOptions(m_storePath, options());
}

// Only tabs 0 to 2 are media kinds. The options, lists and shortcuts tabs give nullopt.
std::optional<TMediaKind> TfrmBarPlay::tabKind() const {
    const int index = m_tabs->currentIndex();
    if (index >= 0 && index <= 2)
        return TMediaKind(index);
    return std::nullopt;
}

// The tab is made visible first, because initialize may have hidden it. Switching to it runs
// onTabChanged, unless it is already the current tab.
void TfrmBarPlay::setTabKind(TMediaKind kind) {
    const int index = int(kind);
    m_tabs->setTabVisible(index, true);
    m_tabs->setCurrentIndex(index);
}

// A media tab shows the control bar and makes its kind the active one. Any other tab hides the
// bar. listShown is held back for quiet switches, for pictures and for empty lists.
void TfrmBarPlay::onTabChanged(int index) {
    if (index >= 0 && index <= 2) {
        m_controlBar->show();
        const auto kind = TMediaKind(index);
        m_core->setActiveKind(kind);
        m_atuFileName = atuFileNameOf(fileNamePart(m_core->currentFile(kind)));
        if (!m_tabQuiet && kind != TMediaKind::Picture && m_core->has(kind))
            emit listShown(kind);
    } else {
        m_controlBar->hide();
    }
    setWhatPlaying();
}

// A non-media tab leaves the label showing the last kind.
void TfrmBarPlay::setWhatPlaying() {
    const int index = m_tabs->currentIndex();
    static const char *texts[3] = {"Video", "Audio", "Pics"};
    if (index >= 0 && index <= 2)
        m_whatPlaying->setText(QString::fromLatin1(texts[index]));
}

// A negative row selects nothing. An empty path stops here, so the marquee, nowPlaying and
// rowChosen are left alone.
void TfrmBarPlay::onCurrentChanged(TMediaKind kind, int row, const QString &path) {
    const int i = int(kind);
    if (row >= 0) {
        const QModelIndex index = m_core->model(kind)->index(row);
        m_lists[i]->setCurrentIndex(index);
        m_lists[i]->scrollTo(index);
    }
    if (path.isEmpty())
        return;
    const QString name = fileNameNoExt(path);
    m_marquee->setText(name);
    m_atuFileName = atuFileNameOf(fileNamePart(path));
    emit nowPlaying(name);
    emit rowChosen(kind, row);
}

// The turntable spins only while audio is playing. Any status other than playing stops it. Playing
// video leaves it as it was.
void TfrmBarPlay::onStatus(TPlayStatus status) {
    const bool audio = m_core->playWhat() & plwAudio;
    if (status == plPlaying && audio)
        m_turntable->setSpinning(true);
    else if (status != plPlaying)
        m_turntable->setSpinning(false);
}

void TfrmBarPlay::showPicture(const QString &path) {
    QPixmap picture;
    QImageReader reader(path);
    // Auto-transform applies the orientation stored in the image, so the pixmap comes out upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // A failed read is logged and the no-image picture is shown instead. The marquee and count are
    // still updated, but m_picChange is not called.
    if (image.isNull()) {
        TMyException::instance().setiLogString(
            QStringLiteral("frmBarPlay - LoadPic - Carregar imagem - Não foi possivel carregar a "
                           "imagem : %1 Erro: %2")
                .arg(path, reader.errorString()));
        picture.load(m_noImagePath);
    } else {
        picture = QPixmap::fromImage(image);
    }
    const TPlayerOptions o = m_core->options();
    // Stretching scales the image to the label's current size, both up and down, while keeping its
    // aspect ratio.
    if (o.imgStretch)
        picture = picture.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_picture->setAlignment(o.imgCenter ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    m_picture->setPixmap(picture);
    const QString name = fileNameNoExt(path);
    m_marquee->setText(name);
    emit nowPlaying(name);
    updateCount(TMediaKind::Picture);
    if (!image.isNull() && m_picChange)
        m_picChange(path);
}

void TfrmBarPlay::updateCount(TMediaKind kind) {
    const int i = int(kind);
    m_listStatus[i]->setText(QStringLiteral("%1 arquivos").arg(m_core->model(kind)->count()));
}

// hasMusic is emitted only for audio or picture paths. Any other path only reaches the core.
void TfrmBarPlay::setFileName(const QString &path) {
    m_core->setFileName(path);
    if (isAudioFile(path)) {
        emit hasMusic(false);
        emit hasMusic(m_core->has(TMediaKind::Audio));
    } else if (isPictureFile(path)) {
        emit hasMusic(false);
        emit hasMusic(m_core->has(TMediaKind::Picture));
    }
}

bool TfrmBarPlay::loadPlayList(const QStringList &items) {
    return m_core->loadPlayList(items);
}

// The folder is compared after cleanPath with the last scanned folder for the kind, which
// fillFromFolder also stores cleaned. This way the same folder is not scanned twice.
bool TfrmBarPlay::pegarLista(const QString &folder, TSearchFTypeX kind) {
    QString clean = QDir::cleanPath(folder);
    return m_pegarLista->isChecked() && clean != m_core->lastPath(kindOf(kind));
}

QString TfrmBarPlay::scanMask(TMediaKind kind) const {
    const char *masks = kind == TMediaKind::Audio   ? kAudioMasks
                        : kind == TMediaKind::Video ? kVideoMasks
                                                    : kPictureMasks;
    // With "same type" on and a current file that has an extension, only that extension is
    // searched. Otherwise the full list for the kind is used.
    if (m_mesmoTipo->isChecked()) {
        const QString ext = fileExtension(m_core->currentFile(kind));
        if (!ext.isEmpty())
            return u'*' + ext;
    }
    return QString::fromLatin1(masks);
}

// The tab switch comes first and is not quiet. The scan runs only when pegarLista allows it and
// the core is not already filling a list. Each progress callback captures the local window by
// reference, which works because the search finishes before the function returns.
void TfrmBarPlay::fillFromFolder(const QString &folder, TSearchFTypeX type, const QString &chosen) {
    const TMediaKind kind = kindOf(type);
    const QString clean = QDir::cleanPath(folder);
    setTabKind(kind);
    // The folder is recorded as scanned before the search runs, so a stopped scan is not retried
    // for the same folder.
    if (pegarLista(clean, type) && !m_core->filling()) {
        m_core->setLastPath(kind, clean);
        TfrmSplashSearchFile progress;
        progress.showButtons();
        progress.changeWorkInfo(QStringLiteral("Processando... Aguarde por favor!"));
        progress.addInfo(QStringLiteral("Inicializando pesquisa..."));
        progress.show();
        TFileSearch search;
        search.doOnSearchbegin([&progress](const QString &text) { progress.begin(text); });
        search.doOnSearchEnd([&progress](const QString &text) { progress.end(text); });
        search.doOnSearchDo([&progress](int index, int count, const QString &item) {
            progress.item(index, count, item);
        });
        search.doOnSearchFind(
            [&progress](int index, const QString &item) { progress.found(index, item); });
        search.myFileGetListOMask(clean, scanMask(kind), m_subDirs->isChecked());
        // A stopped scan keeps what it found; the list is made in one step.
        const QStringList found = search.fileFileList();
        clearStop();
        m_core->fillList(kind, found);
    }
    updateCount(kind);
    QString first = chosen;
    // With no chosen file, the first row of the list is used. If the list is empty, the current
    // file stays as it was.
    if (first.isEmpty() && m_core->has(kind))
        first = m_core->model(kind)->path(0);
    if (!first.isEmpty())
        setFileName(first);
}

// Floating or docking moves the video surface to another window. Playback is therefore stopped
// first and started again on the same file, and the started handler seeks back to the saved time.
void TfrmBarPlay::toggleFloat() {
    const bool wasPlaying = playStatus() == plPlaying;
    qint64 position = -1;
    if (wasPlaying) {
        position = m_engine ? m_engine->time() : -1;
        m_core->stop();
    }
    // The first float creates the dock window. Its caption is the playing file, or the window
    // title when nothing is playing.
    if (m_docked) {
        if (!m_dockWindow)
            m_dockWindow = new TfrmDockPlayer;
        m_dockWindow->dockar(
            m_core->playingFile().isEmpty() ? windowTitle() : m_core->playingFile(), this);
        m_dockWindow->show();
        m_docked = false;
    } else {
        // Docking back returns the player to m_returnSite. The dock window is deleted once it
        // holds no players.
        if (m_dockWindow) {
            m_dockWindow->unDock(this, m_returnSite);
            if (m_dockWindow->dockCount() == 0)
                m_dockWindow->deleteLater();
        }
        m_docked = true;
    }
    // A playing video restarts as video, and anything else restarts as audio.
    if (wasPlaying) {
        m_resumeAt = position;
        m_core->playMedia(m_core->playWhat() & plwVideo ? TMediaKind::Video : TMediaKind::Audio,
                          m_core->playingFile());
    }
}

// Playback, the slideshow and the turntable are stopped, and the options are saved. The core lets
// go of the engine before it is destroyed, and m_vlc is cleared because it pointed into that
// engine.
void TfrmBarPlay::shutdown() {
    m_turntable->setSpinning(false);
    if (busy())
        m_stopButton->click();
    m_core->setSlideshow(false);
    saveOptions();
    m_core->releaseEngine();
    m_engine.reset();
    m_vlc = nullptr;
}

// Unlike shutdown, closing keeps the engine, so the player can be shown again later.
void TfrmBarPlay::closeEvent(QCloseEvent *event) {
    m_core->setSlideshow(false);
    saveOptions();
    if (busy())
        m_core->stop();
    QWidget::closeEvent(event);
}
