// Plain-data stand-in for the window's controls.
#pragma once

#include "fieldtable.h"

#include <map>
#include <set>
#include <string>
#include <vector>

struct FakeControls : kelmora::settings::FieldControls {
    using Control = kelmora::settings::Control;

    std::map<Control, std::string> texts;
    std::map<Control, int> states;
    std::map<Control, int> fileBytes;
    std::set<Control> unavailable;
    std::vector<Control> shown; // every control in the order the walk set it

    std::string numberText(Control c) const override { return texts.at(c); }
    void setNumberText(Control c, const std::string& text) override
    {
        texts[c] = text;
        shown.push_back(c);
    }
    int switchState(Control c) const override { return states.at(c); }
    void setSwitchState(Control c, int state, std::uint8_t fileByte) override
    {
        states[c] = state;
        fileBytes[c] = fileByte;
        shown.push_back(c);
    }
    void setAvailable(Control c, bool available) override
    {
        if (available) {
            unavailable.erase(c);
        } else {
            unavailable.insert(c);
        }
    }
};
