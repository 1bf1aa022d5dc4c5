// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// A Platform whose every answer the test sets beforehand, and which records
// what the window asked of it.
#pragma once

#include "platform.h"

#include <QHash>
#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

struct ScriptedPlatform : Platform {
    struct Message {
        QString text;
        QString title;
        MessageIcon icon;
    };

    // Answers
    bool otherCopy = false;
    QString exeDir = QStringLiteral("/opt/kelmora/bin");
    QList<std::optional<QString>> choices; // one per dialog, in order; nullopt cancels
    // The copy Windows keeps of a chosen path for old programs, by path; or,
    // with systemCopies, the system's own answer, as the program gets it.
    QHash<QString, QString> copies;
    bool systemCopies = false;

    // Record
    QList<Message> messages;
    QStringList dialogSettings; // title, filter and folder of the last dialog
    int dialogsShown = 0;

    // Runs while a message box would be open, to look at the window then.
    std::function<void(const Message&)> whileMessageOpen;

    void showMessage(const QString& text, const QString& title, MessageIcon icon) override
    {
        messages.append({text, title, icon});
        if (whileMessageOpen) {
            whileMessageOpen(messages.last());
        }
    }
    bool anotherCopyRunning() override { return otherCopy; }
    QString executableDirectory() const override { return exeDir; }
    QString fileToEdit(const QString& path) const override
    {
        return systemCopies ? Platform::fileToEdit(path) : copies.value(path, path);
    }
    std::optional<QString> chooseFile(const QString& title, const QString& filter,
                                      const QString& folder) override
    {
        dialogSettings = {title, filter, folder};
        ++dialogsShown;
        return choices.isEmpty() ? std::nullopt : choices.takeFirst();
    }

    QStringList messageTexts() const
    {
        QStringList out;
        for (const Message& m : messages) {
            out << m.text;
        }
        return out;
    }
};
