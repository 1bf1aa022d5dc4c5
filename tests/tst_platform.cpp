// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The desktop services as the program uses them: the real message box and open
// dialog, answered from inside their modal loops. The single-copy guard has
// tests of its own.
#include "editor/appearance.h"
#include "editor/opendialog.h"
#include "editor/qtplatform.h"
#include "system/process.h"
#include "tests/wholefile.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <functional>
#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#include <memory>

Q_DECLARE_METATYPE(MessageIcon)

namespace
{

// Runs answer on the modal widget of type T as soon as it is open. When none
// opens within a few seconds, whatever modal widget is open is closed so that
// the call under test returns; the result then reads false and the test fails
// on it.
template <typename T> std::shared_ptr<bool> whenOpen(std::function<void(T*)> answer)
{
    auto answered = std::make_shared<bool>(false);
    auto* poll = new QTimer;
    const QDeadlineTimer deadline(5000);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer, answered, deadline] {
        if (auto* modal = qobject_cast<T*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            *answered = true;
            answer(modal);
        } else if (deadline.hasExpired()) {
            poll->stop();
            poll->deleteLater();
            if (QWidget* other = QApplication::activeModalWidget()) {
                other->close();
            }
        }
    });
    poll->start(10);
    return answered;
}

const FileFilter cfgFiles{.description = QStringLiteral("cfg文件(*.cfg)"),
                          .pattern = QStringLiteral("*.cfg")};

// Shows the open dialog of platform opening in folder, runs look on it once
// it is open and cancels it; whether all of that happened.
bool lookIntoDialog(QtPlatform& platform, const QString& folder,
                    const std::function<void(QFileDialog*)>& look,
                    const QString& title = QStringLiteral("t"))
{
    const auto answered = whenOpen<QFileDialog>([&](QFileDialog* dialog) {
        look(dialog);
        dialog->reject();
    });
    const bool cancelled = platform.chooseFile(title, cfgFiles, folder) == std::nullopt;
    return *answered && cancelled;
}

// How many inotify instances the process holds (each file-system watcher has
// one), or -1 where that cannot be told.
int inotifyInstances()
{
#ifdef Q_OS_LINUX
    int count = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        count += fd.symLinkTarget().endsWith(QLatin1String("inotify")) ? 1 : 0;
    }
    return count;
#else
    return -1;
#endif
}

} // namespace

class TestPlatform : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;

