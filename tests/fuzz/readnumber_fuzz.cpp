// Feeds arbitrary text to ReadNumber. Besides the sanitizers' checks, every
// input must keep three properties of how a typed number is read.
#include "codec.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
void require(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using kelmora::settings::DecimalText;
    using kelmora::settings::ReadNumber;

    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto value = ReadNumber(text);

    // A character that cannot continue a number ends the reading.
    require(ReadNumber(text + "x") == value);

    // Blanks count nowhere.
    const std::string blanked = text.substr(0, size / 2) + " \t\n" + text.substr(size / 2);
    require(ReadNumber(blanked) == value);

    // A number that was read is written and read back as itself.
    if (value) {
        require(ReadNumber(DecimalText(*value)) == value);
    }
    return 0;
}
