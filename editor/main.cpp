// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "appearance.h"
#include "kelmora_version.h"
#include "money.h"
#include "qtplatform.h"
#include "settingsfile.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace
{

constexpr const char* NoDesktop =
    "kelmora: needs a desktop session (X11 or Wayland), and none could be reached\n";

QtMessageHandler qtHandler = nullptr;

// While the application is made, a fatal message can only mean that no
// display could be used: say so in one line and end without a core dump.
void startingHandler(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg) {
        std::fputs(NoDesktop, stderr);
        std::_Exit(EXIT_FAILURE);
    }
    if (qtHandler) {
        qtHandler(type, context, text);
    }
}

} // namespace

int main(int argc, char* argv[])
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        std::fputs(NoDesktop, stderr);
        return EXIT_FAILURE;
    }
#endif
    // A write beyond the user's file size limit fails the save instead of
    // ending the program.
    ignoreWriteLimitSignal();

    qtHandler = qInstallMessageHandler(startingHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
    // The name is the executable's, as before: the X11 window class and the
    // desktop file's StartupWMClass follow it.
    QApplication::setApplicationName(QStringLiteral("kelmora"));
    QApplication::setApplicationVersion(QStringLiteral(KELMORA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(KELMORA_APP_ID));
    // The icon file's eight images are decoded while the font, the
    // translations and the window are made.
    std::future<QList<QImage>> icon = startIconDecoding();
    applyFontAndTranslations(app);

    QtPlatform platform;
    Money window(platform);
    platform.setWindow(&window);
    applyIcon(icon.get());
    if (!window.StartUp()) {
        return 0;
    }
    window.showCentred();
    return QApplication::exec();
}
