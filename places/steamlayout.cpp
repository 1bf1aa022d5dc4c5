// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "places/steamlayout.h"

#include "places/folderlist.h"
#include "places/launcherfiles.h"
#include "system/smallfile.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace kelmora::places
{

namespace
{

// Finds Steam's games and prefixes from its manifests and folders, and returns them as parts, not
// yet labelled. The roots are first widened into a bounded list of distinct canonical library
// folders. That list is walked once, gathering manifests by game id and, where the kind of drive
// calls for them, prefix folders. The two are joined by id only after the walk, since a prefix may
// lie in another library than its game's manifest.
constexpr qint64 maxManifestBytes = 64 * 1024; // real ones are a few KiB
constexpr qsizetype maxLibraries = 64;

QString appsFolder(const QString& library)
{
    return library + QLatin1String("/steamapps");
}

// A game's folder as its manifest names it; without a path where the
// manifest points out of the library.
FoundPlace gameFolder(const SteamApp& app, const QString& library)
{
    const QString& dir = app.installDir;
    // The name must be a single path component, since it is appended to the library's common
    // folder: "Some Game" passes, "../x" does not.
    const bool inLibrary = !dir.isEmpty() && !dir.contains(u'/') && !dir.contains(u'\\') &&
                           dir != u'.' && dir != QLatin1String("..");
    return FoundPlace{.path = inLibrary ? appsFolder(library) + QLatin1String("/common/") + dir
                                        : QString(),
                      .name = app.name,
                      .id = dir,
                      .where = library};
}

} // namespace

QStringList steamLibraries(const QStringList& roots)
{
    QStringList libraries;
    QSet<QString> seen;
    // Canonical paths make a library reached through a symbolic link, or named by several lists,
    // count once. A missing folder has an empty canonical path and is dropped; the limit is shared
    // by all the roots.
    auto addLibrary = [&](const QString& path) {
        const QString canonical = QFileInfo(path).canonicalFilePath();
        if (libraries.size() < maxLibraries && !canonical.isEmpty() &&
            !system::systemTree(canonical) && QFileInfo(canonical).isDir() &&
            !seen.contains(canonical)) {
            seen.insert(canonical);
            libraries << canonical;
        }
    };
    for (const QString& root : roots) {
        // The root goes in before the libraries it lists, and this order later decides which
        // manifest wins for a repeated id.
        addLibrary(root);
        for (const QString& list : {appsFolder(root), root + QLatin1String("/config")}) {
            if (const auto vdf =
                    system::readSmallFile(list + QLatin1String("/libraryfolders.vdf"))) {
                for (const QString& library : steamLibraryFolders(*vdf)) {
                    addLibrary(library);
                }
            }
        }
    }
    return libraries;
}

QList<FoundPlace> steamPlaces(const QStringList& roots, const QString& group, DriveC driveC)
{
    struct Prefix {
        FolderEntry id;
        QString library;
    };
    QHash<QString, FoundPlace> games; // by id; the first library's manifest counts
    QStringList gameOrder;
    QList<Prefix> prefixes;
    for (const QString& library : steamLibraries(roots)) {
        const QString apps = appsFolder(library);
        for (const QString& file : fileNames(apps, QStringLiteral("appmanifest_*.acf"))) {
            const auto acf = system::readSmallFile(apps + u'/' + file, maxManifestBytes);
            const std::optional<SteamApp> app = acf ? steamAppManifest(*acf) : std::nullopt;
            if (app && !games.contains(app->id)) {
                // Kept even when its path is empty, because the name can still label the game's
                // prefix.
                games.insert(app->id, gameFolder(*app, library));
                gameOrder << app->id;
            }
        }
        // Without prefixes the compatdata folder is not looked at, and the game order gathered
        // above gives the result.
        if (driveC != DriveC::None) {
            for (const FolderEntry& id :
                 subfolders(apps + QLatin1String("/compatdata"), driveCPath(driveC))) {
                prefixes << Prefix{id, library};
            }
        }
    }

    QList<FoundPlace> found;
    auto addGame = [&](const FoundPlace& game) {
        if (!game.path.isEmpty()) {
            found << game;
        }
    };
    // The hash has no order of its own, so the ids are taken from gameOrder.
    if (driveC == DriveC::None) {
        for (const QString& id : std::as_const(gameOrder)) {
            addGame(games.value(id));
        }
        return found;
    }
    for (const Prefix& prefix : std::as_const(prefixes)) {
        // The prefix folder's name is the game's id: compatdata/70 matches the manifest whose id
        // is "70".
        const auto game = games.constFind(prefix.id.name);
        if (game != games.cend()) {
            addGame(*game);
        }
    }
    // An id without a manifest yields a default FoundPlace, hence an empty name, which the sort
    // and the label both take as unnamed.
    auto nameOf = [&](const Prefix& prefix) { return games.value(prefix.id.name).name; };
    std::stable_sort(prefixes.begin(), prefixes.end(), [&](const Prefix& a, const Prefix& b) {
        const QString nameA = nameOf(a);
        const QString nameB = nameOf(b);
        // Named prefixes come before unnamed ones. Settling the mixed case first means the
        // comparisons below see two names or two bare ids, which keeps the ordering consistent as
        // std::stable_sort requires.
        if (nameA.isEmpty() != nameB.isEmpty()) {
            return !nameA.isEmpty();
        }
        if (!nameA.isEmpty()) {
            return nameA.compare(nameB, Qt::CaseInsensitive) < 0;
        }
        return nameOrder(a.id.name, b.id.name);
    });
    for (const Prefix& prefix : std::as_const(prefixes)) {
        // The path is put together from the library and the id; with DriveC::Proton, id 70 gives
        // <library>/steamapps/compatdata/70/pfx/drive_c.
        found << FoundPlace{.path = appsFolder(prefix.library) + QLatin1String("/compatdata/") +
                                    prefix.id.name + u'/' + driveCPath(driveC),
                            .group = group,
                            .name = nameOf(prefix),
                            .id = prefix.id.name,
                            .where = prefix.library,
                            .exactPath = prefix.id.exactName};
    }
    return found;
}

} // namespace kelmora::places
