// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Where the fields of a settings file lie. The file is a plain byte sequence
// without header; offsets count from 0, two-byte fields are little-endian.
#pragma once

#include <cstddef>

namespace kelmora::settings
{

// Shorter files are refused when opened.
inline constexpr std::size_t MinFileLength = 50;

// The last field is the byte at offset 52, so a file needs this many bytes to
// hold every field. Files of MinFileLength up to this are accepted all the
// same; their missing field is left out of reading and writing.
inline constexpr std::size_t FullFieldsLength = 53;

} // namespace kelmora::settings
