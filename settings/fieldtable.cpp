// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "settings/fieldtable.h"

#include "settings/codec.h"

#include <algorithm>

namespace kelmora::settings
{

namespace
{

bool liesInside(const FieldRow& row, std::span<const std::uint8_t> bytes)
{
    return row.end() <= bytes.size();
}

struct PendingBytes {
    std::size_t offset = 0;
    std::size_t width = 0;
    std::uint8_t low = 0;
    std::uint8_t middle = 0;
};

} // namespace

void ShowFields(std::span<const std::uint8_t> bytes, FieldControls& controls)
{
    for (const FieldRow& row : FieldTable) {
        if (row.kind == Kind::Carried) {
            continue;
        }
        const bool inside = liesInside(row, bytes);
        controls.setAvailable(row.field, inside);
        if (!inside) {
            continue;
        }
        const std::uint8_t low = bytes[row.offset];
        const std::uint8_t middle = row.width == 2 ? bytes[row.offset + 1] : 0;
        // With bytes for low and middle and 0 for high this cannot overflow.
        const std::int32_t value = ComposeValue(low, middle, 0).value_or(0);
        if (row.kind == Kind::Number) {
            controls.setNumberText(row.field, decimalText(value));
        } else {
            constexpr auto greyed = static_cast<std::int32_t>(SwitchState::Greyed);
            controls.setSwitchState(row.field, static_cast<SwitchState>(std::min(value, greyed)),
                                    low);
        }
    }
}

StoreResult StoreFields(std::span<std::uint8_t> bytes, const FieldControls& controls)
{
    // Everything is converted first and written only when every row succeeded.
    std::array<PendingBytes, FieldTable.size()> pending{};
    std::size_t count = 0;
    for (const FieldRow& row : FieldTable) {
        if (row.kind == Kind::Carried || !liesInside(row, bytes)) {
            continue;
        }
        std::int32_t value = 0;
        if (row.kind == Kind::Number) {
            const auto number = ReadNumber(controls.numberText(row.field));
            if (!number) {
                return {&row};
            }
            value = *number;
        } else {
            const SwitchState state = controls.switchState(row.field);
            value = static_cast<std::int32_t>(state);
            // A greyed box stands for a file byte without a state of its own;
            // while it stays greyed, that byte goes back as it was.
            if (state == SwitchState::Greyed && bytes[row.offset] > value) {
                value = bytes[row.offset];
            }
        }
        PendingBytes& out = pending[count];
        std::uint8_t high = 0; // never stored
        if (!SplitValue(value, out.low, out.middle, high)) {
            return {&row};
        }
        out.offset = row.offset;
        out.width = row.width;
        ++count;
    }
    for (std::size_t i = 0; i < count; ++i) {
        const PendingBytes& out = pending[i];
        bytes[out.offset] = out.low;
        if (out.width == 2) {
            bytes[out.offset + 1] = out.middle;
        }
    }
    return {};
}

} // namespace kelmora::settings
