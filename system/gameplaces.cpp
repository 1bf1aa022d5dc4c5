// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Where players' prefixes live, and how each is labelled:
//   Wine <folder>          $WINEPREFIX, ~/.wine
//   Proton <app id>        <library>/steamapps/compatdata/<app id>/pfx/drive_c
//   Lutris <folder>        ~/Games/<slug>/drive_c, and the prefix: lines of
//                          lutris/games/*.yml in the config home
//   Bottles <bottle>       bottles/bottles/<bottle>/drive_c in the data home,
//                          natively and as a Flatpak
// Every listing and every file read is capped, so a huge folder or a huge or
// odd file costs a bounded amount of time and memory.
#include "gameplaces.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>

namespace
{

constexpr qint64 maxFileBytes = 1024 * 1024;
constexpr qsizetype maxEntries = 4096; // sub-folders looked at in one folder
constexpr qsizetype maxLibraries = 64;
constexpr qsizetype maxGameFiles = 1024;

bool usablePath(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path);
}

// The whole content of a regular file of at most maxFileBytes; nothing for any
// other file. Devices, pipes and sockets are never opened, so reading cannot
// block or run forever.
std::optional<QByteArray> readSmallFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > maxFileBytes)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray data = file.read(maxFileBytes + 1);
    if (data.size() > maxFileBytes) // grew after the size was taken
        return std::nullopt;
    return data;
}

// Names of at most maxEntries entries of dir matching filters, shortest first
// and then alphabetically, so that numbered folders come in numeric order.
QStringList entryNames(const QString& dir, QDir::Filters filters,
                       const QStringList& nameFilters = {})
{
    QStringList names;
    QDirIterator it(dir, nameFilters, filters);
    while (names.size() < maxEntries && it.hasNext()) {
        it.next();
        names << it.fileName();
    }
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

QStringList subfolders(const QString& dir)
{
    return entryNames(dir, QDir::Dirs | QDir::NoDotAndDotDot);
}

// Reads KeyValues text: quoted or bare strings, { } blocks, // comments.
class VdfReader
{
public:
    explicit VdfReader(const QByteArray& text) : text_(text) {}

    QStringList libraries()
    {
        QStringList found;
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
                if (namesLibrary(blocks, *key)) {
                    const QString path = QString::fromUtf8(*token);
                    if (usablePath(path))
                        found << path;
                }
                key.reset();
            }
        }
        return found;
    }

private:
    // "libraryfolders" { "0" { "path" "/dir" ... } } in the current layout,
    // "LibraryFolders" { "1" "/dir" } in the old one.
    static bool namesLibrary(const QList<QByteArray>& blocks, const QByteArray& key)
    {
        if (blocks.size() >= 2)
            return key.compare("path", Qt::CaseInsensitive) == 0;
        return blocks.size() == 1 &&
               blocks.first().compare("libraryfolders", Qt::CaseInsensitive) == 0 &&
               std::all_of(key.begin(), key.end(), [](char d) { return d >= '0' && d <= '9'; });
    }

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

class Finder
{
public:
    Finder(const QString& home, const QProcessEnvironment& env) : home_(QDir::cleanPath(home))
    {
        const QString dataHome = env.value(QStringLiteral("XDG_DATA_HOME"));
        dataHomes_ << (usablePath(dataHome) ? dataHome : homePath(".local/share"));
        if (dataHomes_.first() != homePath(".local/share"))
            dataHomes_ << homePath(".local/share");
        const QString configHome = env.value(QStringLiteral("XDG_CONFIG_HOME"));
        configHome_ = usablePath(configHome) ? configHome : homePath(".config");
        winePrefix_ = env.value(QStringLiteral("WINEPREFIX"));
    }

    QList<Place> run()
    {
        seen_.insert(QFileInfo(home_).canonicalFilePath()); // the home has its own entry
        addWine();
        addProton();
        addLutris();
        addBottles();
        return places_;
    }

private:
    QString homePath(const char* relative) const { return home_ + u'/' + QLatin1String(relative); }

    // Lists path unless it is missing or a folder already listed.
    void add(const QString& label, const QString& path)
    {
        const QFileInfo info(path);
        if (!info.isDir())
            return;
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty() || seen_.contains(canonical))
            return;
        seen_.insert(canonical);
        places_ << Place{label, canonical};
    }

    // A prefix folder, listed by its drive_c and its own folder name.
    void addPrefix(const QString& kind, const QString& prefix)
    {
        if (!usablePath(prefix))
            return;
        const QString clean = QDir::cleanPath(prefix);
        add(kind + u' ' + QFileInfo(clean).fileName(), clean + QLatin1String("/drive_c"));
    }

    void addWine()
    {
        addPrefix(QStringLiteral("Wine"), winePrefix_);
        addPrefix(QStringLiteral("Wine"), homePath(".wine"));
    }

    void addProton()
    {
        QStringList roots{homePath(".steam/steam")};
        for (const QString& dataHome : dataHomes_)
            roots << dataHome + QLatin1String("/Steam");
        roots << homePath(".var/app/com.valvesoftware.Steam/.local/share/Steam");

        QStringList libraries;
        QSet<QString> seenLibraries;
        auto addLibrary = [&](const QString& path) {
            const QString canonical = QFileInfo(path).canonicalFilePath();
            if (libraries.size() < maxLibraries && !canonical.isEmpty() &&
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

        for (const QString& library : libraries) {
            const QString compat = library + QLatin1String("/steamapps/compatdata");
            for (const QString& app : subfolders(compat))
                add(QStringLiteral("Proton ") + app,
                    compat + u'/' + app + QLatin1String("/pfx/drive_c"));
        }
    }

    void addLutris()
    {
        const QString games = homePath("Games");
        for (const QString& game : subfolders(games))
            addPrefix(QStringLiteral("Lutris"), games + u'/' + game);

        for (const QString& config :
             {configHome_ + QLatin1String("/lutris/games"), homePath(".config/lutris/games"),
              homePath(".var/app/net.lutris.Lutris/config/lutris/games")}) {
            const QStringList files = entryNames(config, QDir::Files, {QStringLiteral("*.yml")});
            for (qsizetype i = 0; i < files.size() && i < maxGameFiles; ++i)
                if (const auto yml = readSmallFile(config + u'/' + files[i]))
                    addPrefix(QStringLiteral("Lutris"), lutrisPrefix(*yml, home_));
        }
    }

    void addBottles()
    {
        QStringList homes;
        for (const QString& dataHome : dataHomes_)
            homes << dataHome + QLatin1String("/bottles/bottles");
        homes << homePath(".var/app/com.usebottles.bottles/data/bottles/bottles");
        for (const QString& bottles : homes)
            for (const QString& bottle : subfolders(bottles))
                addPrefix(QStringLiteral("Bottles"), bottles + u'/' + bottle);
    }

    QString home_;
    QStringList dataHomes_;
    QString configHome_;
    QString winePrefix_;
    QList<Place> places_;
    QSet<QString> seen_;
};

} // namespace

QList<Place> findGamePlaces(const QString& home, const QProcessEnvironment& env)
{
    if (!usablePath(home))
        return {};
    return Finder(home, env).run();
}

QStringList steamLibraryFolders(const QByteArray& vdf)
{
    if (vdf.contains('\0'))
        return {};
    return VdfReader(vdf).libraries();
}
