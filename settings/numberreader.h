// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Which standard facility ReadNumber turns digits into a double with. Where
// the standard library reads doubles with std::from_chars (it says so through
// __cpp_lib_to_chars), that does the reading; elsewhere (libc++ before 20) a
// string stream in the classic locale does. Defining KELMORA_NUMBERS_VIA_STREAM
// forces the stream, so that both readers can be tested on one system.
#pragma once

#include <version>

#if defined(__cpp_lib_to_chars) && !defined(KELMORA_NUMBERS_VIA_STREAM)
#define KELMORA_NUMBERS_VIA_FROM_CHARS 1
#endif

namespace kelmora::settings
{

#if defined(KELMORA_NUMBERS_VIA_FROM_CHARS)
inline constexpr const char* NumberReader = "std::from_chars";
#else
inline constexpr const char* NumberReader = "classic-locale stream";
#endif

} // namespace kelmora::settings
