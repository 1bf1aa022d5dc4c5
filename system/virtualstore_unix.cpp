// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "system/virtualstore.h"

namespace kelmora::system
{

// Only Windows keeps such copies.
std::optional<QString> virtualStoreTwin(const QString&)
{
    return std::nullopt;
}

} // namespace kelmora::system
