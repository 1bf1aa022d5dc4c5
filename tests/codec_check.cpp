// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Runs the codec's case tables and the read properties without Qt, so that the
// core can be checked with any standard library and on any system:
//
//   codec_check SEEDS_DIR
//
// Prints every failing case and exits non-zero when there is one. The
// properties run over every ReadNumber case and every file in SEEDS_DIR.
#include "settings/codec.h"
#include "settings/numberreader.h"
#include "tests/codec_cases.h"
#include "tests/fuzz/readnumber_properties.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace
{

using namespace kelmora::settings;
namespace cases = kelmora::codec_cases;

// Counts what went wrong over the whole run. No check stops at a failing case: it prints a line,
// adds to this count and goes on, and main() turns the total into the exit status after the last
// check. The check functions return nothing, so one that printed without counting here would let
// the run pass.
int failures = 0;

std::string show(const std::optional<std::int32_t>& v)
{
    return v ? std::to_string(*v) : std::string("overflow");
}

template <typename T> std::string inQuotes(const T& text)
{
    // The quotes keep empty and blank texts visible in a failure line. The explicit std::string
    // takes literals, strings and views alike.
    return '"' + std::string(text) + '"';
}

void fail(std::string_view table, std::string_view name, const std::string& got,
          const std::string& expected)
{
    // Views need not end in a zero byte, so they are printed by length, and printf wants that
    // length as an int.
    ++failures;
    std::printf("FAIL %.*s %.*s: got %s, expected %s\n", static_cast<int>(table.size()),
                table.data(), static_cast<int>(name.size()), name.data(), got.c_str(),
                expected.c_str());
}

void checkProperties(std::string_view source, std::string_view text)
{
    // Null means that every property held; otherwise the result is the text to print.
    if (const char* broken = kelmora::readnumber_properties::Broken(text)) {
        ++failures;
        std::printf("FAIL property (%.*s) \"%.*s\": %s\n", static_cast<int>(source.size()),
                    source.data(), static_cast<int>(text.size()), text.data(), broken);
    }
}

void checkCompose()
{
    for (const auto& c : cases::composeCases) {
        const auto got = ComposeValue(c.low, c.middle, c.high);
        if (got != c.expected) {
            fail("ComposeValue", c.name, show(got), show(c.expected));
        }
    }
}

void checkSplit()
{
    // Hides the outer show() to put the result and all three bytes on one line: the row for -256
    // expects "failed 0 170 170".
    auto show = [](bool ok, std::uint8_t l, std::uint8_t m, std::uint8_t h) {
        return std::string(ok ? "ok " : "failed ") + std::to_string(l) + ' ' + std::to_string(m) +
               ' ' + std::to_string(h);
    };
    for (const auto& c : cases::splitCases) {
        // Filled afresh for each row, or bytes left by the row before could pass for stored ones.
        std::uint8_t low = cases::untouched, middle = cases::untouched, high = cases::untouched;
        const bool ok = SplitValue(c.value, low, middle, high);
        // The bytes count after a failed split too: for -256 low must be 0 while middle and high
        // still hold the fill.
        if (ok != c.ok || low != c.bytes[0] || middle != c.bytes[1] || high != c.bytes[2]) {
            fail("SplitValue", c.name, show(ok, low, middle, high),
                 show(c.ok, c.bytes[0], c.bytes[1], c.bytes[2]));
        }
    }
}

void checkRead()
{
    for (const auto& c : cases::readCases) {
        const auto got = ReadNumber(c.text);
        if (got != c.expected) {
            fail("ReadNumber", inQuotes(c.text), show(got), show(c.expected));
        }
        // Runs even when the value was wrong, so one row can add two failures.
        checkProperties("case", c.text);
    }
}

void checkDecimal()
{
    for (const auto& c : cases::decimalCases) {
        const std::string text = decimalText(c.value);
        if (text != c.text) {
            fail("decimalText", c.name, inQuotes(text), inQuotes(c.text));
        }
        // Reads back the text just made, not the table's. An overflow is an empty result, which
        // equals no number, so it fails here as well.
        const auto back = ReadNumber(text);
        if (back != c.value) {
            fail("decimalText read back", c.name, show(back), std::to_string(c.value));
        }
    }
}

// A missing or empty seed folder counts as a failure, so that a wrong path
// cannot pass unnoticed.
void checkSeeds(const std::filesystem::path& folder)
{
    std::error_code error;
    int seeds = 0;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception, and the test after the loop reports it.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file()) {
            continue;
        }
        // Binary, so that line ends reach the reader as they are stored.
        std::ifstream in(entry.path(), std::ios::binary);
        if (!in) {
            ++failures;
            std::printf("FAIL cannot read seed %s\n", entry.path().string().c_str());
            continue;
        }
        const std::string text{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
        checkProperties(entry.path().filename().string(), text);
        ++seeds;
    }
    if (error || seeds == 0) {
        ++failures;
        std::printf("FAIL no seed files in %s\n", folder.string().c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        // argc can be 0, and argv[0] is then null.
        std::fprintf(stderr, "usage: %s SEEDS_DIR\n", argc > 0 ? argv[0] : "codec_check");
        return 2;
    }
    std::printf("ReadNumber reads doubles through: %s\n", NumberReader);
    checkCompose();
    checkSplit();
    checkRead();
    checkDecimal();
    checkSeeds(argv[1]);
    if (failures > 0) {
        std::printf("failed\n");
        return 1;
    }
    std::printf("all passed\n");
    return 0;
}
