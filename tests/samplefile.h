// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// A settings file for the tests: every byte differs from its neighbours, so a
// byte moved or written in the wrong place shows, and the fields hold
// 1920 x 1080, shadow 3, mouse 5, hotkeys 10, the minimap on, music 200,
// sound 100, the effects and music switches on and the sound switch off. The
// rest is chosen per file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

struct SampleFile {
    std::size_t length = 64; // fields past the end are left out
    int step = 37;           // byte i holds i * step + start, where no field lies
    int start = 11;
    std::uint8_t screenShake = 0;
    std::uint8_t hardwareCursor = 0; // off, so that opening shows no warning
    std::uint8_t vBlank = 0;
    std::optional<std::uint8_t> unknownValue = std::nullopt; // the filler's byte when not given
    std::uint8_t fxVolume = 50;
};

// The file's bytes in a QByteArray or a std::vector<std::uint8_t>.
template <typename Bytes> Bytes sampleFile(const SampleFile& file = {})
{
    using Byte = typename Bytes::value_type;
    Bytes b(static_cast<typename Bytes::size_type>(file.length), Byte{0});
    for (std::size_t i = 0; i < file.length; ++i) {
        b[static_cast<typename Bytes::size_type>(i)] =
            static_cast<Byte>(static_cast<int>(i) * file.step + file.start);
    }
    auto set = [&](std::size_t offset, int value) {
        if (offset < file.length) {
            b[static_cast<typename Bytes::size_type>(offset)] = static_cast<Byte>(value);
        }
    };
    set(16, 0x80), set(17, 0x07), set(20, 0x38), set(21, 0x04);
    set(4, 3), set(8, 5), set(12, 10);
    set(24, 1), set(25, file.screenShake), set(26, file.hardwareCursor), set(27, file.vBlank);
    if (file.unknownValue) {
        set(28, *file.unknownValue);
    }
    set(32, 200), set(36, 100), set(40, file.fxVolume);
    set(44, 1), set(48, 0), set(52, 1);
    return b;
}
