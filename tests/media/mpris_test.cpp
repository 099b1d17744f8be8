// MPRIS on a private session bus (our own dbus-daemon): the methods press the mini player's
// buttons, OpenUri plays that one file, and the status comes with PropertiesChanged.

#include "fake_player_backend.h"
#include "media/ui/mpris_service.h"
#include "media/ui/player_ui.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

using norva::test::waitFor;

// Records each property in a PropertiesChanged signal as "key=value" when the value is a string,
// or "key=map" otherwise, so the test can wait for one status text to arrive.
class TChangeCatcher : public QObject {
    Q_OBJECT
public:
    QStringList seen;
public slots:
    // The signature must match the three-argument PropertiesChanged signal named in connect
    // (interface, changed values, invalidated names). Only the changed values are used.
    void changed(const QString &, const QVariantMap &values, const QStringList &) {
        for (auto it = values.begin(); it != values.end(); ++it)
            seen.append(it.key() + u'=' +
                        (it.value().typeId() == QMetaType::QString ? it.value().toString()
                                                                   : QStringLiteral("map")));
    }
};

TEST(Mpris, DrivesTheMiniPlayerOnAPrivateBus) {
    // Skips instead of failing when no dbus-daemon is on the PATH, because the test starts its own
    // bus rather than using the user's session bus.
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
        GTEST_SKIP() << "dbus-daemon missing";
    const QString dir = norva::test::newTestDir(QStringLiteral("bus"));
    // The bus socket sits in a fresh test directory, so no other process shares this bus.
    const QString address = QStringLiteral("unix:path=") + dir + QStringLiteral("/bus");
    QProcess daemon;
    daemon.start(QStringLiteral("dbus-daemon"),
                 {"--session", "--nofork", "--nopidfile", "--address=" + address});
    ASSERT_TRUE(daemon.waitForStarted(5000));
    QDBusConnection server = QDBusConnection::connectToBus(address, QStringLiteral("mpris-server"));
    // The daemon may not be listening yet when the first connect runs. A failed named connection
    // is removed and retried until it connects or 5000 ms pass. The removal is needed because
    // connectToBus with a name already in use returns that same failed connection.
    ASSERT_TRUE(waitFor(
        [&] {
            if (server.isConnected())
                return true;
            QDBusConnection::disconnectFromBus(QStringLiteral("mpris-server"));
            server = QDBusConnection::connectToBus(address, QStringLiteral("mpris-server"));
            return server.isConnected();
        },
        5000));
    QDBusConnection client = QDBusConnection::connectToBus(address, QStringLiteral("mpris-client"));
    ASSERT_TRUE(client.isConnected());

    {
        // Set inside the factory, so it stays null until the bar first needs an engine; the ASSERT
        // after Play checks that this happened.
        TFakePlayerBackend *engine = nullptr;
        TfrmBarPlay bar([&] {
            engine = new TFakePlayerBackend;
            return engine;
        });
        bar.initialize(QString(), {bpcAll});
        TPlayerOptions o = bar.options();
        // With shuffle off, Next and Previous move in list order, which the expected files a, b, a
        // rely on.
        o.random = false;
        bar.setOptions(o);
        TMiniPlayer mini([&] { return &bar; }, norva::test::newTestDir(QStringLiteral("pl")));
        bool raised = false;
        // The callback only flips raised, so the Raise call at the end can be observed.
        TMprisService service(&mini, &bar, [&] { raised = true; });
        ASSERT_TRUE(service.registerOn(server));
        const QStringList files = {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"};
        bar.loadPlayList(files);

        TChangeCatcher catcher;
        ASSERT_TRUE(client.connect(
            QString::fromLatin1(TMprisService::kService), QStringLiteral("/org/mpris/MediaPlayer2"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("PropertiesChanged"),
            &catcher, SLOT(changed(QString, QVariantMap, QStringList))));
        // Messages, not interfaces: an interface would introspect synchronously, and the
        // service answers from this very thread.
        const QString name = QString::fromLatin1(TMprisService::kService);
        const QString path = QStringLiteral("/org/mpris/MediaPlayer2");
        // Sends a raw method call and returns the pending call, finished or not. waitFor keeps the
        // event loop turning meanwhile, which is what lets the service on this thread handle the
        // call at all.
        auto send = [&](const QString &interface, const QString &method, const QVariantList &args) {
            QDBusMessage message = QDBusMessage::createMethodCall(name, path, interface, method);
            message.setArguments(args);
            QDBusPendingCall pending = client.asyncCall(message, 5000);
            waitFor([&] { return pending.isFinished(); }, 5000);
            return pending;
        };
        // True only when the Player method got a reply within the wait and that reply is not an
        // error.
        auto call = [&](const QString &method, const QVariantList &args = {}) {
            const QDBusPendingCall pending =
                send(QStringLiteral("org.mpris.MediaPlayer2.Player"), method, args);
            return pending.isFinished() && !pending.isError();
        };
        // Reads PlaybackStatus through Properties.Get. An invalid or failed reply yields an empty
        // string, so the comparison fails instead of reading a missing value.
        auto status = [&] {
            QDBusPendingReply<QDBusVariant> reply =
                send(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                     {QStringLiteral("org.mpris.MediaPlayer2.Player"),
                      QStringLiteral("PlaybackStatus")});
            return reply.isValid() ? reply.value().variant().toString() : QString();
        };

        ASSERT_TRUE(call(QStringLiteral("Play")));
        ASSERT_TRUE(engine);
        EXPECT_EQ(engine->opened.last(), files[0]);
        EXPECT_EQ(status(), QStringLiteral("Playing"));
        // PropertiesChanged comes as a separate signal after the method reply, hence the wait
        // rather than a direct check.
        EXPECT_TRUE(waitFor([&] { return catcher.seen.contains("PlaybackStatus=Playing"); }, 5000));
        ASSERT_TRUE(call(QStringLiteral("Next")));
        EXPECT_EQ(engine->opened.last(), files[1]);
        // PlayPause on the playing second file is expected to pause it, not to start it again.
        ASSERT_TRUE(call(QStringLiteral("PlayPause")));
        EXPECT_EQ(status(), QStringLiteral("Paused"));
        ASSERT_TRUE(call(QStringLiteral("Previous")));
        EXPECT_EQ(engine->opened.last(), files[0]);
        ASSERT_TRUE(call(QStringLiteral("Stop")));
        EXPECT_EQ(status(), QStringLiteral("Stopped"));
        // OpenUri takes a file URI; the checks below expect the path to be opened and the audio
        // list to hold only that file.
        ASSERT_TRUE(call(QStringLiteral("OpenUri"), {QStringLiteral("file:///m/outra.mp3")}));
        EXPECT_EQ(engine->opened.last(), QStringLiteral("/m/outra.mp3"));
        EXPECT_EQ(bar.core()->model(TMediaKind::Audio)->paths(), QStringList{"/m/outra.mp3"});
        const QDBusPendingCall raise =
            send(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Raise"), {});
        EXPECT_FALSE(raise.isError());
        EXPECT_TRUE(raised);
    }
    // The service and player were destroyed when the block closed, so the named connections are
    // dropped before the daemon is terminated.
    QDBusConnection::disconnectFromBus(QStringLiteral("mpris-client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("mpris-server"));
    daemon.terminate();
    daemon.waitForFinished(5000);
}

} // namespace

#include "mpris_test.moc"
