// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// A whole file's bytes, read or written in one go by the tests, and bytes
// to fill test files with.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The file's bytes; empty when it cannot be read.
inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the file hold exactly bytes.
inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// length bytes of which no two neighbours are alike, different for each seed.
inline QByteArray pattern(qsizetype length, int seed)
{
    QByteArray bytes(length, Qt::Uninitialized);
    for (qsizetype i = 0; i < length; ++i) {
        bytes[i] = static_cast<char>(seed + 7 * i);
    }
    return bytes;
}
