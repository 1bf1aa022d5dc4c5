// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The search for game places: one walk over this system's table of places
// (placetable.h), group by group, on a thread of its own.
#include "gameplaces.h"

#include "folderlist.h"
#include "placetable.h"
#include "registry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

namespace
{

constexpr qint64 maxManifestBytes = 64 * 1024; // real ones are a few KiB
constexpr qsizetype maxLibraries = 64;

bool usablePath(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}

QLatin1String driveIn(DriveC kind)
{
    return kind == DriveC::Proton ? protonDriveC : wineDriveC;
}

// The places of one group of table rows, kept apart by their canonical path.
class Finder
{
public:
    using Publish = std::function<void(const QList<Place>&)>;

    Finder(const QString& home, const QProcessEnvironment& env, Publish publish = {})
        : home_(QDir::cleanPath(home)), env_(env), publish_(std::move(publish))
    {
        const QString dataHome = env.value(QStringLiteral("XDG_DATA_HOME"));
        dataHomes_ << (usablePath(dataHome) ? dataHome : homePath(".local/share"));
        if (dataHomes_.first() != homePath(".local/share"))
            dataHomes_ << homePath(".local/share");
        const QString configHome = env.value(QStringLiteral("XDG_CONFIG_HOME"));
        configHomes_ << (usablePath(configHome) ? configHome : homePath(".config"));
        if (configHomes_.first() != homePath(".config"))
            configHomes_ << homePath(".config");
    }

    QList<Place> run()
    {
        seen_.insert(QFileInfo(home_).canonicalFilePath()); // the home has its own entry
        const std::span<const PlaceRow> table = placeTable();
        for (auto group = table.begin(); group != table.end();) {
            const auto end = std::find_if(group, table.end(), [&](const PlaceRow& row) {
                return qstrcmp(row.group, group->group) != 0;
            });
            walkGroup(std::span(group, end));
            if (publish_)
                publish_(places());
            group = end;
        }
        return places();
    }

private:
    QString homePath(const char* relative) const { return home_ + u'/' + QLatin1String(relative); }

    QList<Place> places() const { return labelledPlaces(gameFolders_, prefixes_); }

    // The folders a row names, in order: under each folder its base stands
    // for, then under its Flatpak's.
    QStringList rowFolders(const PlaceRow& row) const
    {
        const QLatin1String path(row.path);
        QStringList bases;
        switch (row.base) {
        case Base::Environment: {
            const QString value = env_.value(path);
            return usablePath(value) ? QStringList{value} : QStringList{};
        }
        case Base::Home:
            bases << home_;
            break;
        case Base::DataHome:
            bases << dataHomes_;
            break;
        case Base::ConfigHome:
            bases << configHomes_;
            break;
        case Base::ProgramData: {
            const QString programData = env_.value(QStringLiteral("ProgramData"));
            if (usablePath(programData))
                bases << programData;
            break;
        }
        case Base::Registry: {
            const QString named = registryString(QString::fromUtf8(row.registry.key),
                                                 QString::fromUtf8(row.registry.value));
            if (usablePath(named))
                bases << named;
            break;
        }
        }
        if (row.flatpak.id)
            bases << homePath(".var/app/") + QLatin1String(row.flatpak.id) + u'/' +
                         QLatin1String(row.flatpak.base);
        QStringList folders;
        for (const QString& base : bases)
            folders << (path.isEmpty() ? base : base + u'/' + path);
        return folders;
    }

    // A path from a launcher's file, with ~/ standing for the home.
    QString expandHome(const QString& path) const
    {
        return path.startsWith(QLatin1String("~/")) ? home_ + path.mid(1) : path;
    }

