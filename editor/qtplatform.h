// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The desktop services as the program uses them: Qt's message boxes and file
// dialog, and a per-user lock.
#pragma once

#include "gameplaces.h"
#include "platform.h"
#include "singleinstance.h"

#include <QFileIconProvider>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QUrl>

#include <chrono>
#include <memory>

class QFileDialog;
class QWidget;

// How long the open dialog waits for the search for game places, counted
// from the program's start. Local disks answer in a few milliseconds; what
// has not answered by then (a network share whose server is gone, a disk
// spinning up) is left out of the side bar.
inline constexpr std::chrono::milliseconds PlaceSearchTime{1500};

// Whether the open dialog is the system's own: on Windows and macOS, where
// it is what users know. Everywhere else it is Qt's, whose side bar carries
// the game places whatever dialogs the desktop's theme would bring.
bool usesSystemDialog();

// The size a window wanting this size may have on a screen with this much
// room: no larger than the room, and otherwise as wanted.
QSize fittedSize(QSize wanted, QSize room);

// Icons and type names decided from a file's name alone. Qt's own provider
// may read a file to guess its type, and reading a special file (a pipe, a
// device under /proc) can block the listing for good.
class NameOnlyIconProvider : public QFileIconProvider
{
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;
};

// Draws the open dialog's side bar with our own names for the places we put
// there ("Proton 1234560" instead of a row of "drive_c"). Qt names its own
// entries (the home) after their folder, renaming them whenever the folder
// changes, and puts the folder's whole path into the tool tip, which is what
// the name is looked up by.
class PlaceLabels : public QStyledItemDelegate
{
public:
    PlaceLabels(QHash<QString, QString> labels, QObject* parent)
        : QStyledItemDelegate(parent), labels_(std::move(labels))
    {
    }
    // The name the entry at index shows.
    QString labelFor(const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QHash<QString, QString> labels_; // native path -> name
};

class QtPlatform : public Platform
{
public:
    // Starts the search for game places, so that it has run while the
    // caution box was read.
    explicit QtPlatform(const QString& lockPath = SingleInstance::defaultLockPath());
    ~QtPlatform() override;

    // Message boxes and the dialog belong to this window once it is shown.
    void setWindow(QWidget* window) { window_ = window; }

    void showMessage(const QString& text, const QString& title, MessageIcon icon) override;
    bool anotherCopyRunning() override;
    QString executableDirectory() const override;
    std::optional<QString> chooseFile(const QString& title, const QString& filter,
                                      const QString& folder) override;

private:
    QWidget* parentForModal() const;
    void fillSidebar(QFileDialog& dialog);

    SingleInstance instance_;
    QPointer<QWidget> window_;
    NameOnlyIconProvider iconProvider_;
    QString home_;
    GamePlaceSearch places_;
};
