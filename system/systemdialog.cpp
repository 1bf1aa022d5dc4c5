// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "systemdialog.h"

#include "virtualstore.h"

// Builds the list in one pass, so a twin directly follows the place it copies, and the suffix
// tells their labels apart.
QList<Place> systemDialogPlaces(const QList<Place>& places)
{
    QList<Place> given;
    for (const Place& place : places) {
        given << place;
        if (const std::optional<QString> twin = virtualStoreTwin(place.path)) {
            given << Place{place.label + QStringLiteral(" (VirtualStore)"), *twin};
        }
    }
    return given;
}
