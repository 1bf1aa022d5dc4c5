// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Where games live on Linux: the prefixes and games under the home
// (homerows.h), nothing else.
#include "places/placetable.h"

#include "places/homerows.h"

namespace kelmora::places
{

std::span<const PlaceRow> placeTable()
{
    return homeRows;
}

} // namespace kelmora::places
