// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The look every machine shares: the bundled UI font, the window icon, and
// Qt's own dialog texts in Simplified Chinese where Qt's translations exist.
#pragma once

#include <QImage>
#include <QList>

#include <future>

class QApplication;

// All of it at once, on this thread.
void applyAppearance(QApplication& app);

// The same in steps, so that start-up goes on while the icon file's images
// are decoded on a thread of their own: start the decoding, apply the font
// and the translations, and set the icon before the first window shows.
std::future<QList<QImage>> startIconDecoding();
void applyFontAndTranslations(QApplication& app);
void applyIcon(const QList<QImage>& images);
