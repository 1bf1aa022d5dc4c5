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

// The registry (the native format) cannot be sent elsewhere, so every
// QSettings made without a format, as the file dialog's is, becomes an INI
// file; and INI files of the user go below the NUL device, where nothing can
// be made.
void keepNoToolkitSettings()
{
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("NUL:"));
}
