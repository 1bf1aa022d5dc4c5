// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// A check box with the three states the settings file stores: 0 clear,
// 1 set, 2 greyed. A click turns clear into set, set into clear, and greyed
// into set; only the program makes a box greyed.
#pragma once

#include <QCheckBox>

#include <cstdint>

class SwitchBox : public QCheckBox
{
    Q_OBJECT

public:
    explicit SwitchBox(QWidget* parent = nullptr);

    int state() const;
    // Shows a state taken from fileByte; a byte above 2 has no state of its
    // own, and its value is told to screen readers while the box stays greyed.
    void setFileState(int state, std::uint8_t fileByte);

protected:
    void nextCheckState() override;
};