    void walkGroup(std::span<const PlaceRow> rows)
    {
        const QString label = QString::fromUtf8(rows.front().group);
        QStringList steamRoots;
        bool named = false; // a row before named a folder
        for (const PlaceRow& row : rows) {
            if (row.orElse && named)
                continue;
            const QStringList folders = rowFolders(row);
            named = named || !folders.isEmpty();
            switch (row.walk) {
            case Walk::Prefix:
                for (const QString& folder : folders)
                    addPrefix(label, folder, row.driveC);
                break;
            case Walk::PrefixesIn:
                for (const QString& folder : folders)
                    for (const FolderEntry& entry : subfolders(folder, driveIn(row.driveC)))
                        addPrefix(label, folder + u'/' + entry.name, row.driveC, entry.exactName);
                break;
            case Walk::PrefixFiles:
                for (const QString& folder : folders)
                    for (const QString& file : fileNames(folder, QLatin1String(row.files)))
                        if (const auto bytes = readSmallFile(folder + u'/' + file))
                            for (const QString& prefix : row.prefixesIn(*bytes))
                                addPrefix(label, expandHome(prefix), row.driveC);
                break;
            case Walk::SteamRoot:
                steamRoots << folders;
                break;
            case Walk::GameFiles:
                for (const QString& folder : folders)
                    for (const QString& file : fileNames(folder, QLatin1String(row.files)))
                        if (const auto bytes = readSmallFile(folder + u'/' + file))
                            if (const std::optional<InstalledGame> game = row.gameIn(*bytes))
                                addGame(*game);
                break;
            case Walk::RegistryGames: {
                const QString key = QString::fromUtf8(row.registry.key);
                for (const QString& id : registrySubkeys(key)) {
                    const QString game = key + u'\\' + id;
                    addGame({registryString(game, QString::fromUtf8(row.registry.gameName)),
                             registryString(game, QString::fromUtf8(row.registry.gameFolder))});
                }
                break;
            }
            }
        }
        if (!steamRoots.isEmpty())
            addSteam(label, steamRoots, rows.front().driveC);
    }

    // Takes path unless it is missing or a folder already taken. A path whose
    // folder name is not UTF-8 cannot be looked at through Qt; the listing
    // has found it, and it is taken as it is.
    bool add(QList<FoundPlace>& into, const QString& label, const QString& path,
             const QString& context, bool exactName = true)
    {
        QString key = path;
        if (exactName) {
            const QFileInfo info(path);
            if (!info.isDir())
                return false;
            key = info.canonicalFilePath();
        }
        if (key.isEmpty() || systemTree(key) || seen_.contains(key))
            return false;
        seen_.insert(key);
        into << FoundPlace{label, key, context};
        return true;
    }

    static QString folderName(const QString& path)
    {
        return visibleName(QFileInfo(QDir::cleanPath(path)).fileName());
    }

    // A prefix folder, listed by its drive C: and its own folder name.
    void addPrefix(const QString& kind, const QString& prefix, DriveC driveC, bool exactName = true)
    {
        if (!usablePath(prefix) || driveC == DriveC::None)
            return;
        const QString clean = QDir::cleanPath(prefix);
        const QLatin1String drive =
            driveC == DriveC::ProtonOrWine && QFileInfo(clean + u'/' + protonDriveC).isDir()
                ? protonDriveC
                : driveIn(driveC);
        add(prefixes_, kind + u' ' + folderName(clean), clean + u'/' + drive,
            folderName(QFileInfo(clean).path()), exactName);
    }

    // A game's folder as its launcher records it, named by the game, or by
    // the folder where the record gives no name.
    void addGame(const InstalledGame& game)
    {
        if (!usablePath(game.folder))
            return;
        const QString folder = QDir::cleanPath(game.folder);
        add(gameFolders_, game.name.isEmpty() ? folderName(folder) : visibleName(game.name), folder,
            folderName(QFileInfo(folder).path()));
    }

    // The Steam libraries: each root, and the libraries its lists name.
    static QStringList steamLibraries(const QStringList& roots)
    {
        QStringList libraries;
        QSet<QString> seenLibraries;
        auto addLibrary = [&](const QString& path) {
            const QString canonical = QFileInfo(path).canonicalFilePath();
            if (libraries.size() < maxLibraries && !canonical.isEmpty() && !systemTree(canonical) &&
                QFileInfo(canonical).isDir() && !seenLibraries.contains(canonical)) {
                seenLibraries.insert(canonical);
                libraries << canonical;
            }
        };
        for (const QString& root : roots) {
            addLibrary(root);
            for (const char* list : {"/steamapps/libraryfolders.vdf", "/config/libraryfolders.vdf"})
                if (const auto vdf = readSmallFile(root + QLatin1String(list)))
                    for (const QString& library : steamLibraryFolders(*vdf))
                        addLibrary(library);
        }
        return libraries;
    }

    struct SteamGame {
        SteamApp app;
        QString library;
    };

    // A game's folder, named by the game, unless its manifest points out of
    // the library.
    void addSteamGame(const SteamGame& game)
    {
        const QString& dir = game.app.installDir;
        if (dir.isEmpty() || dir.contains(u'/') || dir.contains(u'\\') || dir == u'.' ||
            dir == QLatin1String(".."))
            return;
        const QString name = visibleName(game.app.name.isEmpty() ? dir : game.app.name);
        add(gameFolders_, name, game.library + QLatin1String("/steamapps/common/") + dir,
            folderName(game.library));
    }

