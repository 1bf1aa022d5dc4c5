// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Where players' games and prefixes live, and how each is labelled:
//   <game name>            <library>/steamapps/common/<installdir> of a Steam
//                          game that has a Proton prefix, named by its
//                          steamapps/appmanifest_<id>.acf
//   Wine <folder>          $WINEPREFIX, ~/.wine
//   Proton: <game name>    <library>/steamapps/compatdata/<app id>/pfx/drive_c
//   Proton <app id>        the same, where no manifest names the game
//   Heroic <folder>        the winePrefix of each heroic/GamesConfig/*.json
//                          in the config home, natively and as a Flatpak
//   Lutris <folder>        ~/Games/<slug>/drive_c, and the prefix: lines of
//                          lutris/games/*.yml in the config home
//   Bottles <bottle>       bottles/bottles/<bottle>/drive_c in the data home,
//                          natively and as a Flatpak
// Every listing and every file read is capped, so a huge folder or a huge or
// odd file costs a bounded amount of time and memory. Only regular files are
// read, never one under /proc, /sys or /dev (whose "regular" files can wait
// for ever), and never through a blocking open.
#include "gameplaces.h"

#include "folderlist_p.h"
#include "nativefile_p.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <thread>

namespace
{

constexpr qint64 maxFileBytes = 1024 * 1024;
constexpr qint64 maxManifestBytes = 64 * 1024; // real ones are a few KiB
constexpr std::size_t maxScanned = 65536;      // entries looked at in one folder
constexpr qsizetype maxEntries = 1024;         // of which the first in name order are kept
constexpr qsizetype maxLibraries = 64;

bool usablePath(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}

// The kernel's own trees, whose files are no settings of anybody's and may
// block a reader (/proc/kmsg) or have effects when read.
bool systemTree(const QString& canonical)
{
    for (const QLatin1String tree :
         {QLatin1String("/proc"), QLatin1String("/sys"), QLatin1String("/dev")}) {
        if (canonical == tree || canonical.startsWith(tree + u'/')) {
            return true;
        }
    }
    return false;
}

// The whole content of a regular file of at most maxBytes; nothing for any
// other file. Devices, pipes and sockets are never opened for good, so reading
// cannot block or run for ever.
std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxBytes = maxFileBytes)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty() || systemTree(canonical)) {
        return std::nullopt;
    }
    NativeFile file = NativeFile::openForReading(canonical);
    const std::optional<std::uint64_t> length = file.regularFileLength();
    if (!length || *length > static_cast<std::uint64_t>(maxBytes)) {
        return std::nullopt;
    }
    QByteArray data(static_cast<qsizetype>(*length), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < data.size()) {
        const std::int64_t got =
            file.read(data.data() + done, static_cast<std::size_t>(data.size() - done));
        if (got <= 0) {
            break; // shrank while being read: what was there
        }
        done += static_cast<qsizetype>(got);
    }
    data.truncate(done);
    return data;
}

