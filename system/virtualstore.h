// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The copy of a file that Windows keeps for old programs.
//
// A 32-bit program without a manifest that a standard user runs (or an
// administrator under UAC) cannot write under the Program Files folders, the
// ProgramData folder or the Windows folder. Windows sends its writes there,
// and from then on its reads as well, to a per-user copy:
//   C:\Program Files (x86)\Game\game.cfg
//   -> %LOCALAPPDATA%\VirtualStore\Program Files (x86)\Game\game.cfg
// Once an old game has saved its settings, that copy is the file it reads. A
// 64-bit program such as this one is never redirected, so it has to go to the
// copy itself.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace kelmora::system
{

// Where Windows keeps the per-user copy of path: the copy's path when path
// lies in one of virtualizedRoots or is one of them, nothing otherwise. Both
// path and the roots are drive paths ("C:\...", either separator, any drive
// letter); they are compared without regard to case, after "." and ".."
// are resolved. The copy lies at <localAppData>\VirtualStore\<path without
// its drive>, with the root spelt as the root is, and is returned with
// forward slashes. A path of any other form (a Unix path, a share \\host\...,
// a path relative to a drive's current folder) is never mapped, nor is
// anything when localAppData is empty. Only reads paths: the file system is
// not touched.
std::optional<QString> virtualStorePath(const QString& path, const QStringList& virtualizedRoots,
                                        const QString& localAppData);

// On Windows: the copy of the file or folder at path that Windows keeps for
// the current user, when it exists and is a folder exactly when path is one
// (a missing path counts as a file). The roots are the system's Program
// Files folders (64-bit and x86), ProgramData and the Windows folder, and the
// copies lie under the user's local application data. Elsewhere: nothing.
std::optional<QString> virtualStoreTwin(const QString& path);

} // namespace kelmora::system
