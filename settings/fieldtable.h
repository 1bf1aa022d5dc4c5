// The sixteen fields of a settings file and the controls that show them.
//
// ShowFields carries every field from the file's bytes into its control, and
// StoreFields carries the controls back into the bytes. Both walk FieldTable in
// its order, which is not the order of the offsets: the two resolution rows
// come first. The walks reach the controls only through FieldControls, which
// the window implements.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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
};

// The window's controls, by the window's own names; JJJ0 and JJJ1 are JJJ(0)
// and JJJ(1).
enum class Control {
    None,
    JJJ0,
    JJJ1,
    Text1,
    Text2,
    Text3,
    Text9,
    Text10,
    Text11,
    Check2,
    Check3,
    Check4,
    Check5,
    Check6,
    Check7,
    Check8,
};

enum class Kind {
    NumberBox, // text box with the value as decimal text
    Switch,    // check box: 0 clear, 1 set, 2 greyed
    Carried,   // no control; the byte keeps what the file held
};

// Check-box states as the file stores them.
inline constexpr int SwitchClear = 0;
inline constexpr int SwitchSet = 1;
inline constexpr int SwitchGreyed = 2;

struct FieldRow {
    Field field;
    std::string_view name;
    std::size_t offset; // of the low byte
    std::size_t width;  // 1 or 2 bytes
    Control control;
    Kind kind;

    constexpr std::size_t end() const { return offset + width; }
};

inline constexpr std::array<FieldRow, 16> FieldTable{{
    {Field::ScreenWidth, "ScreenWidth", 16, 2, Control::JJJ0, Kind::NumberBox},
    {Field::ScreenHeight, "ScreenHeight", 20, 2, Control::JJJ1, Kind::NumberBox},
    {Field::ShadowLevel, "ShadowLevel", 4, 1, Control::Text1, Kind::NumberBox},
    {Field::MouseSpeed, "MouseSpeed", 8, 1, Control::Text2, Kind::NumberBox},
    {Field::HotkeyLevel, "HotkeyLevel", 12, 1, Control::Text3, Kind::NumberBox},
    {Field::Minimap, "Minimap", 24, 1, Control::Check2, Kind::Switch},
    {Field::ScreenShake, "ScreenShake", 25, 1, Control::Check3, Kind::Switch},
    {Field::HardwareCursor, "HardwareCursor", 26, 1, Control::Check4, Kind::Switch},
    {Field::VBlank, "VBlank", 27, 1, Control::Check5, Kind::Switch},
    {Field::UnknownValue, "UnknownValue", 28, 1, Control::None, Kind::Carried},
    {Field::MusicVolume, "MusicVolume", 32, 1, Control::Text9, Kind::NumberBox},
    {Field::SoundVolume, "SoundVolume", 36, 1, Control::Text10, Kind::NumberBox},
    {Field::FxVolume, "FxVolume", 40, 1, Control::Text11, Kind::NumberBox},
    {Field::FxSwitch, "FxSwitch", 44, 1, Control::Check6, Kind::Switch},
    {Field::SoundSwitch, "SoundSwitch", 48, 1, Control::Check7, Kind::Switch},
    {Field::MusicSwitch, "MusicSwitch", 52, 1, Control::Check8, Kind::Switch},
}};

// What the walks need of the window's controls. Texts are UTF-8.
class FieldControls
{
public:
    virtual ~FieldControls() = default;

    virtual std::string numberText(Control control) const = 0;
    virtual void setNumberText(Control control, const std::string& text) = 0;

    virtual int switchState(Control control) const = 0;
    // fileByte is the byte the state was taken from; a byte above 2 has no
    // state of its own and is shown greyed.
    virtual void setSwitchState(Control control, int state, std::uint8_t fileByte) = 0;

    // A control whose field lies beyond the end of the open file.
    virtual void setAvailable(Control control, bool available) = 0;
};

// Fills every control from bytes, in table order. A row beyond the end of
// bytes is not read; its control is reported unavailable.
void ShowFields(const std::vector<std::uint8_t>& bytes, FieldControls& controls);

struct StoreResult {
    // The row whose number could not be stored, or nullptr when every row was.
    const FieldRow* failedRow = nullptr;

    bool stored() const { return failedRow == nullptr; }
};

// Stores every control into bytes, in table order. All or nothing: when a row's
// number cannot be stored, bytes are left exactly as they were and the row is
// named. Nothing outside the rows' bytes, and nothing beyond the end of bytes,
// is written; the byte of a greyed switch keeps a raw value above 2.
[[nodiscard]] StoreResult StoreFields(std::vector<std::uint8_t>& bytes,
                                      const FieldControls& controls);

} // namespace kelmora::settings
