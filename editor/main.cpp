#include "appearance.h"
#include "kelmora_version.h"
#include "money.h"
#include "qtplatform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // The name is the executable's, as before: the X11 window class and the
    // desktop file's StartupWMClass follow it.
    QApplication::setApplicationName(QStringLiteral("kelmora"));
    QApplication::setApplicationVersion(QStringLiteral(KELMORA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(KELMORA_APP_ID));
    applyAppearance(app);

    QtPlatform platform;
    Money window(platform);
    platform.setWindow(&window);
    if (!window.StartUp()) {
        return 0;
    }
    window.showCentred();
    return QApplication::exec();
}
