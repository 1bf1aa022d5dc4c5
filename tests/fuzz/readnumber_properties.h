// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Three properties of how a typed number is read that every text keeps. The
// fuzz target checks them on arbitrary input, codec_check on its case table
// and the seed files.
#pragma once

#include "settings/codec.h"

#include <string>
#include <string_view>

namespace kelmora::readnumber_properties
{

// The first property that text breaks, or nullptr when it keeps all three.
inline const char* Broken(std::string_view text)
{
    using kelmora::settings::decimalText;
    using kelmora::settings::ReadNumber;

    const auto value = ReadNumber(text);

    if (ReadNumber(std::string(text) + "x") != value) {
        return "a character that cannot continue a number ends the reading";
    }

    const std::size_t half = text.size() / 2;
    std::string blanked(text.substr(0, half));
    blanked += " \t\n";
    blanked += text.substr(half);
    if (ReadNumber(blanked) != value) {
        return "blanks count nowhere";
    }

    if (value && ReadNumber(decimalText(*value)) != value) {
        return "a number that was read is written and read back as itself";
    }
    return nullptr;
}

} // namespace kelmora::readnumber_properties
