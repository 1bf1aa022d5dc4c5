// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "system/process.h"

#include <QSettings>
#include <QString>

namespace kelmora::system
{

bool desktopSessionNamed()
{
    return true; // every Windows session has its desktop
}

void ignoreWriteLimitSignal() {}

// Every QSettings made with the default format becomes an INI file below the
// NUL device, where nothing can be made; the registry, which Qt's own dialog
// would ask for by name, is kept clean by not using that dialog
// (systemdialog_win.cpp).
void keepNoToolkitSettings()
{
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("NUL:"));
}

} // namespace kelmora::system