private slots:
    // As the program does before its first dialog.
    void initTestCase() { kelmora::system::keepNoToolkitSettings(); }

    void messageBoxHasOkOnly_data()
    {
        QTest::addColumn<MessageIcon>("icon");
        QTest::addColumn<QMessageBox::Icon>("shown");
        QTest::newRow("no icon") << MessageIcon::None << QMessageBox::NoIcon;
        QTest::newRow("information") << MessageIcon::Information << QMessageBox::Information;
    }
    void messageBoxHasOkOnly()
    {
        QFETCH(MessageIcon, icon);
        QFETCH(QMessageBox::Icon, shown);
        QtPlatform platform;
        QString title, text;
        QMessageBox::Icon seenIcon{};
        qsizetype buttons = 0;
        const auto answered = whenOpen<QMessageBox>([&](QMessageBox* box) {
            title = box->windowTitle();
            text = box->text();
            seenIcon = box->icon();
            buttons = box->buttons().size();
            box->button(QMessageBox::Ok)->click();
        });
        platform.showMessage(QStringLiteral("程序已经运行！"), QStringLiteral("凸 -_- 凸"), icon);
        QVERIFY(*answered);
        QCOMPARE(title, QStringLiteral("凸 -_- 凸"));
        QCOMPARE(text, QStringLiteral("程序已经运行！"));
        QCOMPARE(seenIcon, shown);
        QCOMPARE(buttons, 1);
    }

    void openDialog()
    {
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("game")));
        const QString chosen = dir_.filePath(QStringLiteral("game/game.cfg"));
        QVERIFY(QFile(chosen).open(QIODevice::WriteOnly));
        const int watchesBefore = inotifyInstances();
        QtPlatform platform;
        QStringList filters;
        QString title, directory;
        QVERIFY(lookIntoDialog(
            platform, dir_.path(),
            [&](QFileDialog* dialog) {
                title = dialog->windowTitle();
                filters = dialog->nameFilters();
                directory = dialog->directory().absolutePath();
            },
            QStringLiteral("选择要打开的cfg文件！")));
        QCOMPARE(title, QStringLiteral("选择要打开的cfg文件！"));
        QCOMPARE(filters, QStringList{QStringLiteral("cfg文件(*.cfg)")});
        QCOMPARE(directory, QDir(dir_.path()).absolutePath());

        bool typed = false;
        const auto answered = whenOpen<QFileDialog>([&](QFileDialog* dialog) {
            // as a user types the name into the dialog
            if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                name->setText(chosen);
                typed = true;
            }
            static_cast<QDialog*>(dialog)->accept(); // QFileDialog hides its override
        });
        const std::optional<QString> result =
            platform.chooseFile(QStringLiteral("t"), cfgFiles, dir_.path());
        QVERIFY(*answered);
        QVERIFY(typed);
        QCOMPARE(result, std::optional(chosen));

        // Nothing of the dialog outlives the choice: no window, no watches on
        // the folders it showed.
        for (QWidget* w : QApplication::topLevelWidgets()) {
            QVERIFY2(!qobject_cast<QFileDialog*>(w), "a file dialog is still alive");
        }
        if (watchesBefore >= 0) {
            QCOMPARE(inotifyInstances(), watchesBefore);
        }

        // nor any settings of the dialog's on disk
        const QSettings dialogSettings(QSettings::UserScope, QStringLiteral("QtProject"));
        QVERIFY2(!QFileInfo::exists(dialogSettings.fileName()),
                 qPrintable(dialogSettings.fileName()));
    }

    // The side bar leads into the games and prefixes found under the user's
    // home, each under a name that tells it apart from the other drive_c
    // folders, shown and read out alike. The dialog is Qt's own whatever
    // platform theme is loaded, or there would be no side bar of ours.
    void dialogSideBarShowsPlaces()
    {
#ifdef Q_OS_WIN
        QSKIP("no Wine prefixes to find on Windows, whose home is not $HOME");
#endif
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString steam = home.filePath(QStringLiteral(".local/share/Steam/steamapps"));
        const QString wine = home.filePath(QStringLiteral(".wine/drive_c"));
        const QString proton = steam + QStringLiteral("/compatdata/1234560/pfx/drive_c");
        const QString game = steam + QStringLiteral("/common/Some Game");
        for (const QString& dir : {wine, proton, game}) {
            QVERIFY(QDir().mkpath(dir));
        }
        QVERIFY(writeAll(steam + QStringLiteral("/appmanifest_1234560.acf"),
                         "\"AppState\" { \"appid\" \"1234560\" \"name\" \"Some \u202eGame\" "
                         "\"installdir\" \"Some Game\" }"));
        const QByteArray oldHome = qgetenv("HOME");
        const QByteArray oldPrefix = qgetenv("WINEPREFIX");
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("WINEPREFIX");
        const auto restore = qScopeGuard([&] {
            qputenv("HOME", oldHome);
            if (!oldPrefix.isEmpty()) {
                qputenv("WINEPREFIX", oldPrefix);
            }
        });
        QtPlatform platform;

        QStringList shown, spoken;
        QList<QUrl> urls;
        QString directory;
        QVERIFY(lookIntoDialog(platform, dir_.path(), [&](QFileDialog* dialog) {
            urls = dialog->sidebarUrls();
            directory = dialog->directory().absolutePath();
            auto* sidebar = dialog->findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
            const auto* labels =
                sidebar ? dynamic_cast<PlaceDelegate*>(sidebar->itemDelegate()) : nullptr;
            for (int row = 0; labels && row < sidebar->model()->rowCount(); ++row) {
                shown << labels->labelFor(sidebar->model()->index(row, 0));
            }
            QAccessibleInterface* list =
                sidebar ? QAccessible::queryAccessibleInterface(sidebar) : nullptr;
            for (int i = 0; list && i < list->childCount(); ++i) {
                spoken << list->child(i)->text(QAccessible::Name);
            }
        }));
        const QString canonicalHome = QFileInfo(home.path()).canonicalFilePath();
        QCOMPARE(urls,
                 (QList<QUrl>{QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(canonicalHome),
                              QUrl::fromLocalFile(QFileInfo(game).canonicalFilePath()),
                              QUrl::fromLocalFile(QFileInfo(wine).canonicalFilePath()),
                              QUrl::fromLocalFile(QFileInfo(proton).canonicalFilePath())}));
        const QStringList labels{QStringLiteral("主文件夹"), QStringLiteral("Some Game"),
                                 QStringLiteral("Wine .wine"), QStringLiteral("Proton: Some Game")};
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.mid(1), labels);
        QCOMPARE(spoken.size(), 5);
        QCOMPARE(spoken.mid(1), labels);
        QCOMPARE(directory, QDir(dir_.path()).absolutePath()); // still opens where it should
    }

    // The dialog's columns read in the window's language, Chinese, whatever the system's locale:
    // CTest runs this once more with the locale C, en_US.UTF-8 and zh_CN.UTF-8.
    void dialogColumnsReadInChinese_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("date"); // none: not compared
        // (A folder's time cannot be set on Windows; its date is the file's column.)
        QTest::newRow("folder") << QStringLiteral("game") << QStringLiteral("文件夹") << QString()
                                << QString();
        QTest::newRow("settings file")
            << QStringLiteral("game.cfg") << QStringLiteral("未知") << QStringLiteral("64 字节")
            << QStringLiteral("2027/12/28 14:40");
    }
    void dialogColumnsReadInChinese()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, size);
        QFETCH(QString, date);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("game")));
        QVERIFY(writeAll(folder.filePath(QStringLiteral("game.cfg")), QByteArray(64, '\0')));
        QFile file(folder.filePath(QStringLiteral("game.cfg")));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(QDateTime(QDate(2027, 12, 28), QTime(14, 40)),
                                 QFileDevice::FileModificationTime));
        file.close();

        applyAppearance(*qApp); // the program's font and Chinese texts, as it shows the dialog
        QtPlatform platform;
        QStringList shown;
        int dateWidth = 0;
        int dateNeeds = 0;
        QVERIFY(lookIntoDialog(platform, folder.path(), [&](QFileDialog* dialog) {
            auto* view = dialog->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
            QVERIFY(view);
            const QAbstractItemModel* model = view->model();
            // The rows come as the model reads the folder, their types a moment later.
            const auto row = [&]() -> QModelIndex {
                const QModelIndex root = view->rootIndex();
                for (int r = 0; r < model->rowCount(root); ++r) {
                    const QModelIndex at = model->index(r, 0, root);
                    if (at.data().toString() == name && !at.siblingAtColumn(2).data().isNull() &&
                        !at.siblingAtColumn(2).data().toString().isEmpty()) {
                        return at;
                    }
                }
                return {};
            };
            QVERIFY(QTest::qWaitFor([&] { return row().isValid(); }, 5000));
            const QModelIndex at = row();
            for (int column : {2, 1, 3}) {
                shown << at.siblingAtColumn(column).data().toString();
            }
            if (date.isNull()) {
                shown.removeLast();
            }
            // and the date is shown whole, not cut short
            const QModelIndex dateCell = at.siblingAtColumn(3);
            dateWidth = view->visualRect(dateCell).width();
            dateNeeds = view->sizeHintForIndex(dateCell).width();
        }));
        // All three at once, so that a failure shows each column.
        QCOMPARE(shown.join(QStringLiteral(" | ")),
                 (date.isNull() ? QStringList{type, size} : QStringList{type, size, date})
                     .join(QStringLiteral(" | ")));
        QVERIFY2(dateNeeds > 0 && dateWidth >= dateNeeds,
                 qPrintable(QStringLiteral("the date needs %1 px, its column has %2")
                                .arg(dateNeeds)
                                .arg(dateWidth)));
    }

    // However small the screen, the dialog fits on it. CTest runs this once
    // more on a screen of 640 by 400 (1280 by 800 at twice the scale).
    void dialogFitsTheScreen()
    {
        applyAppearance(*qApp); // the program's font and Chinese texts, as it shows the dialog
        QtPlatform platform;
        QSize size, room;
        QVERIFY(lookIntoDialog(platform, dir_.path(), [&](QFileDialog* dialog) {
            size = dialog->frameGeometry().size();
            room = dialog->screen()->availableGeometry().size();
        }));
        QVERIFY2(size.width() <= room.width() && size.height() <= room.height(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(size.width())
                                .arg(size.height())
                                .arg(room.width())
                                .arg(room.height())));
    }

    void fitsSize_data()
    {
        QTest::addColumn<QSize>("wanted");
        QTest::addColumn<QSize>("room");
        QTest::addColumn<QSize>("fitted");
        QTest::newRow("room enough") << QSize(600, 400) << QSize(1280, 800) << QSize(600, 400);
        QTest::newRow("too high") << QSize(600, 836) << QSize(1280, 800) << QSize(600, 800);
        QTest::newRow("too wide and high")
            << QSize(1200, 836) << QSize(640, 400) << QSize(640, 400);
        QTest::newRow("no screen") << QSize(600, 400) << QSize() << QSize(600, 400);
    }
    void fitsSize()
    {
        QFETCH(QSize, wanted);
        QFETCH(QSize, room);
        QFETCH(QSize, fitted);
        QCOMPARE(fittedSize(wanted, room), fitted);
    }

    // Listing a folder never reads a file: a pipe without a writer, which
    // blocks whoever opens it, gets its icon and type from its name.
    void dialogIconsComeFromNamesOnly()
    {
#ifdef Q_OS_UNIX
        const QString fifo = dir_.filePath(QStringLiteral("pipe.cfg"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0600) == 0);
        QtPlatform platform;
        bool named = false;
        QString type;
        QVERIFY(lookIntoDialog(platform, dir_.path(), [&](QFileDialog* dialog) {
            const QAbstractFileIconProvider* provider = dialog->iconProvider();
            named = dynamic_cast<const NameOnlyIconProvider*>(provider) != nullptr;
            if (named) {
                const QFileInfo info(fifo);
                named = !provider->icon(info).isNull();
                type = provider->type(info);
            }
        }));
        QVERIFY(named);
        QVERIFY(!type.isEmpty());
        QFile::remove(fifo);
#else
        QSKIP("named pipes are a Unix matter");
#endif
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
