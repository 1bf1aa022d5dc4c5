// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// A check box with the three states the settings file stores. A click turns
// Clear into Set, Set into Clear, and Greyed into Set; only the program makes
// a box Greyed.
#pragma once

#include "settings/fieldtable.h"

#include <QCheckBox>

#include <cstdint>

class SwitchBox : public QCheckBox
{
    Q_OBJECT

public:
    using SwitchState = kelmora::settings::SwitchState;

    explicit SwitchBox(QWidget* parent = nullptr);

    SwitchState state() const;
    // Shows a state taken from fileByte; a byte above 2 has no state of its
    // own, and its value is told to screen readers while the box stays greyed.
    void setFileState(SwitchState state, std::uint8_t fileByte);

signals:
    // Every change of state, by the user or by the program.
    void switchStateChanged(kelmora::settings::SwitchState state);

protected:
    void nextCheckState() override;
};
