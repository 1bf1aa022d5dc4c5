// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "process.h"

#include <QSettings>
#include <QString>
#include <QtGlobal>

#include <csignal>

bool desktopSessionNamed()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

void ignoreWriteLimitSignal()
{
    struct sigaction action {
    };
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGXFSZ, &action, nullptr);
}

// Qt on X11 reads the display's events on a thread of its own and queues them
// for the main thread. Under GLib's loop the main thread takes them only when
// a flag says it was woken, and that flag is refreshed by the source of posted
// events alone: a wake-up that comes in between that source's check and its
// dispatch is counted as seen while the display's queue is passed over, and
// the event waits there until something else wakes the loop (a click, a key,
// another request). Under load, with the desktop's buses posting events, this
// drops the window manager's close request now and then. Qt's own loop looks
// at the display's queue on every turn and is woken through a descriptor.
void useOwnEventLoop()
{
    if (qEnvironmentVariableIsEmpty("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
}

// A path below a device file, where no folder and no file can be made.
void keepNoToolkitSettings()
{
    QSettings::setDefaultFormat(QSettings::IniFormat);
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    }
}
