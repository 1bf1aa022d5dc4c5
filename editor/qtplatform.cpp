// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "editor/qtplatform.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QWidget>

QtPlatform::QtPlatform() : dialog_(QDir::homePath()) {}

QtPlatform::~QtPlatform() = default;

// The window pointer is a QPointer, which turns null when the window is destroyed, so a deleted
// window is never handed out. A window that is unset or still hidden also gives null, and the box
// or dialog then stands on its own.
QWidget* QtPlatform::parentForModal() const
{
    return window_ && window_->isVisible() ? window_.data() : nullptr;
}

void QtPlatform::showMessage(const QString& text, const QString& title, MessageIcon icon)
{
    QMessageBox box(icon == MessageIcon::Information ? QMessageBox::Information
                                                     : QMessageBox::NoIcon,
                    title, text, QMessageBox::Ok, parentForModal());
    box.exec();
}

bool QtPlatform::anotherCopyRuns()
{
    return guard_.anotherCopyRuns();
}

QString QtPlatform::executableDirectory() const
{
    // Qt knows this folder only once the application object exists; before that it returns an
    // empty string.
    return QCoreApplication::applicationDirPath();
}

std::optional<QString> QtPlatform::chooseFile(const QString& title, const FileFilter& filter,
                                              const QString& folder)
{
    return dialog_.choose(parentForModal(), title, filter, folder);
}
