// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "editor/appearance.h"
#include "editor/kelmora_version.h"
#include "editor/money.h"
#include "editor/qtplatform.h"
#include "system/process.h"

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

// The program's end once it has done everything: on Wayland without the
// toolkit's teardown of the connection, which in Qt 6.4 now and then never
// returns (~QWaylandDisplay waits for its event thread, itself waiting in
// wl_display_read_events), so that the program would go on running with no
// window. Nothing is left to do by then: a save has written and flushed the
// file, the single-copy name goes with the process. Elsewhere the status is
// handed back for main() to return, with Qt's teardown as usual.
int endWithoutWaylandTeardown(int status)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::_Exit(status);
    }
    return status;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!kelmora::system::desktopSessionNamed()) {
        std::fputs(NoDesktop, stderr);
        return EXIT_FAILURE;
    }
    // A write beyond the user's file size limit fails the save instead of
    // ending the program; Qt's dialog keeps no history anywhere.
    kelmora::system::ignoreWriteLimitSignal();
    kelmora::system::keepNoToolkitSettings();
    // The window looks the same on every desktop, so the toolkit needs no
    // platform theme of the desktop's: under GNOME that would be Qt's GTK
    // theme, which starts GTK, and GTK writes its settings, talks to dconf
    // and ends the program where it cannot open the display itself. A theme
    // the user names in QT_QPA_PLATFORMTHEME is still the user's.
    QGuiApplication::setDesktopSettingsAware(false);

    qtHandler = qInstallMessageHandler(startingHandler);
    QApplication app(argc, argv);
    qInstallMessageHandler(qtHandler);
    // The name is the executable's: the X11 window class and the desktop
    // file's StartupWMClass follow it.
    QApplication::setApplicationName(QStringLiteral("kelmora"));
    QApplication::setApplicationVersion(QStringLiteral(KELMORA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(KELMORA_APP_ID));
    applyAppearance(app);

    // Nothing but what the caution box needs comes before it: the window is
    // made by StartUp once the box has been confirmed.
    QtPlatform platform;
    const std::unique_ptr<Money> window = Money::StartUp(platform);
    if (!window) {
        return endWithoutWaylandTeardown(0);
    }
    platform.setWindow(window.get());
    window->showCentred();
    return endWithoutWaylandTeardown(QApplication::exec());
}
