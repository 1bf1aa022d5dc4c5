// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// A Platform whose every answer the test sets beforehand, and which records
// what the window asked of it.
#pragma once

#include "editor/platform.h"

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
    // Sets the answers of the next dialogs as a new list: an initializer list
    // assigned over a list that has had answers taken trips an assertion of
    // Qt 6.8's debug build.
    void answerDialogs(QList<std::optional<QString>> answers) { choices = std::move(answers); }
    // The copy Windows keeps of a chosen path for old programs, by path; or,
    // with systemCopies, the system's own answer, as the program gets it.
    QHash<QString, QString> copies;
    bool systemCopies = false;

    // Record
    QList<Message> messages;
    struct Dialog {
        QString title;
        FileFilter filter;
        QString folder;
    };
    Dialog lastDialog; // as the last dialog was asked for
    int dialogsShown = 0;

    // Runs while a message box would be open, to look at the window then.
    std::function<void(const Message&)> whileMessageOpen;

    void showMessage(const QString& text, const QString& title, MessageIcon icon) override
    {
        messages.append({.text = text, .title = title, .icon = icon});
        if (whileMessageOpen) {
            whileMessageOpen(messages.last());
        }
    }
    bool anotherCopyRuns() override { return otherCopy; }
    QString executableDirectory() const override { return exeDir; }
    QString fileToEdit(const QString& path) const override
    {
        return systemCopies ? Platform::fileToEdit(path) : copies.value(path, path);
    }
    std::optional<QString> chooseFile(const QString& title, const FileFilter& filter,
                                      const QString& folder) override
    {
        lastDialog = {.title = title, .filter = filter, .folder = folder};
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
