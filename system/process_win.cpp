// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "process.h"

#include <QSettings>
#include <QString>

bool desktopSessionNamed()
{
    return true; // every Windows session has its desktop
}

void ignoreWriteLimitSignal() {}

// The registry (the native format) cannot be sent elsewhere: every QSettings
// made with the default format becomes an INI file instead, and INI files of
// the user go below the NUL device, where nothing can be made. Qt's file
// dialog asks for the registry by name, so on Windows the program does not use
// it: it asks for the system's dialog directly (systemdialog.h).
void keepNoToolkitSettings()
{
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("NUL:"));
}
