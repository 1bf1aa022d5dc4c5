// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Conversions between the bytes of a settings file, the numbers the window
// shows, and the text the user types. Every failure here is an overflow: a
// number outside what the next step can hold.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelmora::settings
{

// low + 256 * middle + 65536 * high, each step in signed 32-bit arithmetic;
// empty when a step leaves that range.
std::optional<std::int32_t> ComposeValue(std::int32_t low, std::int32_t middle, std::int32_t high);

// Cuts value into bits 0-7, 8-15 and 16-23, in that order, storing each byte
// before the next step runs. A step whose remainder is negative fails, and the
// bytes stored by the steps before it stay stored. Only negative values that
// are not multiples of 16777216 fail.
[[nodiscard]] bool SplitValue(std::int32_t value, std::uint8_t& low, std::uint8_t& middle,
                              std::uint8_t& high);

// Reads the number at the start of text: blanks, tabs and line feeds are
// skipped wherever they stand; then an optional sign, decimal digits with at
// most one period, and an optional exponent (E or e, optional sign, digits).
// Reading stops at the first character that cannot continue the number; no
// number at all reads as 0. The number is rounded to the nearest whole number,
// halves to even; empty when that lies outside the signed 32-bit range.
std::optional<std::int32_t> ReadNumber(std::string_view text);

// Decimal digits, a leading minus for negative numbers, nothing else.
std::string decimalText(std::int32_t value);

} // namespace kelmora::settings
