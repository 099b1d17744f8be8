#include "app/norva_application.h"

#include <QMainWindow>

int main(int argc, char **argv) {
    InstallTerminateHandler();
    TNorvaApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Norva Tools"));
    QApplication::setApplicationVersion(QStringLiteral(NORVA_VERSION));

    // The main window proper comes with the application shell.
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Norva Tools"));
    window.resize(900, 600);
    window.show();
    return app.exec();
}
