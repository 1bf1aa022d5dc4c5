// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Feeds arbitrary text to ReadNumber. Besides the sanitizers' checks, every
// input must keep the properties in readnumber_properties.h.
#include "tests/fuzz/readnumber_properties.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const char* broken = kelmora::readnumber_properties::Broken(text)) {
        std::fprintf(stderr, "property broken: %s\n", broken);
        __builtin_trap();
    }
    return 0;
}
