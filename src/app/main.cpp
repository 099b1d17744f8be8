#include "app/norva_application.h"
#include "core/log.h"

#include <QDir>
#include <QMainWindow>
#include <QStandardPaths>

namespace {

// Where the user's settings and the log live: Documents/Norva/Apps/<title>/.
QString SettingsFolder(const QString &aTitle) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString folder = QDir(documents).filePath(QStringLiteral("Norva/Apps/") + aTitle);
    QDir().mkpath(folder);
    return folder + QDir::separator();
}

} // namespace

int main(int argc, char **argv) {
    InstallTerminateHandler();
    TNorvaApplication app(argc, argv);
    const QString title = QStringLiteral("Norva Tools");
    QApplication::setApplicationName(title);
    QApplication::setApplicationVersion(QStringLiteral(NORVA_VERSION));

    SetLogFile(SettingsFolder(title) + QStringLiteral("Log.log"));
    AddLog(QStringLiteral("Inicialização do procedimento"));
    QObject::connect(&app, &QCoreApplication::aboutToQuit, [] {
        WriteLog(QStringLiteral("Log do sistema"), PendingLogLines(), LogFile(),
                 QStringLiteral("OK"));
    });

    // The main window proper comes with the application shell.
    QMainWindow window;
    window.setWindowTitle(title);
    window.resize(900, 600);
    window.show();
    return app.exec();
}
