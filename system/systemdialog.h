// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The system's own file-open dialog, asked for directly where the system has
// one for programs to call (Windows), so that the program leaves nothing in
// the registry (why: systemdialog_win.cpp).
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace kelmora::system
{

struct SystemFileChoice {
    bool shown = false;          // false: no such dialog here, or it could not be made
    std::optional<QString> file; // the chosen file; nothing when cancelled
};

// A folder the dialog offers at the top of its places, and the label the
// caller gave it (the system's dialog shows a folder by its own name).
struct DialogPlace {
    QString label;
    QString path;
};

// A modal dialog over the window owner (0: none), titled title, offering
// files that match pattern under the name description, opening in folder,
// with places at the top of its places, in their order.
SystemFileChoice chooseFileWithSystemDialog(const QString& title, const QString& description,
                                            const QString& pattern, const QString& folder,
                                            quintptr owner, const QList<DialogPlace>& places);

} // namespace kelmora::system
