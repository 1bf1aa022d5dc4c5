// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The desktop services as the program uses them: Qt's message boxes and file
// dialog, and a per-user lock.
#pragma once

#include "platform.h"
#include "singleinstance.h"

#include <QFileIconProvider>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QUrl>

class QWidget;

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
// there ("Proton 1234560" instead of a row of "drive_c"). Qt names each entry
// after its folder and puts the folder's whole path into the tool tip, which is
// what the name is looked up by.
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
    void findPlaces();

    SingleInstance instance_;
    QPointer<QWidget> window_;
    NameOnlyIconProvider iconProvider_;
    bool placesFound_ = false;
    QList<QUrl> sidebarUrls_;
    QHash<QString, QString> sidebarLabels_;
};
