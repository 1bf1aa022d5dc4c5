// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Small files read whole without waiting, as the search for game places reads
// the launchers' files: only regular files, never one under /proc, /sys or
// /dev (whose "regular" files can wait for ever), never through a blocking
// open, and never more than a bounded number of bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace kelmora::system
{

inline constexpr qint64 maxFileBytes = 1024 * 1024;

// The whole content of a regular file of at most maxBytes; nothing for any
// other file, and for any file in the kernel's own trees.
std::optional<QByteArray> readSmallFile(const QString& path, qint64 maxBytes = maxFileBytes);

// Whether a canonical path lies in the kernel's own trees (/proc, /sys,
// /dev), whose files are no settings of anybody's and may block a reader
// (/proc/kmsg) or have effects when read.
bool systemTree(const QString& canonical);

} // namespace kelmora::system
