// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Shortcuts for the open dialog's side bar: the folders of games and the
// drive C: of every Windows compatibility prefix that the launchers of this
// system keep (which launchers, and where each looks: docs/code.md, "Where
// the side bar looks"). Found afresh on each search, only by reading;
// nothing is written or remembered. Where to look is this system's table (placetable.h),
// Steam's layout is steamlayout.h's, the launchers' files are read by
// launcherfiles.h, and every label is written by placelabels.h.
#pragma once

#include "places/placelabels.h"

#include <QList>
#include <QProcessEnvironment>
#include <QString>

#include <chrono>
#include <memory>

namespace kelmora::places
{

// The game folders by name, then the prefixes, group by group in the table's
// order, each group in a stable order. A folder reached along two ways is
// listed once, under the first label found for it; the home itself is not
// listed (the side bar has it already).
// Labels that would read alike get the name of the folder they lie in, or
// their whole path. env supplies WINEPREFIX, XDG_DATA_HOME, XDG_CONFIG_HOME
// and ProgramData; only absolute values count.
QList<Place> findGamePlaces(const QString& home, const QProcessEnvironment& env);

// findGamePlaces on a thread of its own, started at once. Nobody ever waits
// for that thread: a folder on a network share that does not answer holds it
// alone, and it ends with the process.
class GamePlaceSearch
{
public:
    GamePlaceSearch(const QString& home, const QProcessEnvironment& env,
                    std::chrono::milliseconds timeLimit);

    // Waits until the search is done or its time limit, counted from the
    // start, is up; then what has been found so far. Whole groups only: a
    // group that has not answered in time is left out.
    QList<Place> places() const;
    bool finished() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::chrono::steady_clock::time_point deadline_;
};

} // namespace kelmora::places
