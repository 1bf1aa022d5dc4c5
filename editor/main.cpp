#include "appearance.h"
#include "money.h"
#include "qtplatform.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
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
