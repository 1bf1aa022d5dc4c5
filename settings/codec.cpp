// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "settings/codec.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "settings/numberreader.h"

#if defined(KELMORA_NUMBERS_VIA_FROM_CHARS)
#include <charconv>
#include <system_error>
#else
#include <locale>
#include <sstream>
#endif

namespace kelmora::settings
{

namespace
{

constexpr std::int64_t int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t int32Max = std::numeric_limits<std::int32_t>::max();

bool fitsInt32(std::int64_t v)
{
    return v >= int32Min && v <= int32Max;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSkipped(char c)
{
    return c == ' ' || c == '\t' || c == '\n';
}

// The text with blanks, tabs and line feeds taken out, so that "1 024" reads
// as 1024.
std::string withoutBlanks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (!isSkipped(c)) {
            out.push_back(c);
        }
    }
    return out;
}

struct Scanned {
    bool negative = false;
    std::string mantissa; // digits with at most one period; empty when no number
    std::string exponent; // optional sign and digits; empty when none
};

Scanned scanNumber(std::string_view s)
{
    Scanned out;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        out.negative = s[i] == '-';
        ++i;
    }
    bool digits = false;
    bool period = false;
    std::size_t start = i;
    for (; i < s.size(); ++i) {
        if (isDigit(s[i])) {
            digits = true;
        } else if (s[i] == '.' && !period) {
            period = true;
        } else {
            break;
        }
    }
    if (!digits) {
        return {};
    }
    out.mantissa = std::string(s.substr(start, i - start));
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) {
            ++j;
        }
        std::size_t firstDigit = j;
        while (j < s.size() && isDigit(s[j])) {
            ++j;
        }
        if (j > firstDigit) {
            out.exponent = std::string(s.substr(i + 1, j - i - 1));
        }
    }
    return out;
}

// Decimal exponent of the leading non-zero digit of the mantissa, e.g. 2 for
// 123.4 and -3 for 0.0012; used only to tell a number too large for a double
// from one too small.
std::int64_t leadingExponent(const std::string& mantissa)
{
    std::size_t point = mantissa.find('.');
    if (point == std::string::npos) {
        point = mantissa.size();
    }
    for (std::size_t i = 0; i < mantissa.size(); ++i) {
        if (mantissa[i] != '.' && mantissa[i] != '0') {
            return i < point ? static_cast<std::int64_t>(point - i - 1)
                             : -static_cast<std::int64_t>(i - point);
        }
    }
    return 0;
}

std::int64_t saturatedExponent(const std::string& exponent)
{
    bool negative = !exponent.empty() && exponent.front() == '-';
    std::int64_t value = 0;
    for (char c : exponent) {
        if (isDigit(c)) {
            value = std::min<std::int64_t>(value * 10 + (c - '0'), 1'000'000'000);
        }
    }
    return negative ? -value : value;
}

// The double nearest to a literal of digits, at most one period and an
// optional exponent (never a sign); empty when that lies beyond the range of
// a double, either way.
std::optional<double> parseLiteral(const std::string& literal)
{
    double value = 0.0;
#if defined(KELMORA_NUMBERS_VIA_FROM_CHARS)
    const auto [end, error] =
        std::from_chars(literal.data(), literal.data() + literal.size(), value);
    if (error == std::errc::result_out_of_range) {
        return std::nullopt;
    }
    if (error != std::errc{} || end != literal.data() + literal.size()) {
        return 0.0; // cannot happen for a scanned literal; read as no number
    }
#else
    // The classic locale reads a period as the decimal point whatever the
    // user's locale says. A literal beyond the range sets failbit, whatever
    // value the library then stores (the largest double, infinity, 0 or a
    // subnormal); the caller tells too large from too small by the exponent.
    std::istringstream stream(literal);
    stream.imbue(std::locale::classic());
    stream >> value;
    if (stream.fail()) {
        return std::nullopt;
    }
#endif
    return value;
}

} // namespace

std::optional<std::int32_t> ComposeValue(std::int32_t low, std::int32_t middle, std::int32_t high)
{
    const std::int64_t middlePart = std::int64_t{middle} * 256;
    if (!fitsInt32(middlePart)) {
        return std::nullopt;
    }
    const std::int64_t lowerSum = middlePart + low;
    if (!fitsInt32(lowerSum)) {
        return std::nullopt;
    }
    const std::int64_t highPart = std::int64_t{high} * 65536;
    if (!fitsInt32(highPart)) {
        return std::nullopt;
    }
    const std::int64_t sum = lowerSum + highPart;
    if (!fitsInt32(sum)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(sum);
}

bool SplitValue(std::int32_t value, std::uint8_t& low, std::uint8_t& middle, std::uint8_t& high)
{
    // Right shifts of signed numbers are floor divisions by powers of two.
    const std::int32_t r0 = value % 256;
    if (r0 < 0) {
        return false;
    }
    low = static_cast<std::uint8_t>(r0);
    const std::int32_t r1 = (value >> 8) % 256;
    if (r1 < 0) {
        return false;
    }
    middle = static_cast<std::uint8_t>(r1);
    const std::int32_t r2 = (value >> 16) % 256;
    if (r2 < 0) {
        return false;
    }
    high = static_cast<std::uint8_t>(r2);
    return true;
}

std::optional<std::int32_t> ReadNumber(std::string_view text)
{
    const Scanned number = scanNumber(withoutBlanks(text));
    if (number.mantissa.empty()) {
        return 0;
    }
    std::string literal = number.mantissa;
    if (!number.exponent.empty()) {
        literal += 'e';
        literal += number.exponent;
    }
    const std::optional<double> parsed = parseLiteral(literal);
    if (!parsed) {
        // Either beyond the largest double or below the smallest: the first
        // cannot be a 32-bit number, the second rounds to 0.
        const std::int64_t scale =
            leadingExponent(number.mantissa) + saturatedExponent(number.exponent);
        if (scale >= 0) {
            return std::nullopt;
        }
        return 0;
    }
    const double magnitude = *parsed;
    // The default rounding mode takes halves to the even neighbour.
    const double whole = std::nearbyint(number.negative ? -magnitude : magnitude);
    if (!(whole >= static_cast<double>(int32Min) && whole <= static_cast<double>(int32Max))) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(whole);
}

std::string decimalText(std::int32_t value)
{
    return std::to_string(value);
}

} // namespace kelmora::settings