// Numbered folders in numeric order, then names alphabetically.
bool nameOrder(const QString& a, const QString& b)
{
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// The first maxEntries names in name order of the files of dir matching the
// pattern, out of at most maxScanned.
QStringList fileNames(const QString& dir, const QString& pattern)
{
    QStringList names;
    QDirIterator it(dir, {pattern}, QDir::Files);
    while (static_cast<std::size_t>(names.size()) < maxScanned && it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    std::sort(names.begin(), names.end(), nameOrder);
    if (names.size() > maxEntries) {
        names.resize(maxEntries);
    }
    return names;
}

// The sub-folders of dir holding inside, the first maxEntries in name order.
std::vector<FolderEntry> subfolders(const QString& dir, const QString& inside)
{
    std::vector<FolderEntry> found = subfoldersHolding(dir, inside, maxScanned);
    std::sort(found.begin(), found.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return nameOrder(a.name, b.name); });
    if (found.size() > static_cast<std::size_t>(maxEntries)) {
        found.resize(static_cast<std::size_t>(maxEntries));
    }
    return found;
}

// Reads KeyValues text: quoted or bare strings, { } blocks, // comments. Each
// key with a string value is handed to the visitor with the keys of the
// blocks around it, outermost first; reading stops where the text stops
// making sense.
class VdfReader
{
public:
    using Visitor = std::function<void(const QList<QByteArray>& blocks, const QByteArray& key,
                                       const QByteArray& value)>;

    explicit VdfReader(const QByteArray& text) : text_(text) {}

    void read(const Visitor& visit)
    {
        QList<QByteArray> blocks; // keys of the open blocks, outermost first
        std::optional<QByteArray> key;
        for (;;) {
            skipBlanksAndComments();
            if (pos_ >= text_.size())
                break;
            const char c = text_[pos_];
            if (c == '{') {
                ++pos_;
                if (!key)
                    break;
                blocks << *key;
                key.reset();
            } else if (c == '}') {
                ++pos_;
                if (key || blocks.isEmpty())
                    break;
                blocks.removeLast();
            } else {
                const std::optional<QByteArray> token = readString();
                if (!token)
                    break;
                if (token->startsWith('[') && token->endsWith(']'))
                    continue; // a platform condition after a value
                if (!key) {
                    key = token;
                    continue;
                }
                visit(blocks, *key, *token);
                key.reset();
            }
        }
    }

private:
    void skipBlanksAndComments()
    {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                ++pos_;
            } else if (c == '/' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '/') {
                const qsizetype end = text_.indexOf('\n', pos_);
                pos_ = end < 0 ? text_.size() : end + 1;
            } else {
                return;
            }
        }
    }

    // A quoted string with \\ \" \n \t escapes, or a bare word; nothing for a
    // string that the text ends inside.
    std::optional<QByteArray> readString()
    {
        QByteArray out;
        if (text_[pos_] != '"') {
            while (pos_ < text_.size()) {
                const char c = text_[pos_];
                if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '{' || c == '}' ||
                    c == '"')
                    break;
                out += c;
                ++pos_;
            }
            return out;
        }
        ++pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_++];
            if (c == '"')
                return out;
            if (c != '\\' || pos_ >= text_.size()) {
                out += c;
                continue;
            }
            const char escaped = text_[pos_++];
            out += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        }
        return std::nullopt;
    }

    const QByteArray& text_;
    qsizetype pos_ = 0;
};

bool allDigits(const QByteArray& text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](char d) { return d >= '0' && d <= '9'; });
}

// The Lutris game file's prefix: line, unquoted and with ~ expanded.
QString lutrisPrefix(const QByteArray& yml, const QString& home)
{
    for (const QByteArray& rawLine : yml.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (!line.startsWith("prefix:"))
            continue;
        QString value = QString::fromUtf8(line.mid(7)).trimmed();
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
            value.back() == value.front())
            value = value.mid(1, value.size() - 2);
        if (value.startsWith(QLatin1String("~/")))
            value = home + value.mid(1);
        return value;
    }
    return {};
}

// The winePrefix values of a Heroic game file: at its top, or in the block of
// each game it configures.
QStringList heroicPrefixes(const QByteArray& json, const QString& home)
{
    QStringList found;
    const QJsonDocument doc = QJsonDocument::fromJson(json);
    auto take = [&](const QJsonObject& object) {
        QString value = object.value(QLatin1String("winePrefix")).toString();
        if (value.startsWith(QLatin1String("~/")))
            value = home + value.mid(1);
        if (!value.isEmpty())
            found << value;
    };
    const QJsonObject top = doc.object();
    take(top);
    for (auto it = top.begin(); it != top.end(); ++it)
        if (it->isObject())
            take(it->toObject());
    return found;
}

