// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// How the side bar names the places found: every label is written here, from
// the parts the search found each place by, with names as they show and
// labels that tell apart places which would read alike.
#pragma once

#include <QList>
#include <QString>

namespace kelmora::places
{

struct Place {
    QString label; // short, tells the places apart: "Proton: Some Game"
    QString path;  // canonical path of an existing folder

    friend bool operator==(const Place&, const Place&) = default;
};

// A place as the search found it, in parts, before any label is written.
struct FoundPlace {
    QString path = {};
    // The group of table rows that found a prefix ("Proton", "Wine"); empty
    // for a game's folder.
    QString group = {};
    QString name = {}; // the game's name as its launcher keeps it; may be empty
    // What stands for the place where no name is kept: the prefix's or the
    // game's folder name, or Steam's id of the game whose prefix it is.
    QString id = {};
    QString where = {};    // the folder it was found in, to tell alike labels apart
    bool exactPath = true; // false: a folder name that is not UTF-8, path as listed
};

// A name as the side bar shows it: format characters (direction marks and
// overrides, zero-width characters) dropped, control characters shown as
// U+FFFD, blanks collapsed; a name with nothing visible left is shown by its
// code points ("[U+200B]").
QString visibleName(const QString& name);

// A path as a label shows it, in the system's separators, each character
// that would not show as its code point ("[U+200B]").
QString markedPath(const QString& path);

// The labels of the places found: a game's folder by the game's name, else
// by its id ("Some Game"); a prefix by its group and the game's name
// ("Proton: Some Game"), else by its group and id ("Proton 70", "Wine .wine").
// The game folders come first, by label (case aside, found order kept among
// equals), then the prefixes in the order found. Labels that read alike (case
// aside) get the name of the folder their place was found in, "Proton 70
// (lib2)"; where that is alike too, their marked path.
QList<Place> labelledPlaces(const QList<FoundPlace>& found);

// The places the system's dialog is given, in order: each of places, and
// after a folder under one that Windows guards from old programs, the copy
// Windows keeps of it for them where there is one ("<label> (VirtualStore)"),
// where an old game reads and writes its files.
QList<Place> systemDialogPlaces(const QList<Place>& places);

} // namespace kelmora::places
