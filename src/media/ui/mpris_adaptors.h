/*
 * Exposes TMprisService over D-Bus as two adaptors, each parented to the service so that it is
 * deleted with it and exported when the service object is registered. TMprisRoot answers the root
 * interface with fixed capabilities and forwards Raise to the service. TMprisPlayer reads status
 * and metadata from the service and turns each control call into a press on the mini player's
 * buttons, so a bus call takes the same path as a click in the window.
 */
#pragma once

// The two MPRIS interfaces of TMprisService: the root ("org.mpris.MediaPlayer2") and the player
// ("org.mpris.MediaPlayer2.Player").

#include "media/ui/bar_play_window.h"
#include "media/ui/mini_player.h"
#include "media/ui/mpris_service.h"

#include <QDBusAbstractAdaptor>
#include <QToolButton>

class TMprisRoot : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QStringList SupportedUriSchemes READ schemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ mimeTypes)
public:
    explicit TMprisRoot(TMprisService *service) : QDBusAbstractAdaptor(service), m_s(service) {}
    bool canQuit() const { return false; }
    bool canRaise() const { return true; }
    bool hasTrackList() const { return false; }
    QString identity() const { return QStringLiteral("Norva Tools"); }
    QStringList schemes() const { return {QStringLiteral("file")}; }
    QStringList mimeTypes() const {
        return {QStringLiteral("audio/mpeg"), QStringLiteral("video/mp4")};
    }
public slots:
    void Raise() { m_s->raiseWindow(); }
    // Does nothing, which matches CanQuit reporting false.
    void Quit() {}

private:
    TMprisService *m_s;
};

class TMprisPlayer : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanGoNext READ yes)
    Q_PROPERTY(bool CanGoPrevious READ yes)
    Q_PROPERTY(bool CanControl READ yes)
    Q_PROPERTY(bool CanSeek READ no)
public:
    explicit TMprisPlayer(TMprisService *service) : QDBusAbstractAdaptor(service), m_s(service) {}
    QString playbackStatus() const { return m_s->playbackStatus(); }
    QVariantMap metadata() const { return m_s->metadata(); }
    bool yes() const { return true; }
    // Backs CanSeek; the adaptor offers no Seek or SetPosition slot.
    bool no() const { return false; }
public slots:
    void Play() { m_s->mini()->pressPlay(); }
    // Pauses only while playing; from paused or stopped the call is ignored rather than toggling.
    void Pause() {
        if (m_s->player()->playStatus() == plPlaying)
            m_s->mini()->pressPause();
    }
    // Decides by busy() rather than playStatus(): busy pauses, and any other state presses play.
    void PlayPause() {
        if (m_s->player()->busy())
            m_s->mini()->pressPause();
        else
            m_s->mini()->pressPlay();
    }
    void Stop() { m_s->mini()->pressStop(); }
    void Next() { m_s->mini()->pressNext(); }
    void Previous() { m_s->mini()->m_prior->click(); }
    // Forwards the raw URI; the service turns a file URL into a local path.
    void OpenUri(const QString &uri) { m_s->openUri(uri); }

private:
    TMprisService *m_s;
};
