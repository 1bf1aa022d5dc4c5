// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "places/registry.h"

namespace kelmora::places
{

QString registryString(const QString&, const QString&)
{
    return {};
}

QStringList registrySubkeys(const QString&)
{
    return {};
}

} // namespace kelmora::places
