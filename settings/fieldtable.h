// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The sixteen fields of a settings file.
//
// ShowFields carries every field from the file's bytes to the window, and
// StoreFields carries what the window holds back into the bytes. Both walk
// FieldTable in its order, which is not the order of the offsets: the two
// resolution rows come first. The walks know fields only; the window decides
// which control shows a field, behind FieldControls.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kelmora::settings
{

enum class Field {
    ScreenWidth,
    ScreenHeight,
    ShadowLevel,
    MouseSpeed,
    HotkeyLevel,
    Minimap,
    ScreenShake,
    HardwareCursor,
    VBlank,
    UnknownValue,
    MusicVolume,
    SoundVolume,
    FxVolume,
    FxSwitch,
    SoundSwitch,
    MusicSwitch,
    Count, // not a field: how many there are
};

inline constexpr std::size_t fieldCount = static_cast<std::size_t>(Field::Count);

enum class Kind {
    Number,  // shown as decimal text
    Switch,  // a SwitchState
    Carried, // not shown; the byte keeps what the file held
};

// A switch as the file stores it, and as its check box shows it. Only the
// program makes a box Greyed: it stands for a file byte above 2, which has no
// state of its own.
enum class SwitchState : std::uint8_t {
    Clear = 0,
    Set = 1,
    Greyed = 2,
};

struct FieldRow {
    Field field;
    std::string_view name;
    std::size_t offset; // of the low byte
    std::size_t width;  // 1 or 2 bytes
    Kind kind;

    constexpr std::size_t end() const { return offset + width; }
};

// A file shorter than this is refused when opened. The file is a plain byte
// sequence without header; offsets count from 0, two-byte fields are
// little-endian.
inline constexpr std::size_t MinFileLength = 50;

inline constexpr std::array<FieldRow, fieldCount> FieldTable{{
    {Field::ScreenWidth, "ScreenWidth", 16, 2, Kind::Number},
    {Field::ScreenHeight, "ScreenHeight", 20, 2, Kind::Number},
    {Field::ShadowLevel, "ShadowLevel", 4, 1, Kind::Number},
    {Field::MouseSpeed, "MouseSpeed", 8, 1, Kind::Number},
    {Field::HotkeyLevel, "HotkeyLevel", 12, 1, Kind::Number},
    {Field::Minimap, "Minimap", 24, 1, Kind::Switch},
    {Field::ScreenShake, "ScreenShake", 25, 1, Kind::Switch},
    {Field::HardwareCursor, "HardwareCursor", 26, 1, Kind::Switch},
    {Field::VBlank, "VBlank", 27, 1, Kind::Switch},
    {Field::UnknownValue, "UnknownValue", 28, 1, Kind::Carried},
    {Field::MusicVolume, "MusicVolume", 32, 1, Kind::Number},
    {Field::SoundVolume, "SoundVolume", 36, 1, Kind::Number},
    {Field::FxVolume, "FxVolume", 40, 1, Kind::Number},
    {Field::FxSwitch, "FxSwitch", 44, 1, Kind::Switch},
    {Field::SoundSwitch, "SoundSwitch", 48, 1, Kind::Switch},
    {Field::MusicSwitch, "MusicSwitch", 52, 1, Kind::Switch},
}};

// The length a file needs to hold every field: the end of the field that ends
// last. Files of MinFileLength up to this are accepted all the same; a field
// beyond their end is left out of reading and writing.
inline constexpr std::size_t fullFieldsLength = [] {
    std::size_t length = 0;
    for (const FieldRow& row : FieldTable) {
        length = row.end() > length ? row.end() : length;
    }
    return length;
}();

// No byte belongs to two fields, and every field is one or two bytes wide.
inline constexpr bool fieldsAreDisjoint = [] {
    std::array<int, fullFieldsLength> cover{};
    for (const FieldRow& row : FieldTable) {
        if (row.width != 1 && row.width != 2) {
            return false;
        }
        for (std::size_t i = row.offset; i < row.end(); ++i) {
            if (++cover[i] > 1) {
                return false;
            }
        }
    }
    return true;
}();
static_assert(fieldsAreDisjoint, "two fields share a byte, or a field has an odd width");

// Each field has its row, in the order of Field: row i is field i, so a field
// is its row's index, and a field added to Field without its row (or a row
// out of place) fails here.
inline constexpr bool rowsFollowFields = [] {
    for (std::size_t i = 0; i < FieldTable.size(); ++i) {
        if (static_cast<std::size_t>(FieldTable[i].field) != i) {
            return false;
        }
    }
    return true;
}();
static_assert(rowsFollowFields, "FieldTable's rows are not the fields of Field, in its order");
static_assert(MinFileLength <= fullFieldsLength);

// What the walks need of the window, field by field. Texts are UTF-8. Only
// Number fields are asked for text and only Switch fields for a state.
class FieldControls
{
public:
    virtual ~FieldControls() = default;

    virtual std::string numberText(Field field) const = 0;
    virtual void setNumberText(Field field, const std::string& text) = 0;

    virtual SwitchState switchState(Field field) const = 0;
    // fileByte is the byte the state was taken from; a byte above 2 has no
    // state of its own and is shown Greyed.
    virtual void setSwitchState(Field field, SwitchState state, std::uint8_t fileByte) = 0;

    // A field that lies beyond the end of the open file.
    virtual void setAvailable(Field field, bool available) = 0;
};

// Shows every field of bytes, in table order. A row beyond the end of bytes is
// not read; its field is reported unavailable.
void ShowFields(std::span<const std::uint8_t> bytes, FieldControls& controls);

struct StoreResult {
    // The row whose number could not be stored, or nullptr when every row was.
    const FieldRow* failedRow = nullptr;

    bool stored() const { return failedRow == nullptr; }
};

// Stores every shown field into bytes, in table order. All or nothing: when a row's
// number cannot be stored, bytes are left exactly as they were and the row is
// named. Nothing outside the rows' bytes, and nothing beyond the end of bytes,
// is written; the byte of a greyed switch keeps a raw value above 2.
[[nodiscard]] StoreResult StoreFields(std::span<std::uint8_t> bytes, const FieldControls& controls);

} // namespace kelmora::settings
