// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// How the side bar names the places found: names as they show, and labels
// that tell apart places which would read alike.
#pragma once

#include <QList>
#include <QString>

struct Place {
    QString label; // short, tells the places apart: "Proton: Some Game"
    QString path;  // canonical path of an existing folder

    friend bool operator==(const Place&, const Place&) = default;
};

// A place as found, before the labels are told apart.
struct FoundPlace {
    QString label;
    QString path;
    QString context; // the folder the place lies in, to tell alike labels apart
};

// A name as the side bar shows it: format characters (direction marks and
// overrides, zero-width characters) dropped, control characters shown as
// U+FFFD, blanks collapsed; a name with nothing visible left is shown by its
// code points ("[U+200B]").
QString visibleName(const QString& name);

// A path as a label shows it, in the system's separators, each character
// that would not show as its code point ("[U+200B]").
QString markedPath(const QString& path);

// The game folders by label (case aside, found order kept among equals), then
// the prefixes in the order found. Labels that read alike (case aside) get
// the context of their place, "Proton 70 (lib2)"; where that is alike too,
// their marked path.
QList<Place> labelledPlaces(QList<FoundPlace> gameFolders, const QList<FoundPlace>& prefixes);
