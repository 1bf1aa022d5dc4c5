// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The codec's cases, std-only, shared by the Qt suite (tst_codec) and the
// plain runner (codec_check) so that both check exactly the same rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kelmora::codec_cases
{

using Result = std::optional<std::int32_t>;
inline constexpr Result overflow = std::nullopt;

struct ComposeCase {
    const char* name;
    std::int32_t low;
    std::int32_t middle;
    std::int32_t high;
    Result expected;
};

inline constexpr ComposeCase composeCases[] = {
    {"1024", 0, 4, 0, 1024},
    {"800", 32, 3, 0, 800},
    {"65535", 255, 255, 0, 65535},
    {"single byte", 7, 0, 0, 7},
    {"three full bytes", 255, 255, 255, 16777215},
    {"middle step overflows", 0, 8388608, 0, overflow},
    {"high step overflows", 0, 0, 32768, overflow},
    {"final sum overflows", 0, 0x7FFF, 32767, overflow},
    {"largest that fits", 65535, 0, 32767, 2147483647},
    {"negative inputs add up", -1, -1, 0, -257},
};

// What each output byte holds before a split; no step writes it, so a failed
// split shows which bytes the steps before the failing one stored.
inline constexpr std::uint8_t untouched = 0xAA;

struct SplitCase {
    const char* name;
    std::int32_t value;
    bool ok;
    std::array<std::uint8_t, 3> bytes; // low, middle, high after the call
};

inline constexpr std::uint8_t U = untouched;
inline constexpr SplitCase splitCases[] = {
    {"1024", 1024, true, {0, 4, 0}},
    {"768", 768, true, {0, 3, 0}},
    {"300", 300, true, {44, 1, 0}},
    {"65536", 65536, true, {0, 0, 1}},
    {"70000", 70000, true, {112, 17, 1}},
    {"16777216 drops bit 24", 16777216, true, {0, 0, 0}},
    {"16777217", 16777217, true, {1, 0, 0}},
    {"int max", 2147483647, true, {255, 255, 255}},
    {"zero", 0, true, {0, 0, 0}},
    {"-1 fails at once", -1, false, {U, U, U}},
    {"-300 fails at once", -300, false, {U, U, U}},
    {"-256 stores low", -256, false, {0, U, U}},
    {"-65536 stores low and middle", -65536, false, {0, 0, U}},
    {"-16777216", -16777216, true, {0, 0, 0}},
    {"int min", -2147483647 - 1, true, {0, 0, 0}},
};

struct ReadCase {
    const char* text; // also the case's name
    Result expected;
};

inline constexpr ReadCase readCases[] = {
    {"", 0},
    {"abc", 0},
    {"12abc", 12},
    {" 1 0\t2 4\n ", 1024},
    {"1,5", 1},
    {"1.5", 2},
    {"2.5", 2},
    {"3.5", 4},
    {"0.5", 0},
    {"-0.5", 0},
    {"-0.6", -1},
    {"-2.5", -2},
    {"-0", 0},
    {"+42", 42},
    {"-", 0},
    {"+", 0},
    {".", 0},
    {".6", 1},
    {"7.", 7},
    {"1.2.3", 1},
    {"1e3", 1000},
    {"1E3", 1000},
    {"1e+2", 100},
    {"25e-1", 2},
    {"7.e1", 70},
    {"1e", 1},
    {"1e+", 1},
    {"1 e 3", 1000},
    {"1d3", 1},
    {"0x1F", 0},
    {"010", 10},
    {"- 5", -5},
    {"--5", 0},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483647 - 1},
    {"2147483647.4", 2147483647},
    {"2147483647.5", overflow},
    {"2147483648", overflow},
    {"-2147483649", overflow},
    {"99999999999", overflow},
    {"1e400", overflow},
    {"-1e400", overflow},
    {"1.8e308", overflow},
    {"1e-400", 0},
    {"-1e-400", 0},
    {"1e-310", 0}, // subnormal: some readers flag it as out of range
    {"0e999999999999999999999", 0},
    {"0.000000000000000000000000000000000000000001e-400", 0},
    // The number is held in double precision: the nearest double to the first
    // lies just above 2.5, that to the second and third is 2.5 itself.
    {"2.5000000000000004", 3},
    {"2.5000000000000002", 2},
    {"2.50000000000000000000000000000000000000000000000001", 2},
    {"１２", 0}, // full-width digits are not digits
};

struct DecimalCase {
    const char* name;
    std::int32_t value;
    std::string_view text;
};

inline constexpr DecimalCase decimalCases[] = {
    {"zero", 0, "0"},
    {"1024", 1024, "1024"},
    {"negative", -5, "-5"},
    {"int min", -2147483647 - 1, "-2147483648"},
};

} // namespace kelmora::codec_cases
