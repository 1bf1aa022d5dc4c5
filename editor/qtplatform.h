// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The desktop services as the program uses them: Qt's message boxes, the open
// dialog of opendialog.h, the program's folder and the per-user single-copy guard.
#pragma once

#include "editor/opendialog.h"
#include "editor/platform.h"
#include "system/singleinstance.h"

#include <QPointer>

class QWidget;

class QtPlatform : public Platform
{
public:
    // Starts the search for the open dialog's game places, so that it has
    // run while the caution box was read.
    QtPlatform();
    ~QtPlatform() override;

    // Message boxes and the dialog belong to this window once it is shown.
    void setWindow(QWidget* window) { window_ = window; }

    void showMessage(const QString& text, const QString& title, MessageIcon icon) override;
    bool anotherCopyRuns() override;
    QString executableDirectory() const override;
    std::optional<QString> chooseFile(const QString& title, const FileFilter& filter,
                                      const QString& folder) override;

private:
    QWidget* parentForModal() const;

    kelmora::system::SingleInstance guard_;
    QPointer<QWidget> window_;
    OpenDialog dialog_;
};
