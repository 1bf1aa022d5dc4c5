// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The look every machine shares: the bundled UI font and Qt's own dialog texts
// in Simplified Chinese, which the first message box needs already. (The icon
// comes with the window: see Money.)
#pragma once

class QApplication;

void applyAppearance(QApplication& app);
