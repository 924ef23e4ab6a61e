#include "app/startup.h"
#include "core/ui/warning.h"
#include "platform/programfolder.h"
#include "platform/singleinstance.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(modulegeneral::ProgramTitle());

    const QString folder = platform::resolveProgramFolder(QApplication::arguments());
    platform::setProgramFolder(folder);

    platform::SingleInstance instance(platform::programFolder().absolutePath());
    if (!instance.claim())
        return 0;

    if (!startup::prepareProgramFolder(platform::programFolder().absolutePath()))
        return 1;
    if (!startup::openMainDatabase())
        return 1;

    QMainWindow window;
    window.setWindowTitle(modulegeneral::ProgramTitle());
    window.setCentralWidget(new QLabel(platform::programFolder().absolutePath(), &window));
    QObject::connect(&instance, &platform::SingleInstance::raiseRequested, &window, [&window] {
        window.showNormal();
        window.raise();
        window.activateWindow();
    });
    window.showMaximized();
    return QApplication::exec();
}
