// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Shortcuts for the open dialog's side bar: the drive_c of every Windows
// compatibility prefix found on this machine (Wine, Proton in
// each Steam library, Lutris, Bottles). Found afresh on each call, only by
// reading; nothing is written or remembered.
#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct Place {
    QString label; // short, tells the places apart: "Proton 1234560"
    QString path;  // canonical path of an existing folder

    friend bool operator==(const Place&, const Place&) = default;
};

// Wine, Proton, Lutris and Bottles prefixes under home, each group in a stable
// order. A folder reached along two ways is listed once, under the first label
// found for it; the home itself is not listed (the side bar has it already). env supplies
// WINEPREFIX, XDG_DATA_HOME and XDG_CONFIG_HOME; only absolute values count.
QList<Place> findGamePlaces(const QString& home, const QProcessEnvironment& env);

// The library folders named in the text of a Steam libraryfolders.vdf, in file
// order: the "path" of each library block, or the numbered entries of the old
// flat layout. Reads as far as the text makes sense, so a truncated or broken
// file gives the libraries before the damage. Text holding a NUL byte is not
// taken for a library list at all. Relative and empty paths are dropped.
QStringList steamLibraryFolders(const QByteArray& vdf);
