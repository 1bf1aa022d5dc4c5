// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Reading the Windows registry, never writing it: keys are opened for reading
// only, and nothing is made when missing. Keys are written with their root in
// full, "HKEY_CURRENT_USER\Software\...", and read as written (a key under
// WOW6432Node names it). Elsewhere there is no registry, and nothing is found.
#pragma once

#include <QString>
#include <QStringList>

namespace kelmora::places
{

// The string value (REG_SZ, or REG_EXPAND_SZ expanded) named value under key;
// empty when the key, or a string value of that name, is missing.
QString registryString(const QString& key, const QString& value);

// The names of key's sub-keys, the first maxEntries (folderlist.h) in the
// order listed; none when the key is missing.
QStringList registrySubkeys(const QString& key);

} // namespace kelmora::places
