#pragma once

// MPRIS on the session bus ("org.mpris.MediaPlayer2.norva_tools"): desktop media keys and
// applets drive the mini player's buttons, open a file as a one-item list, and read the
// playback status and the playing file's metadata.

#include <QDBusConnection>
#include <QObject>
#include <QVariantMap>
#include <functional>

class TMiniPlayer;
class TfrmBarPlay;

class TMprisService : public QObject {
    Q_OBJECT
public:
    static constexpr const char *kService = "org.mpris.MediaPlayer2.norva_tools";

    // raise brings the main window to the front.
    TMprisService(TMiniPlayer *mini, TfrmBarPlay *player, std::function<void()> raise,
                  QObject *parent = nullptr);
    ~TMprisService() override;
    // Registers the object and the name on connection; false when the bus refuses.
    bool registerOn(QDBusConnection connection);

    QString playbackStatus() const;
    QVariantMap metadata() const;
    TMiniPlayer *mini() const { return m_mini; }
    TfrmBarPlay *player() const { return m_player; }
    void raiseWindow() {
        if (m_raise)
            m_raise();
    }
    void openUri(const QString &uri);

private:
    void changed(const QStringList &names);

    TMiniPlayer *m_mini;
    TfrmBarPlay *m_player;
    std::function<void()> m_raise;
    QDBusConnection m_connection{QString()};
    bool m_registered = false;
};
