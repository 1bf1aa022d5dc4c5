// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The search for game places: one walk over this system's table of places
// (placetable.h), group by group, on a thread of its own.
#include "places/gameplaces.h"

#include "places/folderlist.h"
#include "places/launcherfiles.h"
#include "places/placetable.h"
#include "places/registry.h"
#include "places/steamlayout.h"
#include "system/smallfile.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

namespace kelmora::places
{

namespace
{

bool usablePath(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}

// The places of one group of table rows after another, each folder once, by
// its canonical path. Labels are left to placelabels.h.
class Finder
{
public:
    using Publish = std::function<void(const QList<Place>&)>;

    Finder(const QString& home, const QProcessEnvironment& env, Publish publish = {})
        : home_(QDir::cleanPath(home)), env_(env), publish_(std::move(publish))
    {
        const QString dataHome = env.value(QStringLiteral("XDG_DATA_HOME"));
        dataHomes_ << (usablePath(dataHome) ? dataHome : homePath(".local/share"));
        if (dataHomes_.first() != homePath(".local/share")) {
            dataHomes_ << homePath(".local/share");
        }
        const QString configHome = env.value(QStringLiteral("XDG_CONFIG_HOME"));
        configHomes_ << (usablePath(configHome) ? configHome : homePath(".config"));
        if (configHomes_.first() != homePath(".config")) {
            configHomes_ << homePath(".config");
        }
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
            if (publish_) {
                publish_(labelledPlaces(found_));
            }
            group = end;
        }
        return labelledPlaces(found_);
    }

private:
    QString homePath(const char* relative) const { return home_ + u'/' + QLatin1String(relative); }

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
            if (usablePath(programData)) {
                bases << programData;
            }
            break;
        }
        case Base::Registry: {
            const QString named = registryString(QString::fromUtf8(row.registry.key),
                                                 QString::fromUtf8(row.registry.value));
            if (usablePath(named)) {
                bases << named;
            }
            break;
        }
        }
        if (row.flatpak.id) {
            bases << homePath(".var/app/") + QLatin1String(row.flatpak.id) + u'/' +
                         QLatin1String(row.flatpak.base);
        }
        QStringList folders;
        for (const QString& base : std::as_const(bases)) {
            folders << (path.isEmpty() ? base : base + u'/' + path);
        }
        return folders;
    }

    // A path from a launcher's file, with ~/ standing for the home.
    QString expandHome(const QString& path) const
    {
        return path.startsWith(QLatin1String("~/")) ? home_ + path.mid(1) : path;
    }

    // Hands each file of folder that matches the row's pattern to take, if it
    // is a small regular file; one at a time.
    template <typename Take>
    static void readMatchingFiles(const QString& folder, const PlaceRow& row, Take take)
    {
        for (const QString& file : fileNames(folder, QLatin1String(row.files))) {
            if (const std::optional<QByteArray> bytes =
                    system::readSmallFile(folder + u'/' + file)) {
                take(*bytes);
            }
        }
    }

    void walkGroup(std::span<const PlaceRow> rows)
    {
        const QString group = QString::fromUtf8(rows.front().group);
        QStringList steamRoots;
        bool named = false; // a row before named a folder
        for (const PlaceRow& row : rows) {
            if (row.orElse && named) {
                continue;
            }
            if (row.walk == Walk::RegistryGames) { // the sub-keys name the folders
                addRegistryGames(row.registry);
                continue;
            }
            const QStringList folders = rowFolders(row);
            named = named || !folders.isEmpty();
            for (const QString& folder : folders) {
                switch (row.walk) {
                case Walk::Prefix:
                    addPrefix(group, folder, row.driveC);
                    break;
                case Walk::PrefixesIn:
                    for (const FolderEntry& entry : subfolders(folder, driveCPath(row.driveC))) {
                        addPrefix(group, folder + u'/' + entry.name, row.driveC, entry.exactName);
                    }
                    break;
                case Walk::PrefixFiles:
                    readMatchingFiles(folder, row, [&](const QByteArray& file) {
                        for (const QString& prefix : row.prefixesIn(file)) {
                            addPrefix(group, expandHome(prefix), row.driveC);
                        }
                    });
                    break;
                case Walk::GameFiles:
                    readMatchingFiles(folder, row, [&](const QByteArray& file) {
                        if (const std::optional<InstalledGame> game = row.gameIn(file)) {
                            addGame(*game);
                        }
                    });
                    break;
                case Walk::SteamRoot:
                    steamRoots << folder;
                    break;
                case Walk::RegistryGames:
                    break;
                }
            }
        }
        if (!steamRoots.isEmpty()) {
            for (const FoundPlace& place : steamPlaces(steamRoots, group, rows.front().driveC)) {
                add(place);
            }
        }
    }

    // Takes the place unless its folder is missing or taken already. A path
    // whose folder name is not UTF-8 cannot be looked at through Qt; the
    // listing has found it, and it is taken as it is.
    void add(FoundPlace place)
    {
        if (place.exactPath) {
            const QFileInfo info(place.path);
            if (!info.isDir()) {
                return;
            }
            place.path = info.canonicalFilePath();
        }
        if (place.path.isEmpty() || system::systemTree(place.path) || seen_.contains(place.path)) {
            return;
        }
        seen_.insert(place.path);
        found_ << std::move(place);
    }

    // A prefix folder, by its drive C: and its own folder name.
    void addPrefix(const QString& group, const QString& prefix, DriveC driveC,
                   bool exactPath = true)
    {
        if (!usablePath(prefix) || driveC == DriveC::None) {
            return;
        }
        const QFileInfo clean(QDir::cleanPath(prefix));
        const QString path = clean.filePath();
        const QLatin1String drive =
            driveC == DriveC::ProtonOrWine && QFileInfo(path + u'/' + protonDriveC).isDir()
                ? protonDriveC
                : driveCPath(driveC);
        add({.path = path + u'/' + drive,
             .group = group,
             .id = clean.fileName(),
             .where = clean.path(),
             .exactPath = exactPath});
    }

    // A game's folder as its launcher records it.
    void addGame(const InstalledGame& game)
    {
        if (!usablePath(game.folder)) {
            return;
        }
        const QFileInfo folder(QDir::cleanPath(game.folder));
        add({.path = folder.filePath(),
             .name = game.name,
             .id = folder.fileName(),
             .where = folder.path()});
    }

    // The games under the sub-keys of a registry key, each naming a game and
    // its folder.
    void addRegistryGames(const RegistryPlace& registry)
    {
        const QString key = QString::fromUtf8(registry.key);
        for (const QString& id : registrySubkeys(key)) {
            const QString game = key + u'\\' + id;
            addGame({registryString(game, QString::fromUtf8(registry.gameName)),
                     registryString(game, QString::fromUtf8(registry.gameFolder))});
        }
    }

    QString home_;
    QProcessEnvironment env_;
    Publish publish_;
    QStringList dataHomes_;
    QStringList configHomes_;
    QList<FoundPlace> found_;
    QSet<QString> seen_;
};

} // namespace

QList<Place> findGamePlaces(const QString& home, const QProcessEnvironment& env)
{
    if (!usablePath(home)) {
        return {};
    }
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

} // namespace kelmora::places
