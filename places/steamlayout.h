// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Steam's folder layout, as its installations keep it on every system:
//   <root>/steamapps/libraryfolders.vdf, <root>/config/libraryfolders.vdf
//                                          the lists of the libraries
//   <library>/steamapps/appmanifest_<id>.acf
//                                          a game's id, name and folder
//   <library>/steamapps/common/<installdir>
//                                          the game's folder
//   <library>/steamapps/compatdata/<id>/pfx/drive_c
//                                          its Proton prefix's drive C:
// Files are read bounded, as smallfile.h reads them; their text is read by
// launcherfiles.h.
#pragma once

#include "places/placelabels.h"
#include "places/placeschema.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kelmora::places
{

// The Steam libraries of the installations at roots: each root, then the
// libraries its lists name; canonical, each once, existing folders outside
// the kernel's trees, at most 64.
QStringList steamLibraries(const QStringList& roots);

// The game folders and prefixes of the Steam installations at roots, in parts
// for placelabels.h, in the order they are to be taken. With driveC None
// (Steam without Proton) each installed game's folder, in the order of the
// libraries and of their manifests (a game's id counts once, in the first
// library that has it). Otherwise only the folders of the games that have a
// prefix, then the prefixes under group: those of named games by name, then
// the others by id.
QList<FoundPlace> steamPlaces(const QStringList& roots, const QString& group, DriveC driveC);

} // namespace kelmora::places
