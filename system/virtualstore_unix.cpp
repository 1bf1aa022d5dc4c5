// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "system/virtualstore.h"

// Only Windows keeps such copies.
std::optional<QString> virtualStoreTwin(const QString&)
{
    return std::nullopt;
}
