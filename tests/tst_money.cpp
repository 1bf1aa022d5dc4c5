// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The window's handlers driven with a scripted platform: start-up, opening,
// saving with the bytes checked on disk, the saved notice and the warnings.
#include "editor/appearance.h"
#include "editor/money.h"
#include "editor/switchbox.h"
#include "system/settingsfile.h"
#include "tests/samplefile.h"
#include "tests/scriptedplatform.h"
#include "tests/testwidgets.h"
#include "tests/wholefile.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <memory>

using kelmora::settings::SwitchState;

// What the program shows, each typed here once by hand: the suite reads the
// texts as a player does and does not take them from texts.h, so that a text
// changed there by mistake fails here.
namespace shown
{
const QString appTitle = QStringLiteral("Kelmora");
const QString caution = QStringLiteral("注意~此功能将改变游戏设置数据~请注意备份~");
const QString dialogTitle = QStringLiteral("选择要打开的cfg文件！");
const QString filterDescription = QStringLiteral("cfg文件(*.cfg)");
const QString filterPattern = QStringLiteral("*.cfg");
const QString alreadyRunning = QStringLiteral("程序已经运行！");
const QString alreadyRunningTitle = QStringLiteral("凸 -_- 凸");
const QString tooShort = QStringLiteral("文件长度太小！");
const QString unreadable = QStringLiteral("无法读取该文件！");
const QString openFailedTitle = QStringLiteral("程序终止");
const QString optionWarning = QStringLiteral("开启此设置容易造成游戏卡顿或者白屏，建议关闭");
const QString optionWarningTitle = QStringLiteral("注意");
const QString outOfRange = QStringLiteral("输入的数值超出范围，文件未保存！");
const QString outOfRangeTitle = QStringLiteral("数值错误");
const QString saveFailed = QStringLiteral("程序出错啦！请与吧主联系。");
const QString saveFailedTitle = QStringLiteral("未知错误！");
const QString restingNotice = QStringLiteral("本程序会直接保存，请注意备份！");
const QString savedNotice = QStringLiteral("保存完毕！");
} // namespace shown

namespace
{

// A settings file with the display options off, so that opening it shows no
// warning.
QByteArray settingsFile(int length = 64)
{
    return sampleFile<QByteArray>({.length = static_cast<std::size_t>(length)});
}

QByteArray bytesOf(const Money& w)
{
    const auto& b = w.cfgBytes();
    return QByteArray(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
}

QString textOf(const Money& w, const char* name)
{
    return child<QLineEdit>(w, name)->text();
}
void type(const Money& w, const char* name, const QString& text)
{
    child<QLineEdit>(w, name)->setText(text);
}
QString notice(const Money& w)
{
    return child<QLabel>(w, "Label1")->text();
}

// Drags data onto the window over target and drops it there, through the
// window's QWindow as the platform does; whether the drag was accepted over
// the target, and whether the drop was.
std::pair<bool, bool> dragOnto(Money& w, const QWidget& target, QMimeData& data)
{
    const QPoint at = &target == &w ? QPoint(2, 2) : target.mapTo(&w, target.rect().center());
    QWindow* window = w.windowHandle();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &move);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window, &drop);
    return {move.isAccepted(), drop.isAccepted()};
}

// The ways text comes into a box from the user.
enum class Way { Typed, InputMethod, Pasted, Dropped };

} // namespace

class TestMoney : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    ScriptedPlatform platform_;
    std::unique_ptr<Money> window_;

    QString path(const QString& name) const
    {
        return QDir::isAbsolutePath(name) ? name : dir_.filePath(name);
    }

    QString fileWith(const QByteArray& bytes, const QString& name = QStringLiteral("game.cfg"))
    {
        const QString p = path(name);
        if (!writeAll(p, bytes)) {
            qFatal("cannot write %s", qPrintable(p));
        }
        return p;
    }

    // Runs StartUp with the given dialog answers and shows the window when it
    // goes on, as the program does.
    bool start(QList<std::optional<QString>> choices)
    {
        platform_ = ScriptedPlatform{};
        platform_.answerDialogs(std::move(choices));
        window_ = Money::StartUp(platform_);
        if (window_) {
            window_->show();
        }
        return window_ != nullptr;
    }