// A path as a label shows it, each character that would not show as its
// code point ("[U+200B]").
QString markedPath(const QString& path)
{
    QString out;
    for (const char32_t c : QDir::toNativeSeparators(path).toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Format || category == QChar::Other_Control)
            out += QStringLiteral("[U+%1]").arg(static_cast<uint>(c), 4, 16, QChar(u'0')).toUpper();
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

// A place before the labels are told apart.
struct Entry {
    QString label;
    QString path;
    QString context; // the folder the entry lies in, to tell alike labels apart
};

class Finder
{
public:
    using Publish = std::function<void(const QList<Place>&)>;

    Finder(const QString& home, const QProcessEnvironment& env, Publish publish = {})
        : home_(QDir::cleanPath(home)), publish_(std::move(publish))
    {
        const QString dataHome = env.value(QStringLiteral("XDG_DATA_HOME"));
        dataHomes_ << (usablePath(dataHome) ? dataHome : homePath(".local/share"));
        if (dataHomes_.first() != homePath(".local/share"))
            dataHomes_ << homePath(".local/share");
        const QString configHome = env.value(QStringLiteral("XDG_CONFIG_HOME"));
        configHomes_ << (usablePath(configHome) ? configHome : homePath(".config"));
        if (configHomes_.first() != homePath(".config"))
            configHomes_ << homePath(".config");
        winePrefix_ = env.value(QStringLiteral("WINEPREFIX"));
    }

    QList<Place> run()
    {
        seen_.insert(QFileInfo(home_).canonicalFilePath()); // the home has its own entry
        for (void (Finder::*group)() : {&Finder::addWine, &Finder::addProton, &Finder::addHeroic,
                                        &Finder::addLutris, &Finder::addBottles}) {
            (this->*group)();
            if (publish_)
                publish_(places());
        }
        return places();
    }

private:
    QString homePath(const char* relative) const { return home_ + u'/' + QLatin1String(relative); }

    // The game folders by name, then the prefixes in the order found; labels
    // that read alike get their context, and where that is alike too, their path.
    QList<Place> places() const
    {
        QList<Entry> all = gameFolders_;
        std::stable_sort(all.begin(), all.end(), [](const Entry& a, const Entry& b) {
            return a.label.compare(b.label, Qt::CaseInsensitive) < 0;
        });
        all << prefixes_;
        const auto alike = [&all] {
            QHash<QString, int> count;
            for (const Entry& e : all)
                ++count[e.label.toCaseFolded()];
            return count;
        };
        const QHash<QString, int> first = alike();
        QList<QString> labels;
        for (const Entry& e : all)
            labels << (first.value(e.label.toCaseFolded()) > 1 && !e.context.isEmpty()
                           ? e.label + QLatin1String(" (") + e.context + u')'
                           : e.label);
        QHash<QString, int> second;
        for (const QString& label : labels)
            ++second[label.toCaseFolded()];
        QList<Place> out;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const QString& label = labels[i];
            out << Place{second.value(label.toCaseFolded()) > 1
                             ? all[i].label + QLatin1String(" (") + markedPath(all[i].path) + u')'
                             : label,
                         all[i].path};
        }
        return out;
    }

    // Takes path unless it is missing or a folder already taken. A path whose
    // folder name is not UTF-8 cannot be looked at through Qt; the listing
    // has found it, and it is taken as it is.
    bool add(QList<Entry>& into, const QString& label, const QString& path, const QString& context,
             bool exactName = true)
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
        into << Entry{label, key, context};
        return true;
    }

    static QString folderName(const QString& path)
    {
        return visibleName(QFileInfo(QDir::cleanPath(path)).fileName());
    }

    // A prefix folder, listed by its drive_c and its own folder name.
    void addPrefix(const QString& kind, const QString& prefix, bool exactName = true)
    {
        if (!usablePath(prefix))
            return;
        const QString clean = QDir::cleanPath(prefix);
        add(prefixes_, kind + u' ' + folderName(clean), clean + QLatin1String("/drive_c"),
            folderName(QFileInfo(clean).path()), exactName);
    }

    // Each sub-folder of dir that holds a drive_c.
    void addPrefixesIn(const QString& kind, const QString& dir)
    {
        for (const FolderEntry& entry : subfolders(dir, QStringLiteral("drive_c")))
            addPrefix(kind, dir + u'/' + entry.name, entry.exactName);
    }

    void addWine()
    {
        addPrefix(QStringLiteral("Wine"), winePrefix_);
        addPrefix(QStringLiteral("Wine"), homePath(".wine"));
    }

    QStringList steamLibraries() const
    {
        QStringList roots{homePath(".steam/steam")};
        for (const QString& dataHome : dataHomes_)
            roots << dataHome + QLatin1String("/Steam");
        roots << homePath(".var/app/com.valvesoftware.Steam/.local/share/Steam");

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

    void addProton()
    {
        struct Game {
            SteamApp app;
            QString library;
        };
        struct Prefix {
            FolderEntry id;
            QString library;
        };
        const QStringList libraries = steamLibraries();
        QHash<QString, Game> games; // by app id; the first library's manifest counts
        QList<Prefix> prefixes;
        for (const QString& library : libraries) {
            const QString apps = library + QLatin1String("/steamapps");
            for (const QString& file : fileNames(apps, QStringLiteral("appmanifest_*.acf")))
                if (const auto acf = readSmallFile(apps + u'/' + file, maxManifestBytes))
                    if (const std::optional<SteamApp> app = steamAppManifest(*acf))
                        if (!games.contains(app->id))
                            games.insert(app->id, Game{*app, library});
            const QString compat = apps + QLatin1String("/compatdata");
            for (const FolderEntry& id : subfolders(compat, QStringLiteral("pfx/drive_c")))
                prefixes << Prefix{id, library};
        }

        // The game folder of each game with a prefix.
        for (const Prefix& prefix : prefixes) {
            const auto game = games.constFind(prefix.id.name);
            if (game == games.cend())
                continue;
            const QString& dir = game->app.installDir;
            if (dir.isEmpty() || dir.contains(u'/') || dir.contains(u'\\') || dir == u'.' ||
                dir == QLatin1String(".."))
                continue;
            const QString name = visibleName(game->app.name.isEmpty() ? dir : game->app.name);
            add(gameFolders_, name, game->library + QLatin1String("/steamapps/common/") + dir,
                folderName(game->library));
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
            const QString label = name.isEmpty()
                                      ? QStringLiteral("Proton ") + visibleName(prefix.id.name)
                                      : QStringLiteral("Proton: ") + visibleName(name);
            add(prefixes_, label,
                prefix.library + QLatin1String("/steamapps/compatdata/") + prefix.id.name +
                    QLatin1String("/pfx/drive_c"),
                folderName(prefix.library), prefix.id.exactName);
        }
    }

    // relative in each config home, then in the config folder of the
    // launcher's Flatpak build.
    QStringList configDirs(const char* relative, const char* flatpakConfig) const
    {
        QStringList dirs;
        for (const QString& configHome : configHomes_)
            dirs << configHome + u'/' + QLatin1String(relative);
        dirs << homePath(flatpakConfig) + u'/' + QLatin1String(relative);
        return dirs;
    }

    void addHeroic()
    {
        for (const QString& dir :
             configDirs("heroic/GamesConfig", ".var/app/com.heroicgameslauncher.hgl/config"))
            for (const QString& file : fileNames(dir, QStringLiteral("*.json")))
                if (const auto json = readSmallFile(dir + u'/' + file))
                    for (const QString& prefix : heroicPrefixes(*json, home_)) {
                        // A Wine prefix holds drive_c, a Proton one pfx/drive_c.
                        if (!usablePath(prefix))
                            continue;
                        const QString clean = QDir::cleanPath(prefix);
                        if (QFileInfo(clean + QLatin1String("/pfx/drive_c")).isDir())
                            add(prefixes_, QStringLiteral("Heroic ") + folderName(clean),
                                clean + QLatin1String("/pfx/drive_c"),
                                folderName(QFileInfo(clean).path()));
                        else
                            addPrefix(QStringLiteral("Heroic"), clean);
                    }
    }

    void addLutris()
    {
        addPrefixesIn(QStringLiteral("Lutris"), homePath("Games"));
        for (const QString& dir : configDirs("lutris/games", ".var/app/net.lutris.Lutris/config"))
            for (const QString& file : fileNames(dir, QStringLiteral("*.yml")))
                if (const auto yml = readSmallFile(dir + u'/' + file))
                    addPrefix(QStringLiteral("Lutris"), lutrisPrefix(*yml, home_));
    }

    void addBottles()
    {
        QStringList homes;
        for (const QString& dataHome : dataHomes_)
            homes << dataHome + QLatin1String("/bottles/bottles");
        homes << homePath(".var/app/com.usebottles.bottles/data/bottles/bottles");
        for (const QString& bottles : homes)
            addPrefixesIn(QStringLiteral("Bottles"), bottles);
    }

    QString home_;
    Publish publish_;
    QStringList dataHomes_;
    QStringList configHomes_;
    QString winePrefix_;
    QList<Entry> gameFolders_;
    QList<Entry> prefixes_;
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

QStringList steamLibraryFolders(const QByteArray& vdf)
{
    if (vdf.contains('\0'))
        return {};
    QStringList found;
    // "libraryfolders" { "0" { "path" "/dir" ... } } in the current layout,
    // "LibraryFolders" { "1" "/dir" } in the old one.
    VdfReader(vdf).read(
        [&](const QList<QByteArray>& blocks, const QByteArray& key, const QByteArray& value) {
            const bool library =
                blocks.size() >= 2
                    ? key.compare("path", Qt::CaseInsensitive) == 0
                    : blocks.size() == 1 &&
                          blocks.first().compare("libraryfolders", Qt::CaseInsensitive) == 0 &&
                          allDigits(key);
            const QString path = QString::fromUtf8(value);
            if (library && usablePath(path))
                found << path;
        });
    return found;
}

std::optional<SteamApp> steamAppManifest(const QByteArray& acf)
{
    if (acf.contains('\0'))
        return std::nullopt;
    SteamApp app;
    // "AppState" { "appid" "1234560" "name" "..." "installdir" "..." ... }
    VdfReader(acf).read(
        [&](const QList<QByteArray>& blocks, const QByteArray& key, const QByteArray& value) {
            if (blocks.size() != 1 || blocks.first().compare("AppState", Qt::CaseInsensitive) != 0)
                return;
            if (key.compare("appid", Qt::CaseInsensitive) == 0 && allDigits(value))
                app.id = QString::fromLatin1(value);
            else if (key.compare("name", Qt::CaseInsensitive) == 0)
                app.name = QString::fromUtf8(value).trimmed();
            else if (key.compare("installdir", Qt::CaseInsensitive) == 0)
                app.installDir = QString::fromUtf8(value);
        });
    if (app.id.isEmpty())
        return std::nullopt;
    return app;
}

QString visibleName(const QString& name)
{
    QString out;
    bool blank = false;
    for (const char32_t c : name.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Format: // direction marks and overrides, zero-width characters
            continue;
        case QChar::Other_Control:
            out += QChar(QChar::ReplacementCharacter);
            break;
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            blank = true;
            continue;
        default:
            // Hangul fillers draw nothing.
            if (c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0)
                continue;
            if (blank && !out.isEmpty())
                out += u' ';
            out += QString::fromUcs4(&c, 1);
            break;
        }
        blank = false;
    }
    if (!out.isEmpty())
        return out;
    QStringList points;
    for (const char32_t c : name.toUcs4())
        points << QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QChar(u'0')).toUpper();
    return u'[' + points.join(u' ') + u']';
}
