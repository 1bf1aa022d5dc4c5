// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Plain-data stand-in for the window's controls.
#pragma once

#include "settings/fieldtable.h"

#include <map>
#include <set>
#include <string>
#include <vector>

// Holds in plain containers what is set through the FieldControls interface, so that a test can
// fill them, run code against the interface and compare afterwards.
struct FakeControls : kelmora::settings::FieldControls {
    using Field = kelmora::settings::Field;
    using SwitchState = kelmora::settings::SwitchState;

    std::map<Field, std::string> texts;
    std::map<Field, SwitchState> states;
    std::map<Field, int> fileBytes;
    std::set<Field> unavailable;
    std::vector<Field> shown; // every control in the order the walk set it

    // at() throws for a field that has no text yet, so a read of an unfilled control cannot pass
    // as an empty one.
    std::string numberText(Field c) const override { return texts.at(c); }
    void setNumberText(Field c, const std::string& text) override
    {
        texts[c] = text;
        shown.push_back(c);
    }
    SwitchState switchState(Field c) const override { return states.at(c); }
    void setSwitchState(Field c, SwitchState state, std::uint8_t fileByte) override
    {
        states[c] = state;
        fileBytes[c] = fileByte;
        shown.push_back(c);
    }
    void setAvailable(Field c, bool available) override
    {
        // Only refusals are stored: a field never mentioned counts as available, and this call
        // leaves no trace in shown.
        if (available) {
            unavailable.erase(c);
        } else {
            unavailable.insert(c);
        }
    }
};
