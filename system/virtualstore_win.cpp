// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "system/virtualstore.h"

#include <QFileInfo>

#include <qt_windows.h>
#include <shlobj.h>

namespace kelmora::system
{

namespace
{

// The folder as the system knows it; the environment's value only when the
// system cannot say (a variable is easily changed, the known folder is what
// Windows itself redirects by).
QString knownFolder(REFKNOWNFOLDERID id, const char* variable)
{
    PWSTR path = nullptr;
    QString folder;
    if (SUCCEEDED(::SHGetKnownFolderPath(id, KF_FLAG_DONT_VERIFY, nullptr, &path))) {
        folder = QString::fromWCharArray(path);
    }
    ::CoTaskMemFree(path);
    return folder.isEmpty() ? qEnvironmentVariable(variable) : folder;
}

} // namespace

std::optional<QString> virtualStoreTwin(const QString& path)
{
    const QStringList roots = {
        knownFolder(FOLDERID_ProgramFiles, "ProgramFiles"),
        knownFolder(FOLDERID_ProgramFilesX86, "ProgramFiles(x86)"),
        knownFolder(FOLDERID_ProgramData, "ProgramData"),
        knownFolder(FOLDERID_Windows, "SystemRoot"),
    };
    const std::optional<QString> twin =
        virtualStorePath(path, roots, knownFolder(FOLDERID_LocalAppData, "LOCALAPPDATA"));
    if (!twin) {
        return std::nullopt;
    }
    const QFileInfo copy(*twin);
    if (!copy.exists() || copy.isDir() != QFileInfo(path).isDir()) {
        return std::nullopt;
    }
    return twin;
}

} // namespace kelmora::system
