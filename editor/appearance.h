// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The look every machine shares: the bundled UI font, the window icon, and
// Qt's own dialog texts in Simplified Chinese.
#pragma once

class QApplication;

void applyAppearance(QApplication& app);
