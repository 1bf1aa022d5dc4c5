// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Where players' games and prefixes live: one row for each place a launcher
// keeps them, walked in order by the search for game places (gameplaces.cpp).
// Each system has its own table (placetable_unix.cpp, placetable_win.cpp);
// the rows for what lies under a home (homerows.h) are in both. A row's
// fields are placeschema.h's, and every table is checked while it is
// compiled (placecheck.h). Adding a launcher is adding rows there, a
// function in launcherfiles.h where it keeps its games in a file of a kind
// not read yet, and its row in docs/code.md's table of where the side bar
// looks (the code_map test holds each group of rows to one).
#pragma once

#include "places/placeschema.h"

#include <array>
#include <cstddef>
#include <span>

namespace kelmora::places
{

// The two tables as one, first then second.
template <std::size_t First, std::size_t Second>
constexpr std::array<PlaceRow, First + Second>
joinedRows(const std::array<PlaceRow, First>& first, const std::array<PlaceRow, Second>& second)
{
    std::array<PlaceRow, First + Second> rows{};
    std::size_t i = 0;
    for (const PlaceRow& row : first) {
        rows[i++] = row;
    }
    for (const PlaceRow& row : second) {
        rows[i++] = row;
    }
    return rows;
}

// This system's table.
std::span<const PlaceRow> placeTable();

} // namespace kelmora::places
