// The services of the desktop that the window uses: modal message boxes, the
// file-open dialog, whether another copy is running, and ending the program.
// The program's own implementation is QtPlatform; tests script every answer.
#pragma once

#include <QString>

#include <optional>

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

    virtual bool anotherCopyRunning() = 0;

    virtual QString executableDirectory() const = 0;

    // Settings of the open dialog, kept for every later chooseFile.
    virtual void prepareOpenDialog(const QString& title, const QString& filterDescription,
                                   const QString& filterPattern, const QString& directory) = 0;

    // Shows the open dialog; the chosen path, or nothing when it was cancelled.
    virtual std::optional<QString> chooseFile() = 0;

    // Ends the program at once: no further event is handled and nothing is saved.
    virtual void endProgram() = 0;
};
