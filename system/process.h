// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// What the process sets up once, at the start of main(), on each system.
#pragma once

namespace kelmora::system
{

// False when no desktop session can be reached at all (on X11/Wayland
// systems: none of DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM is set), so
// that the program can say so before the toolkit fails.
bool desktopSessionNamed();

// Makes a write past the process's file size limit fail with an error instead
// of ending the program, where the system has such a signal.
void ignoreWriteLimitSignal();

// The program keeps no settings: Qt's file dialog stores its history and last
// folder through QSettings when it closes, and this sends the user settings of
// the process to a place where nothing can ever be written (on Windows, see
// systemdialog_win.cpp).
void keepNoToolkitSettings();

} // namespace kelmora::system
