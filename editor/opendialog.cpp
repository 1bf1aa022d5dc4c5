// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "editor/opendialog.h"

#include "editor/texts.h"
#include "system/systemdialog.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMimeDatabase>
#include <QProcessEnvironment>
#include <QScreen>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

using kelmora::places::Place;
using kelmora::places::systemDialogPlaces;
using kelmora::system::chooseFileWithSystemDialog;
using kelmora::system::DialogPlace;
using kelmora::system::SystemFileChoice;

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
    if (mime.isDefault()) {
        // A file of no known type (a settings file among them) is named as
        // Qt names what it cannot tell, in the program's translation: the
        // system's MIME data need not name it in Chinese (Debian 13's has
        // only "Unknown" for Simplified Chinese).
        return QCoreApplication::translate("QAbstractFileIconProvider", "Unknown");
    }
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

QVariant LocaleColumns::data(const QModelIndex& index, int role) const
{
    const QVariant shown = QIdentityProxyModel::data(index, role);
    const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
    if (role != Qt::DisplayRole || !files || shown.toString().isEmpty()) {
        return shown;
    }
    // What the model knows already: neither reads the disk.
    switch (index.column()) {
    case Size:
        return locale_.formattedDataSize(files->size(mapToSource(index)));
    case Modified:
        return locale_.toString(files->lastModified(mapToSource(index)), QLocale::ShortFormat);
    default:
        return shown;
    }
}

QString PlaceDelegate::labelFor(const QModelIndex& index) const
{
    const QString path = index.data(Qt::ToolTipRole).toString();
    return labels_.value(path, index.data(Qt::DisplayRole).toString());
}

void PlaceDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->text = labelFor(index);
}

bool usesSystemDialog()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("windows") || platform == QLatin1String("cocoa");
}

QSize fittedSize(QSize wanted, QSize room)
{
    return room.isValid() ? wanted.boundedTo(room) : wanted;
}

namespace
{

// The widget's frame inside the available area of its screen, as large as it
// was otherwise.
void fitToScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen) {
        return;
    }
    const QRect room = screen->availableGeometry();
    const QSize frame = window.frameGeometry().size() - window.size();
    const QSize inside = room.size() - frame;
    window.setMinimumSize(fittedSize(window.minimumSizeHint(), inside));
    window.resize(fittedSize(window.size(), inside));
    if (window.isVisible() && !room.contains(window.frameGeometry())) {
        const QRect at = window.frameGeometry();
        window.move(std::clamp(at.x(), room.left(), room.right() + 1 - at.width()),
                    std::clamp(at.y(), room.top(), room.bottom() + 1 - at.height()));
    }
}

// Qt sizes the date column of its list for an American date ("10/29/81
// 02:02PM"); the dialog's language writes a longer one ("2027/12/28 23:59").
// The column grows to hold it, and the dialog by as much, so that the other
// columns keep their room.
void fitDateColumn(QFileDialog& dialog)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) {
        return;
    }
    const QString longest = dialog.locale().toString(QDateTime(QDate(2027, 12, 28), QTime(23, 59)),
                                                     QLocale::ShortFormat);
    // An item view's text keeps this margin on either side (QCommonStyle).
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int needed = view->fontMetrics().horizontalAdvance(longest) + 2 * margin;
    QHeaderView* header = view->header();
    const int more = needed - header->sectionSize(LocaleColumns::Modified);
    if (more > 0) {
        header->resizeSection(LocaleColumns::Modified, needed);
        dialog.resize(dialog.width() + more, dialog.height());
    }
}

class FitOnShow : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            fitToScreen(*static_cast<QWidget*>(watched));
        }
        return false;
    }
};

} // namespace

// The home as the environment names it: a home on a share that does not
// answer must not hold the window, so its links are not followed here.
OpenDialog::OpenDialog(const QString& home)
    : home_(QDir::cleanPath(home)),
      places_(home_, QProcessEnvironment::systemEnvironment(), placeSearchTime)
{
}

OpenDialog::~OpenDialog() = default;

