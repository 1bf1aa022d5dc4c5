// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The open dialog: the system's own where the system has one for programs to
// call (Windows), and everywhere else Qt's, made for this program: icons from
// file names only, sizes and dates in the window's language, a side bar with
// the places where games keep their files, and never larger than the screen.
//
// The side bar and the list's date column are reached through parts of
// Qt's dialog that Qt does not promise to keep; these are all this file
// relies on:
// - the side bar is the dialog's child QAbstractItemView named "sidebar";
// - its model is a QStandardItemModel with one row per entry, the computer
//   first and the home second after setSidebarUrls;
// - each row keeps its folder's URL under an item data role of Qt's own,
//   which is found by looking through the home row's data for the home's URL;
// - each row's tool tip is its folder's native path;
// - the list of files in its detail view is the child QTreeView "treeView",
//   whose header's fourth section is the date.
// Where one of them does not hold, the side bar has only the computer and the
// home, under Qt's names, without the game places, or the date column stays
// as Qt sized it; choosing a file is the same either way.
#pragma once

#include "editor/platform.h"
#include "places/gameplaces.h"

#include <QFileIconProvider>
#include <QHash>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QStyledItemDelegate>

#include <chrono>
#include <optional>

class QFileDialog;
class QWidget;

// How long the open dialog waits for the search for game places, counted
// from the program's start. Local disks answer in a few milliseconds; what
// has not answered by then (a network share whose server is gone, a disk
// spinning up) is left out of the side bar.
inline constexpr std::chrono::milliseconds placeSearchTime{1500};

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

// The open dialog's list in the dialog's own language, which is the window's:
// Qt's file-system model writes the sizes and dates of its columns in the
// system's locale, a Chinese player's English system giving "64 bytes" and
// "1/1/27 2:40 PM". The folder's own entries keep what Qt writes (a folder
// shows no size), and a row whose details are still being read stays empty.
class LocaleColumns : public QIdentityProxyModel
{
public:
    LocaleColumns(const QLocale& locale, QObject* parent)
        : QIdentityProxyModel(parent), locale_(locale)
    {
    }
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The columns of QFileSystemModel that are written here.
    enum Column { Size = 1, Modified = 3 };

private:
    QLocale locale_;
};

// Draws the open dialog's side bar with our own names for the places we put
// there ("Proton 1234560" instead of a row of "drive_c"). Qt names its own
// entries (the home) after their folder, renaming them whenever the folder
// changes, and puts the folder's whole path into the tool tip, which is what
// the name is looked up by.
class PlaceDelegate : public QStyledItemDelegate
{
public:
    PlaceDelegate(QHash<QString, QString> labels, QObject* parent)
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

class OpenDialog
{
public:
    // Starts the search for game places under home, so that it has run by
    // the time the dialog is first shown.
    explicit OpenDialog(const QString& home);
    ~OpenDialog();
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;

    // Shows a modal dialog over parent (none: on its own) with this title,
    // offering the files of filter, opening in folder; the chosen path, or
    // nothing when it was cancelled.
    std::optional<QString> choose(QWidget* parent, const QString& title, const FileFilter& filter,
                                  const QString& folder);

private:
    void fillSidebar(QFileDialog& dialog);

    NameOnlyIconProvider iconProvider_;
    QString home_;
    kelmora::places::GamePlaceSearch places_;
};