private slots:
    void initTestCase()
    {
        applyAppearance(*qApp); // the font and Qt's Chinese texts, as the program has them
    }
    void init()
    {
        QVERIFY(dir_.isValid());
        QDir(dir_.path()).removeRecursively();
        QVERIFY(QDir().mkpath(dir_.path()));
    }
    void cleanup() { window_.reset(); }

    void startUpAsksInOrder()
    {
        const QString p = fileWith(settingsFile());
        QVERIFY(start({p}));
        QCOMPARE(platform_.messages.size(), 1);
        QCOMPARE(platform_.messages[0].text, shown::caution);
        QCOMPARE(platform_.messages[0].title, shown::appTitle);
        QCOMPARE(platform_.messages[0].icon, MessageIcon::None);
        QCOMPARE(platform_.lastDialog.title, shown::dialogTitle);
        QCOMPARE(platform_.lastDialog.filter.description, shown::filterDescription);
        QCOMPARE(platform_.lastDialog.filter.pattern, shown::filterPattern);
        QCOMPARE(platform_.lastDialog.folder, platform_.exeDir);
        QCOMPARE(window_->cfgPath(), p);
        QCOMPARE(bytesOf(*window_), settingsFile());
        QCOMPARE(child<QLabel>(*window_, "SS")->text(), QDir::toNativeSeparators(p));
        // A later dialog opens where the file was chosen.
        window_->OpenSettingsFile();
        QCOMPARE(platform_.lastDialog.folder, QFileInfo(p).absolutePath());
        QCOMPARE(textOf(*window_, "JJJ_0"), QStringLiteral("1920"));
        QCOMPARE(textOf(*window_, "Text11"), QStringLiteral("50"));
    }

    // Every way start-up ends before the window is shown.
    void startUpEnds_data()
    {
        QTest::addColumn<bool>("otherCopy");
        QTest::addColumn<QString>("choice"); // "-" cancels the dialog
        QTest::addColumn<int>("fileLength"); // -1: no file at the path
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("dialogs");

        QTest::newRow("second copy")
            << true << "game.cfg" << 64 << QStringList{shown::caution, shown::alreadyRunning} << 0;
        QTest::newRow("cancel") << false << "-" << 64 << QStringList{shown::caution} << 1;
        QTest::newRow("empty name") << false << "" << 64 << QStringList{shown::caution} << 1;
        QTest::newRow("49 bytes") << false << "game.cfg" << 49
                                  << QStringList{shown::caution, shown::tooShort} << 1;
        QTest::newRow("empty file")
            << false << "game.cfg" << 0 << QStringList{shown::caution, shown::tooShort} << 1;
        QTest::newRow("missing file")
            << false << "gone.cfg" << -1 << QStringList{shown::caution, shown::unreadable} << 1;
        // Every kind of file the reader refuses (pipes, devices, links, folders,
        // files beyond the memory) is the file unit's to test; here one stands
        // for them all.
    }
    void startUpEnds()
    {
        QFETCH(bool, otherCopy);
        QFETCH(QString, choice);
        QFETCH(int, fileLength);
        QFETCH(QStringList, messages);
        QFETCH(int, dialogs);

        if (fileLength >= 0) {
            fileWith(settingsFile(64).left(fileLength));
        }
        platform_ = ScriptedPlatform{};
        platform_.otherCopy = otherCopy;
        if (choice == QLatin1String("-")) {
            platform_.answerDialogs({std::nullopt});
        } else {
            platform_.answerDialogs({choice.isEmpty() ? QString() : path(choice)});
        }
        window_ = Money::StartUp(platform_);
        QVERIFY(!window_);
        QCOMPARE(platform_.messageTexts(), messages);
        QCOMPARE(platform_.dialogsShown, dialogs);
        if (messages.size() == 2) {
            const ScriptedPlatform::Message& last = platform_.messages.last();
            QCOMPARE(last.title, otherCopy ? shown::alreadyRunningTitle : shown::openFailedTitle);
            QCOMPARE(last.icon, otherCopy ? MessageIcon::Information : MessageIcon::None);
        }
        if (fileLength == -1) {
            QVERIFY(!QFile::exists(path(choice))); // opening creates no file
        }
    }

    // Both options on in the file: two warnings in the middle of the fill,
    // Check4's first, each while the volumes are not filled yet.
    void warningsDuringFirstOpen()
    {
        QByteArray file = settingsFile();
        file[26] = 1;
        file[27] = 1;
        const QString p = fileWith(file);
        QStringList seenVolume;
        QList<bool> seenVisible;
        platform_ = ScriptedPlatform{};
        platform_.answerDialogs({p});
        QList<bool> seenWindow;
        platform_.whileMessageOpen = [&](const ScriptedPlatform::Message&) {
            Money* hidden = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets()) {
                hidden = hidden ? hidden : qobject_cast<Money*>(w);
            }
            seenWindow << (hidden != nullptr);
            if (hidden) {
                seenVolume << textOf(*hidden, "Text9");
                seenVisible << hidden->isVisible();
            }
        };
        window_ = Money::StartUp(platform_);
        QVERIFY(window_);
        QCOMPARE(platform_.messageTexts(),
                 (QStringList{shown::caution, shown::optionWarning, shown::optionWarning}));
        QCOMPARE(platform_.messages[1].title, shown::optionWarningTitle);
        // The window is made only after the caution, and filled while hidden.
        QCOMPARE(seenWindow, (QList<bool>{false, true, true}));
        QCOMPARE(seenVolume, (QStringList{"Text9", "Text9"}));
        QCOMPARE(seenVisible, (QList<bool>{false, false}));
        QCOMPARE(textOf(*window_, "Text9"), QStringLiteral("200"));
    }

    void shortFileKeepsMusicSwitchAway()
    {
        QVERIFY(start({fileWith(settingsFile(50))}));
        QVERIFY(!child<SwitchBox>(*window_, "Check8")->isEnabled());
        type(*window_, "Text9", "7");
        window_->SaveSettingsFile();
        QByteArray expected = settingsFile(50);
        expected[32] = 7;
        QCOMPARE(readAll(window_->cfgPath()), expected);

        platform_.answerDialogs({fileWith(settingsFile(53), "full.cfg")});
        window_->OpenSettingsFile();
        QVERIFY(child<SwitchBox>(*window_, "Check8")->isEnabled());
        QCOMPARE(child<SwitchBox>(*window_, "Check8")->state(), SwitchState::Set);
    }

    // A later open that is cancelled or refused leaves the current file, its
    // edits and the disk as they were.
    void laterOpenKeepsCurrentFile_data()
    {
        QTest::addColumn<QString>("choice"); // "-" cancels
        QTest::addColumn<int>("fileLength"); // -1: no file there
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("cancel") << "-" << -1 << QStringList{};
        QTest::newRow("too short") << "short.cfg" << 20 << QStringList{shown::tooShort};
        QTest::newRow("missing") << "gone.cfg" << -1 << QStringList{shown::unreadable};
    }
    void laterOpenKeepsCurrentFile()
    {
        QFETCH(QString, choice);
        QFETCH(int, fileLength);
        QFETCH(QStringList, messages);
        const QString current = fileWith(settingsFile());
        QVERIFY(start({current}));
        type(*window_, "Text9", "123");
        if (fileLength >= 0) {
            fileWith(settingsFile().left(fileLength), choice);
        }
        platform_.messages.clear();
        platform_.answerDialogs(
            {choice == QLatin1String("-") ? std::nullopt : std::optional(path(choice))});
        window_->OpenSettingsFile();

        QCOMPARE(platform_.messageTexts(), messages);
        QVERIFY(window_->isVisible());
        QCOMPARE(window_->cfgPath(), current);
        QCOMPARE(child<QLabel>(*window_, "SS")->text(), QDir::toNativeSeparators(current));
        QCOMPARE(textOf(*window_, "Text9"), QStringLiteral("123"));
        QCOMPARE(QFileInfo(path(choice)).isFile(), fileLength >= 0);

        window_->SaveSettingsFile(); // still goes to the current file
        QCOMPARE(static_cast<unsigned char>(readAll(current)[32]), 123);
        if (fileLength >= 0) {
            QCOMPARE(readAll(path(choice)), settingsFile().left(fileLength));
        }
    }

    // A file dropped anywhere on the window, a number box included, takes the
    // open's path after the dialog: the same tests and messages, the current
    // file kept on a refusal. The drop is answered at once and the file opened
    // after it, so no message box runs inside the drag. A drop of several
    // files, of a file of another machine, or of anything but a local file,
    // is not taken; a drag that carries a file never types into a box.
    void droppedFile_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("onto"); // a control's name; empty: the window itself
        QTest::addColumn<bool>("taken");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QStringList>("messages");
        const QUrl good = QUrl::fromLocalFile(QStringLiteral("dropped.cfg"));
        const QUrl shortFile = QUrl::fromLocalFile(QStringLiteral("short.cfg"));
        QTest::newRow("one file") << QList<QUrl>{good} << QString() << true << true
                                  << QStringList{};
        QTest::newRow("onto a number box")
            << QList<QUrl>{good} << QStringLiteral("JJJ_1") << true << true << QStringList{};
        QTest::newRow("onto a greyed box")
            << QList<QUrl>{good} << QStringLiteral("Text11") << true << true << QStringList{};
        QTest::newRow("too short") << QList<QUrl>{shortFile} << QStringLiteral("Text1") << true
                                   << false << QStringList{shown::tooShort};
        QTest::newRow("two files")
            << QList<QUrl>{good, good} << QString() << false << false << QStringList{};
        QTest::newRow("web address")
            << QList<QUrl>{QUrl(QStringLiteral("https://example.org/game.cfg"))} << QString()
            << false << false << QStringList{};
        QTest::newRow("another machine's file")
            << QList<QUrl>{QUrl(QStringLiteral("file://otherhost/dropped.cfg"))}
            << QStringLiteral("JJJ_1") << false << false << QStringList{};
        QTest::newRow("localhost")
            << QList<QUrl>{QUrl(QStringLiteral("file://localhost/dropped.cfg"))} << QString()
            << true << true << QStringList{};
    }
    void droppedFile()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, onto);
        QFETCH(bool, taken);
        QFETCH(bool, opens);
        QFETCH(QStringList, messages);
        const QString current = fileWith(settingsFile());
        QByteArray dropped = settingsFile();
        dropped[36] = 42;
        dropped[44] = 0; // the FX volume box greyed
        fileWith(dropped, QStringLiteral("dropped.cfg"));
        fileWith(settingsFile().left(20), QStringLiteral("short.cfg"));
        for (QUrl& url : urls) {
            if (url.isLocalFile()) {
                url.setPath(path(QFileInfo(url.path()).fileName()));
            }
        }
        QVERIFY(start({current}));
        type(*window_, "Text9", "123");
        window_->findChild<QWidget*>(QStringLiteral("Text11"))->setEnabled(onto != "Text11");
        platform_.messages.clear();

        QMimeData data;
        data.setUrls(urls);
        data.setText(urls.value(0).toString()); // as file managers offer it too
        const QWidget* target =
            onto.isEmpty() ? window_.get() : child<QWidget>(*window_, qPrintable(onto));
        const auto [accepted, droppedOn] = dragOnto(*window_, *target, data);
        QCOMPARE(accepted, taken);
        QCOMPARE(droppedOn, taken);
        QCOMPARE(platform_.messages.size(), 0); // nothing shown inside the drag

        // the open runs once the drop's event has ended
        const QString opened = opens ? path(QStringLiteral("dropped.cfg")) : current;
        (void)QTest::qWaitFor(
            [&] { return platform_.messageTexts() == messages && window_->cfgPath() == opened; });
        QCOMPARE(platform_.messageTexts(), messages);
        QCOMPARE(window_->cfgPath(), opened);
        QCOMPARE(platform_.dialogsShown, 1); // only the one at start-up
        QCOMPARE(textOf(*window_, "Text9"), opens ? QStringLiteral("200") : QStringLiteral("123"));
        QCOMPARE(textOf(*window_, "Text10"), opens ? QStringLiteral("42") : QStringLiteral("100"));
        QCOMPARE(textOf(*window_, "JJJ_1"), QStringLiteral("1080"));
    }

    // When Windows keeps a copy of the chosen file for old programs, every way
    // of opening takes the copy, as the game reads it: the path box shows the
    // copy's path, the save goes to the copy, and the chosen file is never
    // written. The next dialog still opens where the file was chosen.
    void copyForOldProgramsIsEdited_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("withCopy");
        for (const char* way : {"start-up", "open button", "Ctrl+O", "drop"}) {
            QTest::addRow("%s, copy", way) << way << true;
            QTest::addRow("%s, no copy", way) << way << false;
        }
    }
    void copyForOldProgramsIsEdited()
    {
        QFETCH(QString, way);
        QFETCH(bool, withCopy);
        QVERIFY(QDir().mkpath(path(QStringLiteral("Program Files (x86)/游戏 Game"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("VirtualStore/Program Files (x86)/游戏 Game"))));
        const QString original =
            fileWith(settingsFile(), QStringLiteral("Program Files (x86)/游戏 Game/game.cfg"));
        QByteArray copyBytes = settingsFile(80);
        copyBytes[32] = 77;
        const QString copy = fileWith(
            copyBytes, QStringLiteral("VirtualStore/Program Files (x86)/游戏 Game/game.cfg"));
        const QString other = fileWith(settingsFile(), QStringLiteral("other.cfg"));

        platform_ = ScriptedPlatform{};
        platform_.answerDialogs({way == QLatin1String("start-up") ? original : other});
        if (withCopy) {
            platform_.copies.insert(original, copy);
        }
        window_ = Money::StartUp(platform_);
        QVERIFY(window_);
        window_->show();
        if (way == QLatin1String("open button")) {
            platform_.answerDialogs({original});
            child<QPushButton>(*window_, "Command1")->click();
        } else if (way == QLatin1String("Ctrl+O")) {
            platform_.answerDialogs({original});
            window_->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window_.get()));
            QTest::keyClick(window_.get(), Qt::Key_O, Qt::ControlModifier);
        } else if (way == QLatin1String("drop")) {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(original)});
            QCOMPARE(dragOnto(*window_, *window_, data), std::make_pair(true, true));
        }
        const QString edited = withCopy ? copy : original;
        // Qt 6.8's QTRY_* macros narrow a chrono count inside themselves.
        QVERIFY(QTest::qWaitFor([&] { return window_->cfgPath() == edited; }, 5000));
        QCOMPARE(child<QLabel>(*window_, "SS")->text(), QDir::toNativeSeparators(edited));
        QCOMPARE(bytesOf(*window_), withCopy ? copyBytes : settingsFile());
        QCOMPARE(textOf(*window_, "Text9"),
                 withCopy ? QStringLiteral("77") : QStringLiteral("200"));

        type(*window_, "Text9", "9");
        window_->SaveSettingsFile();
        QCOMPARE(platform_.messageTexts(), QStringList{shown::caution});
        QByteArray saved = withCopy ? copyBytes : settingsFile();
        saved[32] = 9;
        QCOMPARE(readAll(edited), saved);
        if (withCopy) {
            QCOMPARE(readAll(original), settingsFile());
        }
        window_->OpenSettingsFile();
        QCOMPARE(platform_.lastDialog.folder, QFileInfo(original).absolutePath());
    }

    // Text dropped on a box from another program, or committed by an input
    // method, is put in as typed: within the box's limit, with the focus
    // elsewhere too.
    void enteredText_data()
    {
        QTest::addColumn<bool>("dropped"); // else committed by an input method
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("after");
        for (const bool dropped : {true, false}) {
            const char* way = dropped ? "dropped" : "input method";
            QTest::addRow("%s, full one-character box", way) << dropped << "Text1"
                                                             << "3"
                                                             << "12345"
                                                             << "3";
            QTest::addRow("%s, emptied box takes up to its limit", way) << dropped << "Text2"
                                                                        << ""
                                                                        << "789"
                                                                        << "78";
            QTest::addRow("%s, within the limit", way) << dropped << "Text9"
                                                       << ""
                                                       << "42"
                                                       << "42";
            QTest::addRow("%s, full width, cut to the limit", way) << dropped << "Text2"
                                                                   << ""
                                                                   << "７８９"
                                                                   << "78";
        }
    }
    void enteredText()
    {
        QFETCH(bool, dropped);
        QFETCH(QString, box);
        QFETCH(QString, before);
        QFETCH(QString, text);
        QFETCH(QString, after);
        QVERIFY(start({fileWith(settingsFile())}));
        auto* edit = child<QLineEdit>(*window_, qPrintable(box));
        edit->setText(before);
        QVERIFY(!edit->hasFocus());
        if (dropped) {
            QMimeData data;
            data.setText(text);
            dragOnto(*window_, *edit, data);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(edit, &commit);
        }
        QCOMPARE(edit->text(), after);
        QCOMPARE(platform_.messages.size(), 1); // the caution only
    }

    // What a Chinese input method gives in full-width mode is taken as the
    // ASCII it stands for, whichever way it comes into the box, so the box
    // shows the number that is stored. Characters that only look like digits
    // or letters in other scripts stay as they are and read as no number.
    void fullWidthInput_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("stored"); // -1: refused as out of range
        const std::pair<Way, const char*> ways[] = {{Way::Typed, "typed"},
                                                    {Way::InputMethod, "input method"},
                                                    {Way::Pasted, "pasted"},
                                                    {Way::Dropped, "dropped"}};
        for (const auto& entry : ways) {
            const Way way = entry.first;
            const char* name = entry.second;
            auto row = [&](const char* what, const char* input, const char* shown, int stored) {
                QTest::addRow("%s, %s", name, what)
                    << way << QString::fromUtf8(input) << QString::fromUtf8(shown) << stored;
            };
            row("digits", "１００", "100", 100);
            row("mixed", "4２", "42", 42);
            row("point", "２．５", "2.5", 2);
            row("point rounds up", "１．５", "1.5", 2);
            row("exponent", "１ｅ２", "1e2", 100);
            row("minus", "－５", "-5", -1);
            row("ideographic blanks", "　７　", " 7 ", 7);
            row("letters", "ａｂｃ", "abc", 0);
            row("Arabic-Indic digits", "١٠٠", "١٠٠", 0);
        }
    }
    void fullWidthInput()
    {
        QFETCH(Way, way);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        QFETCH(int, stored);
        const QByteArray file = settingsFile();
        const QString p = fileWith(file);
        QVERIFY(start({p}));
        auto* box = child<QLineEdit>(*window_, "Text9");
        box->clear();
        switch (way) {
        case Way::Typed:
            typeKeys(box, input);
            break;
        case Way::InputMethod: {
            QInputMethodEvent commit;
            commit.setCommitString(input);
            QApplication::sendEvent(box, &commit);
            break;
        }
        case Way::Pasted:
            QApplication::clipboard()->setText(input);
            box->paste();
            break;
        case Way::Dropped: {
            QMimeData data;
            data.setText(input);
            QVERIFY(dragOnto(*window_, *box, data).second);
            break;
        }
        }
        QCOMPARE(box->text(), shown);

        platform_.messages.clear();
        window_->SaveSettingsFile();
        QByteArray expected = file;
        if (stored >= 0) {
            expected[32] = static_cast<char>(stored);
            QVERIFY(platform_.messages.isEmpty());
        } else {
            QCOMPARE(platform_.messageTexts(), QStringList{shown::outOfRange});
        }
        QCOMPARE(readAll(p), expected);
    }

    void reopenReplacesEditsAndWarnsOnlyOnChange()
    {
        QByteArray file = settingsFile();
        file[26] = 1;
        const QString p = fileWith(file);
        QVERIFY(start({p}));
        QCOMPARE(platform_.messageTexts(), (QStringList{shown::caution, shown::optionWarning}));
        type(*window_, "JJJ_0", "640");
        platform_.messages.clear();
        platform_.answerDialogs({p});
        window_->OpenSettingsFile();
        QCOMPARE(textOf(*window_, "JJJ_0"), QStringLiteral("1920"));
        QVERIFY(platform_.messages.isEmpty()); // Check4 already set
    }

    void longPathShowsItsEnd()
    {
        const QString deep = path(QString(60, QLatin1Char('d')));
        QVERIFY(QDir().mkpath(deep));
        const QString p = deep + QStringLiteral("/game.cfg");
        QVERIFY(writeAll(p, settingsFile()));
        QVERIFY(start({p}));
        const QLabel* ss = child<QLabel>(*window_, "SS");
        QCOMPARE(ss->text(), QDir::toNativeSeparators(p));
        QCOMPARE(ss->toolTip(), QDir::toNativeSeparators(p));
        QVERIFY(ss->alignment() & Qt::AlignRight);
    }

    void saveWithoutEditsKeepsEveryByte_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("switchByte");
        QTest::newRow("53 bytes") << 53 << 1;
        QTest::newRow("4 KiB") << 4096 << 0;
        QTest::newRow("greyed switch") << 64 << 2;
        QTest::newRow("switch byte 200") << 64 << 200;
    }
    void saveWithoutEditsKeepsEveryByte()
    {
        QFETCH(int, length);
        QFETCH(int, switchByte);
        QByteArray file = settingsFile(length);
        file[48] = static_cast<char>(switchByte);
        const QString p = fileWith(file);
        QVERIFY(start({p}));
        window_->SaveSettingsFile();
        QCOMPARE(readAll(p), file);
        window_->SaveSettingsFile();
        QCOMPARE(readAll(p), file);
        QCOMPARE(notice(*window_), shown::savedNotice);
    }

    // A value longer than its box's typing limit is shown whole and goes back
    // unchanged.
    void longValueInNarrowBox()
    {
        QByteArray file = settingsFile();
        file[4] = 123;
        const QString p = fileWith(file);
        QVERIFY(start({p}));
        QCOMPARE(textOf(*window_, "Text1"), QStringLiteral("123"));
        window_->SaveSettingsFile();
        QCOMPARE(readAll(p), file);
    }

    void saveWritesEditsOnly()
    {
        const QByteArray original = settingsFile(300);
        const QString p = fileWith(original);
        QVERIFY(start({p}));
        type(*window_, "JJJ_0", "1024");
        type(*window_, "JJJ_1", "768");
        type(*window_, "Text9", "300");
        type(*window_, "Text10", "");
        child<SwitchBox>(*window_, "Check2")->click();
        window_->SaveSettingsFile();

        QByteArray expected = original;
        expected[16] = 0x00, expected[17] = 0x04;
        expected[20] = 0x00, expected[21] = 0x03;
        expected[32] = 44;
        expected[36] = 0;
        expected[24] = 0;
        QCOMPARE(readAll(p), expected);
        QCOMPARE(textOf(*window_, "Text9"), QStringLiteral("300")); // shown as typed
    }

    void overflowLeavesFileAndPointsAtBox()
    {
        const QString p = fileWith(settingsFile());
        QVERIFY(start({p}));
        type(*window_, "JJJ_0", "800"); // stored before the failing row, then undone
        type(*window_, "Text2", "-1");
        platform_.messages.clear();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
        window_->SaveSettingsFile();

        QCOMPARE(platform_.messageTexts(), QStringList{shown::outOfRange});
        QCOMPARE(platform_.messages[0].title, shown::outOfRangeTitle);
        QCOMPARE(readAll(p), settingsFile());
        QCOMPARE(bytesOf(*window_), settingsFile());
        QCOMPARE(notice(*window_), shown::restingNotice);
        QLineEdit* box = child<QLineEdit>(*window_, "Text2");
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->selectedText(), QStringLiteral("-1"));
    }

    // The file changed on disk after it was opened.
    void saveOverChangedFile_data()
    {
        QTest::addColumn<int>("diskLength"); // -1: deleted
        QTest::newRow("deleted") << -1;
        QTest::newRow("grown") << 100;
        QTest::newRow("shrunk") << 10;
    }
    void saveOverChangedFile()
    {
        QFETCH(int, diskLength);
        const QByteArray original = settingsFile(64);
        const QString p = fileWith(original);
        QVERIFY(start({p}));
        const QByteArray disk(qMax(diskLength, 0), '\x77');
        if (diskLength < 0) {
            QVERIFY(QFile::remove(p));
        } else {
            QVERIFY(writeAll(p, disk));
        }
        window_->SaveSettingsFile();
        QCOMPARE(readAll(p), diskLength > 64 ? original + disk.mid(64) : original);
        QCOMPARE(notice(*window_), shown::savedNotice);
    }

    // Failures of the write itself, also where root may write anywhere: a
    // file made immutable (which still opens, for reading only), a directory
    // in the file's place, and a device whose flush fails.
    void saveFailure_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("immutable file") << "immutable";
        QTest::newRow("directory in its place") << "dir";
        if (QFile::exists(QStringLiteral("/dev/full"))) {
            QTest::newRow("disk full at flush") << "/dev/full";
        }
    }
    void saveFailure()
    {
#ifndef Q_OS_UNIX
        QSKIP("the file is reached through a symbolic link, made here the Unix way");
#endif
        QFETCH(QString, target);
        const QString real = fileWith(settingsFile(), "real.cfg");
        const QString link = path("link.cfg");
        QVERIFY(QFile::link(real, link));
        auto chattr = [&](const char* flag) {
            return QProcess::execute(QStringLiteral("chattr"), {QString::fromLatin1(flag), real}) ==
                   0;
        };
        const bool immutable = target == QLatin1String("immutable");
        if (immutable && !chattr("+i")) {
            QSKIP("this file system keeps no immutable flag");
        }
        auto restore = qScopeGuard([&] {
            if (immutable) {
                chattr("-i");
            }
        });
        QVERIFY(start({link}));
        if (!immutable) {
            QVERIFY(QFile::remove(link));
            if (target == QLatin1String("dir")) {
                QVERIFY(QDir().mkdir(link));
            } else {
                QVERIFY(QFile::link(target, link));
            }
        }
        type(*window_, "Text9", "9");
        platform_.messages.clear();
        window_->SaveSettingsFile();
        QCOMPARE(platform_.messageTexts(), QStringList{shown::saveFailed});
        QCOMPARE(platform_.messages[0].title, shown::saveFailedTitle);
        QCOMPARE(platform_.messages[0].icon, MessageIcon::None);
        QCOMPARE(notice(*window_), shown::restingNotice);
        QVERIFY(!window_->timer().isActive());
        QCOMPARE(readAll(real), settingsFile());

        // writable again: the next save writes the values the boxes hold now
        if (immutable) {
            QVERIFY(chattr("-i"));
        } else {
            if (target == QLatin1String("dir")) {
                QVERIFY(QDir().rmdir(link));
            } else {
                QVERIFY(QFile::remove(link));
            }
            QVERIFY(QFile::link(real, link));
        }
        type(*window_, "Text9", "10");
        window_->SaveSettingsFile();
        QCOMPARE(static_cast<int>(readAll(real)[32]), 10);
        QCOMPARE(notice(*window_), shown::savedNotice);
    }

    void noticeEndsOnTick()
    {
        QVERIFY(start({fileWith(settingsFile())}));
        QCOMPARE(notice(*window_), shown::restingNotice);
        QVERIFY(!window_->timer().isActive());
        window_->SaveSettingsFile();
        QCOMPARE(notice(*window_), shown::savedNotice);
        QVERIFY(window_->timer().isActive());
        QCOMPARE(window_->timer().interval(), 3000);

        QVERIFY(QMetaObject::invokeMethod(&window_->timer(), "timeout"));
        QCOMPARE(notice(*window_), shown::restingNotice);
        QVERIFY(!window_->timer().isActive());
    }

    void secondSaveRestartsNotice()
    {
        QVERIFY(start({fileWith(settingsFile())}));
        window_->SaveSettingsFile();
        QTimer& timer = window_->timer();
        // A second of the notice gone, then a save (with its flush to disk,
        // which a busy machine may take a while for) starts it anew.
        QVERIFY(QTest::qWaitFor([&] { return timer.remainingTime() < 2000; }, 2900));
        window_->SaveSettingsFile();
        QVERIFY(timer.isActive());
        QVERIFY2(timer.remainingTime() > 2400, qPrintable(QString::number(timer.remainingTime())));
    }

    // A save that fails right after a good one never leaves "saved" showing:
    // the resting notice is back, and the timer stopped, before the box.
    void failedSaveRestoresRestingNotice_data()
    {
        QTest::addColumn<bool>("outOfRange"); // else the file cannot be written
        QTest::addColumn<QString>("message");
        QTest::newRow("value out of range") << true << shown::outOfRange;
        QTest::newRow("write fails") << false << shown::saveFailed;
    }
    void failedSaveRestoresRestingNotice()
    {
        QFETCH(bool, outOfRange);
        QFETCH(QString, message);
        const QString p = fileWith(settingsFile());
        QVERIFY(start({p}));
        window_->SaveSettingsFile();
        QCOMPARE(notice(*window_), shown::savedNotice);
        if (outOfRange) {
            type(*window_, "Text3", "-5");
        } else {
            QVERIFY(QFile::remove(p));
            QVERIFY(QDir().mkdir(p)); // a folder in the file's place
        }
        QString noticeDuringBox;
        bool timerDuringBox = true;
        platform_.messages.clear();
        platform_.whileMessageOpen = [&](const ScriptedPlatform::Message&) {
            noticeDuringBox = notice(*window_);
            timerDuringBox = window_->timer().isActive();
        };
        window_->SaveSettingsFile();
        QCOMPARE(platform_.messageTexts(), QStringList{message});
        QCOMPARE(noticeDuringBox, shown::restingNotice);
        QVERIFY(!timerDuringBox);
        QCOMPARE(notice(*window_), shown::restingNotice);
        QVERIFY(!window_->timer().isActive());
    }

    // Closing the window asks nothing and saves nothing.
    void closeDiscardsEdits()
    {
        const QString p = fileWith(settingsFile());
        QVERIFY(start({p}));
        platform_.messages.clear();
        type(*window_, "Text9", "1");
        QVERIFY(window_->close());
        QVERIFY(platform_.messages.isEmpty());
        QCOMPARE(readAll(p), settingsFile());
    }

    void clicksWarnOnlyWhenOptionTurnsOn_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("warnings"); // after two clicks: on, then off
        QTest::newRow("Check4") << "Check4" << 1;
        QTest::newRow("Check5") << "Check5" << 1;
        for (const char* quiet : {"Check2", "Check3", "Check6", "Check7", "Check8"}) {
            QTest::newRow(quiet) << quiet << 0;
        }
    }
    void clicksWarnOnlyWhenOptionTurnsOn()
    {
        QFETCH(QString, box);
        QFETCH(int, warnings);
        QByteArray file = settingsFile();
        file[24] = file[44] = file[52] = 0; // every box starts clear
        QVERIFY(start({fileWith(file)}));
        platform_.messages.clear();
        SwitchBox* b = child<SwitchBox>(*window_, box.toLatin1().constData());
        b->click();
        QCOMPARE(b->state(), SwitchState::Set); // the warning leaves the box set
        QCOMPARE(platform_.messages.size(), warnings);
        b->click();
        QCOMPARE(b->state(), SwitchState::Clear);
        QCOMPARE(platform_.messages.size(), warnings);
        for (const ScriptedPlatform::Message& m : platform_.messages) {
            QCOMPARE(m.text, shown::optionWarning);
        }
    }

    void greyedAndSavedOptionsDoNotWarn()
    {
        QByteArray file = settingsFile();
        file[26] = 2;
        file[27] = 9;
        QVERIFY(start({fileWith(file)}));
        QCOMPARE(platform_.messageTexts(), QStringList{shown::caution});
        QCOMPARE(child<SwitchBox>(*window_, "Check5")->state(), SwitchState::Greyed);
        child<SwitchBox>(*window_, "Check4")->click(); // greyed -> set warns
        QCOMPARE(platform_.messages.size(), 2);
        window_->SaveSettingsFile();
        QCOMPARE(platform_.messages.size(), 2);
        QCOMPARE(static_cast<int>(readAll(window_->cfgPath())[27]), 9);
    }
};

QTEST_MAIN(TestMoney)
#include "tst_money.moc"