// The side bar leads into the home and the places where games keep their
// files (which: docs/code.md, "Where the side bar looks"), as far as the
// search has found them. The computer itself stays first, as Qt has it.
//
// Qt's own way of adding entries compares each new one with every entry
// before it and watches each folder, which grows with the square of their
// number; only the computer and the home go that way. The places are added as
// rows of the side bar's model at once, made like the home's row, and keep
// their labels (also as the name read out to screen readers).
void OpenDialog::fillSidebar(QFileDialog& dialog)
{
    const QUrl homeUrl = QUrl::fromLocalFile(home_);
    dialog.setSidebarUrls({QUrl(QStringLiteral("file:")), homeUrl});
    auto* sidebar = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    auto* model = sidebar ? qobject_cast<QStandardItemModel*>(sidebar->model()) : nullptr;
    if (!model) {
        return;
    }
    QHash<QString, QString> labels{{QDir::toNativeSeparators(home_), texts::homePlace}};
    const QModelIndex homeRow = model->index(1, 0);
    model->setData(homeRow, texts::homePlace, Qt::AccessibleTextRole);
    QMap<int, QVariant> made = model->itemData(homeRow);
    const auto urlRole = std::find_if(made.cbegin(), made.cend(), [&](const QVariant& value) {
        return value.userType() == QMetaType::QUrl && value.toUrl() == homeUrl;
    });
    if (urlRole == made.cend()) {
        return; // not the side bar this is written for: its home entry only
    }
    const int role = urlRole.key();
    made.insert(Qt::DecorationRole, iconProvider_.icon(QAbstractFileIconProvider::Folder));

    const QList<Place> places = places_.places();
    QList<QStandardItem*> rows;
    rows.reserve(places.size());
    for (const Place& place : places) {
        const QString native = QDir::toNativeSeparators(place.path);
        auto* row = new QStandardItem;
        for (auto it = made.cbegin(); it != made.cend(); ++it) {
            row->setData(*it, it.key());
        }
        row->setData(QUrl::fromLocalFile(place.path), role);
        row->setData(place.label, Qt::DisplayRole);
        row->setData(place.label, Qt::AccessibleTextRole);
        row->setData(native, Qt::ToolTipRole);
        rows << row;
        labels.insert(native, place.label);
    }
    model->invisibleRootItem()->appendRows(rows);

    sidebar->setItemDelegate(new PlaceDelegate(labels, sidebar));
    // Wide enough for the longest name beside its icon.
    int widest = 0;
    const QFontMetrics metrics = sidebar->fontMetrics();
    for (const QString& label : std::as_const(labels)) {
        widest = std::max(widest, metrics.horizontalAdvance(label));
    }
    const int icon = sidebar->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, sidebar);
    sidebar->setMinimumWidth(std::min(widest + 2 * icon + 16 + 2 * sidebar->frameWidth(), 260));
}

std::optional<QString> OpenDialog::choose(QWidget* parent, const QString& title,
                                          const FileFilter& filter, const QString& folder)
{
    // Where the system has a dialog of its own that a program can call, it is
    // asked for directly (why: system/systemdialog_win.cpp), with the game
    // places found at the top of its places. Where it cannot be made, Qt's
    // dialog below stands in for it.
    if (usesSystemDialog()) {
        QList<DialogPlace> given;
        for (const Place& place : systemDialogPlaces(places_.places())) {
            given << DialogPlace{place.label, place.path};
        }
        const SystemFileChoice choice =
            chooseFileWithSystemDialog(title, filter.description, filter.pattern, folder,
                                       parent ? static_cast<quintptr>(parent->winId()) : 0, given);
        if (choice.shown) {
            return choice.file;
        }
    }
    // A dialog for this choice only: while it lives its file-system model
    // watches every folder it has shown, and its name box takes the keyboard
    // focus, so nothing of it is kept once the choice is made.
    QFileDialog dialog(parent, title, folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog, !usesSystemDialog());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setIconProvider(&iconProvider_);
    dialog.setProxyModel(new LocaleColumns(dialog.locale(), &dialog));
    fitDateColumn(dialog);
    // Qt's dialog offers the files of the pattern that its filter's text
    // names in brackets.
    dialog.setNameFilter(filter.description);
    fillSidebar(dialog);
    // Never larger than the screen it opens on, whatever its scale: fitted
    // once before it is shown, and again with its frame once that is known.
    fitToScreen(dialog);
    FitOnShow fitOnShow;
    dialog.installEventFilter(&fitOnShow);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.selectedFiles().value(0);
}
