// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "qtplatform.h"

#include "gameplaces.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcessEnvironment>
#include <QSettings>
#include <QStyle>

#include <algorithm>

QIcon NameOnlyIconProvider::icon(const QFileInfo& info) const
{
    return icon(info.isDir() ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
}

QString NameOnlyIconProvider::type(const QFileInfo& info) const
{
    if (!info.isFile()) {
        return QFileIconProvider::type(info); // drives and folders: no reading
    }
    const QMimeType mime =
        QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

QString PlaceLabels::labelFor(const QModelIndex& index) const
{
    const QString path = index.data(Qt::ToolTipRole).toString();
    return labels_.value(path, index.data(Qt::DisplayRole).toString());
}

void PlaceLabels::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = labelFor(index);
}

QtPlatform::QtPlatform(const QString& lockPath) : instance_(lockPath)
{
    // Qt's file dialog stores its history, last folder and view in the user's
    // settings when it is destroyed. The program keeps no settings and writes
    // no file but the one the user opened, so those settings go to a place
    // where no file can ever be made: a path below a device file.
#ifdef Q_OS_UNIX
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    }
#else
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("NUL:"));
#endif
}

QtPlatform::~QtPlatform() = default;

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

bool QtPlatform::anotherCopyRunning()
{
    return !instance_.acquire();
}

QString QtPlatform::executableDirectory() const
{
    return QCoreApplication::applicationDirPath();
}

// The description already shows its pattern in brackets, which is where the
// dialog takes the pattern from.
void QtPlatform::prepareOpenDialog(const QString& title, const QString& filterDescription,
                                   const QString& /*filterPattern*/, const QString& directory)
{
    dialogTitle_ = title;
    dialogFilter_ = filterDescription;
    dialogDirectory_ = directory;

    // The side bar leads into the places where games under Wine, Proton,
    // Lutris or Bottles keep their files, found afresh on each start. The
    // computer itself stays first, as Qt has it.
    sidebarUrls_ = {QUrl(QStringLiteral("file:"))};
    sidebarLabels_.clear();
    const QList<Place> places =
        findGamePlaces(QDir::homePath(), QProcessEnvironment::systemEnvironment());
    for (const Place& place : places) {
        sidebarUrls_.append(QUrl::fromLocalFile(place.path));
        sidebarLabels_.insert(QDir::toNativeSeparators(place.path), place.label);
    }
}

std::optional<QString> QtPlatform::chooseFile()
{
    if (dialogTitle_.isEmpty()) {
        return std::nullopt;
    }
    // A dialog for this choice only: while it lives its file-system model
    // watches every folder it has shown, and its name box takes the keyboard
    // focus, so nothing of it is kept once the choice is made. Only the folder
    // it was left in is remembered.
    QFileDialog dialog(parentForModal(), dialogTitle_, dialogDirectory_);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setIconProvider(&iconProvider_);
    dialog.setNameFilter(dialogFilter_);
    dialog.setSidebarUrls(sidebarUrls_);
    if (auto* sidebar = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"))) {
        sidebar->setItemDelegate(new PlaceLabels(sidebarLabels_, sidebar));
        // Wide enough for the longest name beside its icon.
        int widest = 0;
        for (const QString& label : std::as_const(sidebarLabels_)) {
            widest = std::max(widest, sidebar->fontMetrics().horizontalAdvance(label));
        }
        const int icon = sidebar->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, sidebar);
        sidebar->setMinimumWidth(std::min(widest + 2 * icon + 16 + 2 * sidebar->frameWidth(), 260));
    }
    if (dialog.exec() != QDialog::Accepted) {
        dialogDirectory_ = dialog.directory().absolutePath();
        return std::nullopt;
    }
    const QString chosen = dialog.selectedFiles().value(0);
    dialogDirectory_ = QFileInfo(chosen).absolutePath();
    return chosen;
}
