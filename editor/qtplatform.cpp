// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "qtplatform.h"

#include "gameplaces.h"
#include "texts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QProcessEnvironment>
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

QtPlatform::QtPlatform(const QString& lockPath) : instance_(lockPath) {}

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

// The side bar leads into the home and the places where games under Wine,
// Proton, Lutris or Bottles keep their files, found once for the program's
// run, at the first dialog. The computer itself stays first, as Qt has it.
void QtPlatform::findPlaces()
{
    placesFound_ = true;
    const QString canonicalHome = QFileInfo(QDir::homePath()).canonicalFilePath();
    const QString home = canonicalHome.isEmpty() ? QDir::homePath() : canonicalHome;
    sidebarUrls_ = {QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(home)};
    sidebarLabels_ = {{QDir::toNativeSeparators(home), texts::HomePlace}};
    const QList<Place> places = findGamePlaces(home, QProcessEnvironment::systemEnvironment());
    for (const Place& place : places) {
        sidebarUrls_.append(QUrl::fromLocalFile(place.path));
        sidebarLabels_.insert(QDir::toNativeSeparators(place.path), place.label);
    }
}

std::optional<QString> QtPlatform::chooseFile(const QString& title, const QString& filter,
                                              const QString& folder)
{
    if (!placesFound_) {
        findPlaces();
    }
    // A dialog for this choice only: while it lives its file-system model
    // watches every folder it has shown, and its name box takes the keyboard
    // focus, so nothing of it is kept once the choice is made.
    QFileDialog dialog(parentForModal(), title, folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setIconProvider(&iconProvider_);
    dialog.setNameFilter(filter);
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
        return std::nullopt;
    }
    return dialog.selectedFiles().value(0);
}
