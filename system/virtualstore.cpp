// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "system/virtualstore.h"

#include <QDir>

namespace kelmora::system
{

namespace
{

struct DrivePath {
    QString drive; // "C:"
    QString rest;  // "/Program Files (x86)/Game", "/" for the drive itself
};

// A path that starts with a drive letter, a colon and a separator, with
// forward slashes and "." and ".." resolved below the drive; nothing for
// anything else.
std::optional<DrivePath> drivePath(const QString& path)
{
    const auto letter = [](QChar c) {
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
    };
    if (path.size() < 3 || !letter(path[0]) || path[1] != u':' ||
        (path[2] != u'/' && path[2] != u'\\')) {
        return std::nullopt;
    }
    QString rest = path.mid(2);
    rest.replace(u'\\', u'/');
    rest = QDir::cleanPath(rest);
    // As on Windows, ".." at the drive's top stays there.
    while (rest.startsWith(QLatin1String("/..")) && (rest.size() == 3 || rest[3] == u'/')) {
        rest.remove(0, 3);
    }
    return DrivePath{path.left(2), rest.isEmpty() ? QStringLiteral("/") : rest};
}

// True when path is root or lies inside it.
bool inside(const DrivePath& path, const DrivePath& root)
{
    if (path.drive.compare(root.drive, Qt::CaseInsensitive) != 0 ||
        !path.rest.startsWith(root.rest, Qt::CaseInsensitive)) {
        return false;
    }
    return path.rest.size() == root.rest.size() || path.rest[root.rest.size()] == u'/';
}

} // namespace

std::optional<QString> virtualStorePath(const QString& path, const QStringList& virtualizedRoots,
                                        const QString& localAppData)
{
    const std::optional<DrivePath> file = drivePath(path);
    if (!file || localAppData.isEmpty()) {
        return std::nullopt;
    }
    for (const QString& rootText : virtualizedRoots) {
        const std::optional<DrivePath> root = drivePath(rootText);
        // A whole drive is never one of the folders.
        if (!root || root->rest == u'/' || !inside(*file, *root)) {
            continue;
        }
        QString store = localAppData;
        store.replace(u'\\', u'/');
        return QDir::cleanPath(store + QLatin1String("/VirtualStore") + root->rest +
                               file->rest.mid(root->rest.size()));
    }
    return std::nullopt;
}

} // namespace kelmora::system
