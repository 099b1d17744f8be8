#include "app/norva_application.h"
#include "core/app_folders.h"
#include "core/log.h"
#include "core/startup_profile.h"
#include "notes/ui/notes_area.h"
#include "platform/display.h"
#include "platform/font_preload.h"
#include "shell/main_window.h"
#include "shell/single_instance.h"
#include "shell/termination_signals.h"

#include <QMessageBox>
#include <QSessionManager>

#include <cstdio>
#include <cstdlib>

namespace {
// Qt aborts with a message of its own when it finds no display. A platform the user chose
// (offscreen, wayland, ...) is theirs to judge; a Wayland session with XWayland has DISPLAY.
bool hasGraphicalSession() {
    const QByteArray chosen = qgetenv("QT_QPA_PLATFORM");
    if (!chosen.isEmpty() && !chosen.startsWith("xcb"))
        return true;
    return norva::platform::canOpenDisplay();
}

// On stderr for a terminal and in a message box for the desktop, where someone can see one.
void reportStartFailure(const QString &text) {
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("offscreen") && platform != QLatin1String("minimal"))
        QMessageBox::critical(nullptr, QStringLiteral("Norva Tools"), text);
}
} // namespace

int main(int argc, char **argv) {
    // Its clock starts here: NORVA_STARTUP_PROFILE=1 lists the steps from now to the first paint.
    TStartupProfile &profile = TStartupProfile::instance();
    installTerminateHandler();
    if (!hasGraphicalSession()) {
        std::fputs("Norva Tools precisa de uma sessão gráfica (X11).\n", stderr);
        return 1;
    }
    profile.mark("hasGraphicalSession");
    // Meanwhile the application object connects to the display. Only with one: the application
    // object is what frees the font configuration at the end.
    norva::platform::TFontPreload fontPreload;
    TNorvaApplication app(argc, argv);
    const QString title = QStringLiteral("Norva Tools");
    QApplication::setApplicationName(title);
    QApplication::setApplicationVersion(QStringLiteral(NORVA_VERSION));
    // Matches the windows to the installed desktop entry (menu, taskbar and tray icon).
    QGuiApplication::setDesktopFileName(QStringLiteral("br.com.norvalabs.NorvaTools"));
    // The window stays in the notification area after its last window closes; only the orderly
    // exit ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    profile.mark("TNorvaApplication");

    // A second start brings the running instance to the front and ends; only a lock held by
    // that instance means one runs, any other failure is said and ends with an error.
    TSingleInstance instance(QStringLiteral("norva-tools"));
    switch (instance.start()) {
    case TSingleInstance::siOtherRunning:
        return 0;
    case TSingleInstance::siFailed:
        reportStartFailure(instance.errorText());
        return 1;
    case TSingleInstance::siFirst:
        break;
    }
    if (!instance.warningText().isEmpty())
        std::fprintf(stderr, "%s\n", instance.warningText().toLocal8Bit().constData());
    profile.mark("TSingleInstance");

    fontPreload.wait();
    profile.mark("fontPreload");

    TfrmPrincNew::TOptions options;
    // The local database before the main window, which reaches it through its options and
    // goes first: the database closes after it. It is opened by the access prompt when a
    // password is set, else once the window is on screen; a failed open leaves it closed
    // (logged) and start-up then says "Banco não conectado".
    TSecretStore::initialize();
    const TAppFolders folders = buildAppFolders(options.roots, title);
    TdmNVTools::TOptions databaseOptions;
    databaseOptions.folder = folders.AppDataFolder;
    databaseOptions.seedFile = folders.ProgramFolder + TdmNVTools::databaseFileName();
    TdmNVTools database(databaseOptions);
    options.database = &database;
    profile.mark("TdmNVTools");

    int exitCode = 0;
    options.terminate = [&exitCode](int exitCodeArg) {
        exitCode = exitCodeArg;
        QCoreApplication::exit(exitCodeArg);
    };
    auto *window = new TfrmPrincNew(options);
    // At every start when an access password is set; the right one unseals the data key.
    window->accessPromptHook = [&database, window] {
        return askAccessPassword(database, [window](TfrmPassToEnter &prompt) {
            QObject::connect(&prompt, &TfrmPassToEnter::focusEntered, window,
                             &TfrmPrincNew::forceShortcutsOff);
            QObject::connect(&prompt, &TfrmPassToEnter::focusLeft, window,
                             &TfrmPrincNew::restoreShortcuts);
        });
    };
    // SIGTERM, SIGINT and the end of the desktop session all end through the orderly exit; one
    // that comes during the start-up waits for its end.
    TTerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TTerminationSignals::terminateRequested, window,
                     &TfrmPrincNew::requestOrderlyExit);
    profile.mark("TTerminationSignals");
    if (!window->inicializar()) {
        delete window;
        return 0;
    }
    QObject::connect(&instance, &TSingleInstance::activationRequested, window,
                     &TfrmPrincNew::restoreFromOtherInstance);
    QObject::connect(&app, &QGuiApplication::commitDataRequest, window,
                     [window](QSessionManager &) { window->requestOrderlyExit(); });

    window->show();
    // The list is written at the first paint (the main window's start-up ends it).
    profile.mark("show");
    const int result = app.exec();
    delete window;
    return exitCode != 0 ? exitCode : result;
}
