// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "places/launcherfiles.h"

#include "places/keyvalues.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace kelmora::places
{

namespace
{

// Empty text is refused explicitly, since all_of is true for an empty range.
bool allDigits(const QByteArray& text)
{
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](char d) { return d >= '0' && d <= '9'; });
}

} // namespace

QStringList steamLibraryFolders(const QByteArray& vdf)
{
    if (vdf.contains('\0')) {
        return {};
    }
    QStringList found;
    // "libraryfolders" { "0" { "path" "/dir" ... } } in the current layout,
    // "LibraryFolders" { "1" "/dir" } in the old one.
    readKeyValues(
        vdf, [&](const QList<QByteArray>& blocks, const QByteArray& key, const QByteArray& value) {
            // Depth tells the layouts apart: with blocks {libraryfolders, 0} the key must be path,
            // while directly inside libraryfolders the key must be a number, which keeps other
            // settings of that block out.
            const bool library =
                blocks.size() >= 2
                    ? key.compare("path", Qt::CaseInsensitive) == 0
                    : blocks.size() == 1 &&
                          blocks.first().compare("libraryfolders", Qt::CaseInsensitive) == 0 &&
                          allDigits(key);
            const QString path = QString::fromUtf8(value);
            if (library && !path.isEmpty() && QDir::isAbsolutePath(path)) {
                found << path;
            }
        });
    return found;
}

std::optional<SteamApp> steamAppManifest(const QByteArray& acf)
{
    if (acf.contains('\0')) {
        return std::nullopt;
    }
    SteamApp app;
    // "AppState" { "appid" "1234560" "name" "..." "installdir" "..." ... }
    readKeyValues(acf, [&](const QList<QByteArray>& blocks, const QByteArray& key,
                           const QByteArray& value) {
        // Only keys directly inside AppState count; one of the same name in a nested block is
        // passed over.
        if (blocks.size() != 1 || blocks.first().compare("AppState", Qt::CaseInsensitive) != 0) {
            return;
        }
        // An appid with anything but digits is ignored, so id stays empty and the manifest is
        // refused below.
        if (key.compare("appid", Qt::CaseInsensitive) == 0 && allDigits(value)) {
            app.id = QString::fromLatin1(value);
        } else if (key.compare("name", Qt::CaseInsensitive) == 0) {
            app.name = QString::fromUtf8(value).trimmed();
        } else if (key.compare("installdir", Qt::CaseInsensitive) == 0) {
            app.installDir = QString::fromUtf8(value);
        }
    });
    if (app.id.isEmpty()) {
        return std::nullopt;
    }
    return app;
}

QStringList lutrisPrefixes(const QByteArray& yml)
{
    // A line scan, not a YAML parse: the first line that starts with prefix: at any indentation
    // decides, even if its value is empty. A line holding prefix: "~/Games/x" gives ~/Games/x.
    for (const QByteArray& rawLine : yml.split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (!line.startsWith("prefix:")) {
            continue;
        }
        QString value = QString::fromUtf8(line.mid(7)).trimmed();
        // The size check keeps a lone quote from matching itself as both opening and closing.
        if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
            value.back() == value.front()) {
            value = value.mid(1, value.size() - 2);
        }
        return value.isEmpty() ? QStringList() : QStringList{value};
    }
    return {};
}

QStringList heroicPrefixes(const QByteArray& json)
{
    QStringList found;
    // Text that does not parse gives an empty object, so both steps below find nothing.
    const QJsonObject top = QJsonDocument::fromJson(json).object();
    auto take = [&](const QJsonObject& object) {
        const QString value = object.value(QLatin1String("winePrefix")).toString();
        if (!value.isEmpty()) {
            found << value;
        }
    };
    take(top);
    // Goes one level down and no further: {"id": {"winePrefix": "/p"}} gives /p. Values that are
    // not objects are skipped, and repeated prefixes are kept.
    for (auto it = top.begin(); it != top.end(); ++it) {
        if (it->isObject()) {
            take(it->toObject());
        }
    }
    return found;
}

std::optional<InstalledGame> epicManifest(const QByteArray& item)
{
    const QJsonObject manifest = QJsonDocument::fromJson(item).object();
    // A field that is missing or not a string reads as empty, so a missing name is let through
    // while a missing folder drops the game. Only the name is trimmed; the folder stays as
    // written.
    InstalledGame game{manifest.value(QLatin1String("DisplayName")).toString().trimmed(),
                       manifest.value(QLatin1String("InstallLocation")).toString()};
    if (game.folder.isEmpty()) {
        return std::nullopt;
    }
    return game;
}

} // namespace kelmora::places
