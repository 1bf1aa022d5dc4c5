// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Where games live on Windows.
#include "placetable.h"

std::span<const PlaceRow> placeTable()
{
    return {};
}
