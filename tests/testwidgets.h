// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Finding a window's controls by name, and typing into them, in the widget
// suites.
#pragma once

#include <QObject>
#include <QString>
#include <QTest>
#include <QWidget>

// The child of parent named name. A missing control ends the run: every later
// step would fail on it.
template <typename T = QWidget> T* child(const QObject& parent, const QString& name)
{
    T* c = parent.findChild<T*>(name);
    if (!c) {
        qFatal("no control %s", qPrintable(name));
    }
    return c;
}

// Types text into widget key by key, each key giving one character, as a
// keyboard layout or an input method that sends keys does. (QTest::keyClicks
// takes Latin-1 characters only.)
inline void typeKeys(QWidget* widget, const QString& text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