    // The games of every library, and where they run in a prefix, the
    // prefixes: "<group>: <game name>", or "<group> <app id>" for a prefix no
    // manifest names. With prefixes, only the games that have one are listed.
    void addSteam(const QString& label, const QStringList& roots, DriveC driveC)
    {
        struct Prefix {
            FolderEntry id;
            QString library;
        };
        QHash<QString, SteamGame> games; // by app id; the first library's manifest counts
        QStringList gameOrder;
        QList<Prefix> prefixes;
        for (const QString& library : steamLibraries(roots)) {
            const QString apps = library + QLatin1String("/steamapps");
            for (const QString& file : fileNames(apps, QStringLiteral("appmanifest_*.acf")))
                if (const auto acf = readSmallFile(apps + u'/' + file, maxManifestBytes))
                    if (const std::optional<SteamApp> app = steamAppManifest(*acf))
                        if (!games.contains(app->id)) {
                            games.insert(app->id, SteamGame{*app, library});
                            gameOrder << app->id;
                        }
            if (driveC == DriveC::None)
                continue;
            const QString compat = apps + QLatin1String("/compatdata");
            for (const FolderEntry& id : subfolders(compat, driveIn(driveC)))
                prefixes << Prefix{id, library};
        }

        if (driveC == DriveC::None) {
            for (const QString& id : gameOrder)
                addSteamGame(games.value(id));
            return;
        }
        for (const Prefix& prefix : prefixes) {
            const auto game = games.constFind(prefix.id.name);
            if (game != games.cend())
                addSteamGame(*game);
        }

        // The prefixes of named games by name, then the others by id.
        std::stable_sort(prefixes.begin(), prefixes.end(), [&](const Prefix& a, const Prefix& b) {
            const QString nameA = games.value(a.id.name).app.name;
            const QString nameB = games.value(b.id.name).app.name;
            if (nameA.isEmpty() != nameB.isEmpty())
                return !nameA.isEmpty();
            if (!nameA.isEmpty())
                return nameA.compare(nameB, Qt::CaseInsensitive) < 0;
            return nameOrder(a.id.name, b.id.name);
        });
        for (const Prefix& prefix : prefixes) {
            const QString name = games.value(prefix.id.name).app.name;
            const QString shown = name.isEmpty() ? label + u' ' + visibleName(prefix.id.name)
                                                 : label + QLatin1String(": ") + visibleName(name);
            add(prefixes_, shown,
                prefix.library + QLatin1String("/steamapps/compatdata/") + prefix.id.name + u'/' +
                    driveIn(driveC),
                folderName(prefix.library), prefix.id.exactName);
        }
    }

    QString home_;
    QProcessEnvironment env_;
    Publish publish_;
    QStringList dataHomes_;
    QStringList configHomes_;
    QList<FoundPlace> gameFolders_;
    QList<FoundPlace> prefixes_;
    QSet<QString> seen_;
};

} // namespace

QList<Place> findGamePlaces(const QString& home, const QProcessEnvironment& env)
{
    if (!usablePath(home))
        return {};
    return Finder(home, env).run();
}

struct GamePlaceSearch::Shared {
    std::mutex mutex;
    std::condition_variable done;
    QList<Place> found;
    bool finished = false;
};

GamePlaceSearch::GamePlaceSearch(const QString& home, const QProcessEnvironment& env,
                                 std::chrono::milliseconds timeLimit)
    : shared_(std::make_shared<Shared>()), deadline_(std::chrono::steady_clock::now() + timeLimit)
{
    auto finish = [](Shared& shared, QList<Place> found) {
        const std::lock_guard lock(shared.mutex);
        shared.found = std::move(found);
        shared.finished = true;
        shared.done.notify_all();
    };
    if (!usablePath(home)) {
        finish(*shared_, {});
        return;
    }
    try {
        // The thread owns its own share of the results, so it may outlive
        // this object and everything else.
        std::thread([shared = shared_, home, env, finish] {
            Finder finder(home, env, [&shared](const QList<Place>& found) {
                const std::lock_guard lock(shared->mutex);
                shared->found = found;
            });
            finish(*shared, finder.run());
        }).detach();
    } catch (const std::system_error&) {
        finish(*shared_, {}); // no thread to be had: no places rather than a wait
    }
}

QList<Place> GamePlaceSearch::places() const
{
    std::unique_lock lock(shared_->mutex);
    shared_->done.wait_until(lock, deadline_, [this] { return shared_->finished; });
    return shared_->found;
}

bool GamePlaceSearch::finished() const
{
    const std::lock_guard lock(shared_->mutex);
    return shared_->finished;
}
