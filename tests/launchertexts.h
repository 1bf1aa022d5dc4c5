// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The texts of launchers' files as the tests write them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text written with ' for ", to keep the rows readable.
inline QByteArray quoted(const char* text)
{
    return QByteArray(text).replace('\'', '"');
}

// A Steam libraryfolders.vdf naming these libraries, as Steam writes it.
inline QByteArray libraryList(const QStringList& libraries)
{
    QByteArray vdf = "\"libraryfolders\"\n{\n\t\"contentstatsid\"\t\t\"-1\"\n";
    for (qsizetype i = 0; i < libraries.size(); ++i) {
        vdf += "\t\"" + QByteArray::number(i) + "\"\n\t{\n\t\t\"path\"\t\t\"" +
               libraries[i].toUtf8() + "\"\n\t\t\"label\"\t\t\"\"\n\t\t\"apps\"\n\t\t{\n" +
               "\t\t\t\"228980\"\t\t\"1234\"\n\t\t}\n\t}\n";
    }
    return vdf + "}\n";
}

// A Steam appmanifest_<id>.acf, its name and folder left out when empty.
inline QByteArray appManifest(const char* id, const char* name, const char* dir)
{
    QByteArray acf =
        "\"AppState\"\n{\n\t\"appid\"\t\t\"" + QByteArray(id) + "\"\n\t\"Universe\"\t\t\"1\"\n";
    if (*name) {
        acf += "\t\"name\"\t\t\"" + QByteArray(name) + "\"\n";
    }
    if (*dir) {
        acf += "\t\"installdir\"\t\t\"" + QByteArray(dir) + "\"\n";
    }
    return acf + "}\n";
}
