#pragma once

// The player's shared enumerations, its options (stored in "VelkorBPlayer.iniEx") and the
// interface of the engine that plays audio and video.

#include <QFlags>
#include <QString>

#include <cstdint>
#include <functional>

enum TPlayStatus { plStoped, plPlaying, plPaused, plNone };

enum TPlayingWhatFlag { plwAudio = 0x1, plwVideo = 0x2, plwPic = 0x4 };
Q_DECLARE_FLAGS(TPlayingWhat, TPlayingWhatFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPlayingWhat)

enum TBarPlayControl {
    bpcAudio,
    bpcVideo,
    bpcImage,
    bpcConfig,
    bpcList,
    bpcButtonNextYes,
    bpcButtonNextNo,
    bpcAll
};

// The three lists, by the index of their tab ("Video" 0, "Audio" 1, "Imagem" 2).
enum class TMediaKind { Video = 0, Audio = 1, Picture = 2 };

// The entries of the audio output list, by position (stored as "AudioOut").
enum TAudioOut { aoDefault = 0, aoPulseAudio = 1, aoDummy = 2, aoAlsa = 3 };

// The libVLC module of an audio output entry; empty for the default.
QString audioOutModule(int audioOut);
// The deinterlace mode names, by list position ("DeinterlaceMode").
QString deinterlaceModeName(int index);

struct TPlayerOptions {
    bool pegarLista = true;
    bool subDirs = true;
    bool mesmoTipo = false;
    bool random = true;
    bool autoPlay = true;
    int interval = 15;
    bool playAll = true;
    bool apAudio = true;
    bool apVideo = true;
    bool apImage = true;
    bool imgCenter = false;
    bool imgStretch = false;
    bool osd = false;
    bool spu = false;
    bool deinterlace = false;
    int deinterlaceMode = 1;
    int audioOut = aoDefault;
    bool debugOff = false;
    bool onlyMarked = false;
    QString hkPlay, hkPause, hkStop, hkNext;
    bool ssCtrl = true;
    bool ssShift = false;
    bool ssAlt = false;
    // Hidden Next button: an end of track advances nothing.
    bool nextVisible = true;

    bool operator==(const TPlayerOptions &) const = default;
};

// Reads the options of file when it exists (section "FormIni"); false and nothing changed when
// there is no file.
bool readPlayerOptions(const QString &file, TPlayerOptions &options);
// Writes every option and saves with the description "Form ini".
bool writePlayerOptions(const QString &file, const TPlayerOptions &options);

// What the engine reports; serial names the media it belongs to.
enum class TPlayerEventKind { Playing, LengthChanged, TimeChanged, EndReached, Error };
struct TPlayerEvent {
    TPlayerEventKind kind = TPlayerEventKind::Playing;
    std::uint64_t serial = 0;
    qint64 value = 0;
};
using TPlayerEventSink = std::function<void(const TPlayerEvent &)>;

// Options given to the engine when its instance is made (they apply at the next play).
struct TEngineOptions {
    QString audioOutput; // libVLC module, empty for the default
    bool video = true;
    bool osd = false;
    bool spu = false;
    QString deinterlaceMode; // empty: deinterlacing off

    bool operator==(const TEngineOptions &) const = default;
};

// The engine that plays one media at a time. Events reach the sink on the UI thread only.
class IPlayerBackend {
public:
    virtual ~IPlayerBackend() = default;
    virtual void setEventSink(TPlayerEventSink sink) = 0;
    virtual void setOptions(const TEngineOptions &options) = 0;
    // Stops the current media and starts path; its events carry serial. False when it could not
    // even be started (the error is in lastError()).
    virtual bool open(const QString &path, std::uint64_t serial) = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    virtual void stop() = 0;
    virtual void setTime(qint64 ms) = 0;
    virtual qint64 time() const = 0;
    virtual qint64 length() const = 0;
    virtual void setVolume(int volume) = 0;
    virtual QString lastError() const = 0;
};
