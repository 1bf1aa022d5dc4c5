// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The services of the desktop that the window uses: modal message boxes, the
// file-open dialog and whether another copy is running. The program's own
// implementation is QtPlatform; tests script every answer.
//
// Ending the program is not a service here: the program ends itself only
// during start-up, before the event loop runs, and Money::StartUp says so by
// its result, on which main() returns. Afterwards the player ends it by
// closing the window, whenever no message box or dialog of it is up, and the
// event loop returns.
#pragma once

#include "system/virtualstore.h"

#include <QString>

#include <optional>

// The one kind of file the open dialog offers: the name it shows (which, as
// Qt's dialog reads it, names the pattern in brackets) and the pattern of the
// file names.
struct FileFilter {
    QString description;
    QString pattern;
};

enum class MessageIcon {
    None,        // no icon
    Information, // the information icon
};

class Platform
{
public:
    virtual ~Platform() = default;

    // A modal box with an OK button only; returns once the user confirmed it.
    virtual void showMessage(const QString& text, const QString& title, MessageIcon icon) = 0;

    // Whether another copy of the program runs for this user. When none does,
    // this copy becomes the one that later copies see; when it cannot be told,
    // the answer is no.
    virtual bool anotherCopyRuns() = 0;

    virtual QString executableDirectory() const = 0;

    // Shows the open dialog with this title and this one filter, opening in
    // folder; the chosen path, or nothing when it was cancelled.
    virtual std::optional<QString> chooseFile(const QString& title, const FileFilter& filter,
                                              const QString& folder) = 0;

    // The file that is opened and saved when path is chosen: the copy that
    // Windows keeps of it for old programs, which is what the game reads,
    // when there is one; else path itself.
    virtual QString fileToEdit(const QString& path) const
    {
        return kelmora::system::virtualStoreTwin(path).value_or(path);
    }
};
