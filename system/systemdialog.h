// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The system's own file-open dialog, asked for directly where the system has
// one for programs to call (Windows), so that the program leaves nothing in
// the registry (why: systemdialog_win.cpp).
#pragma once

#include "placelabels.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

struct SystemFileChoice {
    bool shown = false;          // false: no such dialog here, or it could not be made
    std::optional<QString> file; // the chosen file; nothing when cancelled
};

// A modal dialog over the window owner (0: none), titled title, offering
// files that match pattern under the name description, opening in folder,
// with systemDialogPlaces(places) at the top of its places.
SystemFileChoice chooseFileWithSystemDialog(const QString& title, const QString& description,
                                            const QString& pattern, const QString& folder,
                                            quintptr owner, const QList<Place>& places);

// The places the system's dialog is given, in order: each of places, and
// after a folder under one that Windows guards from old programs, the copy
// Windows keeps of it for them where there is one ("<label> (VirtualStore)"),
// where an old game reads and writes its files.
QList<Place> systemDialogPlaces(const QList<Place>& places);
