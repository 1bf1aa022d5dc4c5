// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// What the launchers' own files say about where their games and prefixes
// lie, read from the files' bytes: one function for each kind of file. None
// of them touches the file system; the search for game places reads the
// files (bounded, see smallfile.h) and hands their bytes here.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace kelmora::places
{

// The library folders named in the text of a Steam libraryfolders.vdf, in file
// order: the "path" of each library block, or the numbered entries of the old
// flat layout. Reads as far as the text makes sense, so a truncated or broken
// file gives the libraries before the damage. Text holding a NUL byte is not
// taken for a library list at all. Relative and empty paths are dropped.
QStringList steamLibraryFolders(const QByteArray& vdf);

// What a Steam appmanifest_<id>.acf says of its game; the same KeyValues text
// as the library list, read as tolerantly. Nothing without an "appid".
struct SteamApp {
    QString id;
    QString name;       // may be empty
    QString installDir; // the game's folder under steamapps/common; may be empty
};
std::optional<SteamApp> steamAppManifest(const QByteArray& acf);

// The prefix a Lutris game file (lutris/games/<slug>-<time>.yml) names on
// its prefix: line, unquoted; none when it names none. A leading ~/ is left
// for the caller, who knows the home.
QStringList lutrisPrefixes(const QByteArray& yml);

// The winePrefix values of a Heroic game file (heroic/GamesConfig/<id>.json):
// at its top, or in the block of each game it configures; ~/ left as it is.
QStringList heroicPrefixes(const QByteArray& json);

// A game a launcher keeps in its own records: its name and its folder.
struct InstalledGame {
    QString name;   // may be empty
    QString folder; // as written: a Windows path, either separator
};

// What an Epic launcher manifest (Manifests\<id>.item, JSON) says of its
// game: "DisplayName" and "InstallLocation". Nothing without an install
// location, or for text that is no JSON object.
std::optional<InstalledGame> epicManifest(const QByteArray& item);

} // namespace kelmora::places
