// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The window as it is created: every control's place, text and options, the
// tab order, the typing limits, the check boxes, the font and the pictures.
#include "appearance.h"
#include "captions.h"
#include "kelmora_version.h"
#include "money.h"
#include "numberbox.h"
#include "scriptedplatform.h"
#include "switchbox.h"
#include "testwidgets.h"
#include "wholefile.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <memory>

using kelmora::settings::SwitchState;

namespace
{

// Reads the two bytes at b[at] and b[at + 1], low byte first, so the caller must make sure that
// both exist. The detour through quint8 matters where char is signed: a byte of 0x80 or more would
// otherwise become a negative int and set the high bits of the result.
quint16 le16(const QByteArray& b, qsizetype at)
{
    return static_cast<quint16>(static_cast<quint8>(b[at]) | (static_cast<quint8>(b[at + 1]) << 8));
}

} // namespace

class TestForm : public QObject
{
    Q_OBJECT

    ScriptedPlatform platform_;
    // Declared after platform_, so it is destroyed first, while the platform it was built with
    // still exists.
    std::unique_ptr<Money> window_;

    // Looks a control up by object name in the current window, so it works only between init() and
    // cleanup().
    template <typename T = QWidget> T* child(const QString& name) const
    {
        // The leading :: is needed because this member hides the free function of the same name.
        return ::child<T>(*window_, name);
    }

    // Needed before a test that sends keys or asks for the focus widget, since keyboard focus
    // exists only in an active window. By default a failed QVERIFY here leaves just this helper:
    // the failure is recorded, but the calling test runs on.
    void showActive()
    {
        window_->show();
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    }

private slots:
    void initTestCase()
    {
        applyAppearance(*qApp); // the font and Qt's Chinese texts, as the program has them
    }
    void init() { window_ = std::make_unique<Money>(platform_); }
    void cleanup() { window_.reset(); }

    // One row per control. The rectangle is relative to the container, so a control at (8, 21) in
    // Frame2, itself at (8, 160), lies inside the frame and not at the top of the window.
    void controls_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("caption");

        // The control's object name doubles as the row's tag, so a failure report names the
        // control.
        auto row = [](const char* n, const char* parent, QRect r, const char* text) {
            QTest::newRow(n) << n << parent << r << QString::fromUtf8(text);
        };
        row("Image2", "Money", {0, 0, 319, 121}, "");
        row("SS", "Money", {5, 128, 184, 21}, "");
        row("Command1", "Money", {192, 130, 78, 21}, "打开cfg文件");
        row("Command2", "Money", {272, 130, 35, 21}, "保存");
        row("Frame2", "Money", {8, 160, 305, 193}, "游戏设置");
        row("Text15", "Money", {0, 360, 321, 18}, "Kelmora 设置编辑器 · 问题反馈请到项目主页提交");
        row("Label2", "Frame2", {8, 21, 36, 16}, "分辨率");
        row("JJJ_0", "Frame2", {53, 16, 66, 18}, "0");
        row("Label12", "Frame2", {120, 16, 17, 17}, " X");
        row("JJJ_1", "Frame2", {138, 16, 66, 18}, "0");
        row("Label6", "Frame2", {8, 40, 49, 17}, "阴影0-5");
        // The captions of the edit boxes are the texts they hold before a file is opened, here the
        // box's own name.
        row("Text1", "Frame2", {56, 40, 57, 18}, "Text1");
        row("Check2", "Frame2", {120, 40, 89, 25}, "缩略地图");
        row("Check7", "Frame2", {224, 40, 73, 25}, "音效开关");
        row("Label7", "Frame2", {8, 64, 49, 25}, "鼠标1-10");
        row("Text2", "Frame2", {56, 64, 57, 18}, "Text2");
        row("Check3", "Frame2", {120, 64, 73, 25}, "画面抖动");
        row("Check8", "Frame2", {224, 64, 73, 25}, "音乐开关");
        row("Label8", "Frame2", {8, 88, 49, 25}, "热键1-10");
        row("Text3", "Frame2", {56, 88, 57, 18}, "Text3");
        row("Check6", "Frame2", {120, 88, 73, 25}, "FX开关");
        row("Label9", "Frame2", {8, 112, 49, 25}, "音乐大小");
        row("Text9", "Frame2", {56, 112, 57, 18}, "Text9");
        row("Check4", "Frame2", {120, 112, 177, 25}, "HW CURSOR(不建议开启)");
        row("Label10", "Frame2", {8, 136, 49, 17}, "音效大小");
        row("Text10", "Frame2", {56, 136, 57, 18}, "Text10");
        row("Check5", "Frame2", {120, 136, 177, 25}, "VBlank   (不建议开启)");
        row("Label11", "Frame2", {8, 160, 49, 17}, "FX大小");
        row("Text11", "Frame2", {56, 160, 57, 18}, "Text11");
        row("Label1", "Frame2", {120, 168, 180, 16}, "本程序会直接保存，请注意备份！");
    }
    // The window is not shown here, so position, text and state must already be right when the
    // constructor returns.
    void controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QRect, rect);
        QFETCH(QString, caption);
        const QWidget* w = child(name);
        // Checked before the geometry, which means nothing without the right parent.
        QCOMPARE(w->parentWidget()->objectName(), container);
        QCOMPARE(w->geometry(), rect);
        QCOMPARE(captionOf(w), caption);
        QVERIFY(w->isEnabled());
        // With no file opened, a check box starts unchecked, not in its third, greyed state.
        if (auto* box = qobject_cast<const QCheckBox*>(w)) {
            QCOMPARE(box->checkState(), Qt::Unchecked);
        }
        // In a dialog, a default or auto-default button can be pressed by the Enter key while the
        // focus is elsewhere; neither button here may react that way.
        if (auto* button = qobject_cast<const QPushButton*>(w)) {
            QVERIFY(!button->isDefault() && !button->autoDefault());
        }
        // The label with scaled contents is the picture, to which the rules for text do not apply.
        if (auto* label = qobject_cast<const QLabel*>(w); label && !label->hasScaledContents()) {
            // labels draw from the top and sit beneath the other controls
            QVERIFY(label->alignment() & Qt::AlignTop);
            QVERIFY(!label->wordWrap());
            // For sibling widgets the order of children() is also the stacking order, later ones
            // on top. It matters because some rectangles overlap: Label7 starts at x 8 and is 49
            // wide, so its last column is 56, where Text2 begins. With the label on top, it would
            // cover the left edge of the box.
            const auto siblings = w->parentWidget()->children();
            for (const QObject* o : siblings) {
                if (qobject_cast<const QLineEdit*>(o) || qobject_cast<const QAbstractButton*>(o)) {
                    QVERIFY(siblings.indexOf(o) > siblings.indexOf(w));
                }
            }
        }
    }

    void alignmentsAndBorders()
    {
        QCOMPARE(child<QLabel>("SS")->frameShape(), QFrame::Box);
        QVERIFY(child<QLabel>("SS")->alignment() & Qt::AlignHCenter);
        QVERIFY(child<QLabel>("Label1")->alignment() & Qt::AlignRight);
        QCOMPARE(child<QLabel>("Label2")->frameShape(), QFrame::NoFrame);
        for (const char* centred : {"JJJ_0", "JJJ_1", "Text15"}) {
            QVERIFY(child<QLineEdit>(centred)->alignment() & Qt::AlignHCenter);
        }
        QVERIFY(child<QLineEdit>("Text9")->alignment() & Qt::AlignLeft);
        // The banner is 640 by 165 pixels and the label 319 by 121, so without scaling only a part
        // of the picture would show.
        QVERIFY(child<QLabel>("Image2")->hasScaledContents());
    }

    void windowSettings()
    {
        // The focus check below needs the window to be active.
        showActive();
        // The caption carries the version of project().
        QCOMPARE(window_->windowTitle(), QStringLiteral("KelmoraV" KELMORA_VERSION));
        QCOMPARE(window_->size(), QSize(319, 377));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(window_->minimumSize(), window_->maximumSize());
        const Qt::WindowFlags flags = window_->windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(flags & Qt::WindowCloseButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        // tabOrder() relies on this start: its first Tab leaves from Command1.
        QCOMPARE(QApplication::focusWidget(), child("Command1"));
        // The interval is in milliseconds. It is set from the start, but the timer must not run
        // while nothing has happened yet.
        QCOMPARE(window_->timer().interval(), 3000);
        QVERIFY(!window_->timer().isActive());
        // Text15 reaches past the right and bottom edge of the client area
        const QRect contact = child("Text15")->geometry();
        // QRect::right() is x + width - 1, so the box ends at 0 + 321 - 1 = 320 and the window at
        // 318. Likewise bottom() gives 360 + 18 - 1 = 377 against 376.
        QCOMPARE(contact.right() - window_->rect().right(), 2);
        QCOMPARE(contact.bottom() - window_->rect().bottom(), 1);
    }

    // The title bar Qt draws itself on Wayland (under mutter and weston) shows
    // a maximize button whatever the window's flags, and pressing it asks the
    // window's QWindow for the maximized state, as here. The window of fixed
    // size goes back as it was: not maximized, at its size.
    void maximizeRequestIsUndone()
    {
        showActive();
        QWindow* const handle = window_->windowHandle();
        handle->setWindowStates(Qt::WindowMaximized);
        // (Qt 6.8's QTRY_* macros narrow a chrono count inside themselves.)
        QVERIFY(QTest::qWaitFor([&] { return handle->windowStates() == Qt::WindowNoState; }, 5000));
        QVERIFY(!window_->isMaximized());
        const QSize fixed(319, 377);
        QVERIFY(QTest::qWaitFor([&] { return handle->size() == fixed && window_->size() == fixed; },
                                5000));
    }

    void tabOrder()
    {
        showActive();
        // The order in which Tab reaches the controls from Command1. Command1 itself comes last,
        // so 18 key presses go once round the circle and also prove that it closes.
        const QStringList order{"Command2", "JJJ_0",  "JJJ_1",  "Text1",  "Text2",  "Text3",
                                "Text9",    "Text10", "Text11", "Check8", "Check7", "Check6",
                                "Check5",   "Check4", "Check3", "Check2", "Text15", "Command1"};
        QStringList visited;
        for (int i = 0; i < order.size(); ++i) {
            // The key goes to whichever widget has the focus now; sending it to a fixed one would
            // not follow the chain.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, order);
        // The loop ended on Command1, so going backwards must cross the wrap to Text15 and then
        // reach Check2.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Text15"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("Check2"));
    }

    // Ctrl+O and Ctrl+S act as clicks on the two buttons, wherever the focus
    // is in the window.
    void keyboardShortcuts()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("game.cfg"));
        // The file must be long enough to hold the byte at offset 32 that is checked after saving.
        QVERIFY(writeAll(path, QByteArray(64, '\0')));
        showActive();
        // The answer has to be in place before Ctrl+O, which opens the dialog.
        platform_.answerDialogs({path});
        auto* volume = child<NumberBox>(QStringLiteral("Text9"));
        // The shortcuts are sent to an edit box, not to a button, to show that they reach the
        // window from there.
        volume->setFocus();
        QTest::keyClick(volume, Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(platform_.dialogsShown, 1);
        QCOMPARE(window_->cfgPath(), path);

        // Selecting the old value first makes the typed digits replace it instead of joining it.
        QTest::keyClick(volume, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(volume, QStringLiteral("77"));
        QTest::keyClick(volume, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(child<QLabel>(QStringLiteral("Label1"))->text(), QStringLiteral("保存完毕！"));
        // The volume is stored as one binary byte: the typed text 77 becomes the value 77, not the
        // two characters.
        QCOMPARE(readAll(path).at(32), char{77});
        QVERIFY(platform_.messages.isEmpty());
        QCOMPARE(QApplication::focusWidget(), volume); // the focus stays where it was
    }

    void typingLimits_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<int>("limit"); // 0: none
        QTest::newRow("Text1") << "Text1" << 1;
        QTest::newRow("Text2") << "Text2" << 2;
        QTest::newRow("Text3") << "Text3" << 2;
        QTest::newRow("Text9") << "Text9" << 3;
        QTest::newRow("Text10") << "Text10" << 3;
        QTest::newRow("Text11") << "Text11" << 3;
        QTest::newRow("JJJ_0") << "JJJ_0" << 0;
        QTest::newRow("JJJ_1") << "JJJ_1" << 0;
        QTest::newRow("Text15") << "Text15" << 0;
    }
    // Runs three rounds on the same box: typed ASCII digits, pasted ones, then full-width ones
    // typed and pasted. With a limit of 2, typing 123456789 leaves 12 and pasting 98765 leaves 98;
    // a limit of 0 leaves the text whole.
    void typingLimits()
    {
        QFETCH(QString, box);
        QFETCH(int, limit);
        showActive();
        auto* edit = child<QLineEdit>(box);
        edit->setFocus();
        QVERIFY(edit->hasFocus());
        // The box starts with a text that may be longer than its limit, such as Text1 with a limit
        // of 1. It must be emptied first, or no digit would fit.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, QStringLiteral("123456789"));
        QCOMPARE(edit->text(),
                 limit ? QStringLiteral("123456789").left(limit) : QStringLiteral("123456789"));

        // pasting is cut to what fits
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QApplication::clipboard()->setText(QStringLiteral("98765"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(),
                 limit ? QStringLiteral("98765").left(limit) : QStringLiteral("98765"));

        // full-width digits count as the ASCII ones they become in a number
        // box; the contact line takes them as they are
        const bool numberBox = qobject_cast<NumberBox*>(edit) != nullptr;
        const QString wide = QStringLiteral("１２３４５６７８９");
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        // keyClicks() reduces characters to Latin-1, which has no full-width digits, so these go
        // through typeKeys().
        typeKeys(edit, wide);
        const QString typed = numberBox ? QStringLiteral("123456789") : wide;
        QCOMPARE(edit->text(), limit ? typed.left(limit) : typed);
        // No Delete this time: the paste goes over the selection, so the selected characters must
        // count as free room. With a limit of 3, the selected 123 gives way to 987.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QApplication::clipboard()->setText(QStringLiteral("９８７６５"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        const QString pasted = numberBox ? QStringLiteral("98765") : QStringLiteral("９８７６５");
        QCOMPARE(edit->text(), limit ? pasted.left(limit) : pasted);
    }

    // Only what the user enters turns from full width to ASCII: text that the
    // program puts in stays as it is, also when the user types beside it.
    void programTextKeepsFullWidth()
    {
        auto* width = child<NumberBox>("JJJ_0");
        width->setProgramText(QStringLiteral("１２"));
        QCOMPARE(width->text(), QStringLiteral("１２"));
        // Puts the cursor at the end without selecting, so the next key adds to the text and does
        // not replace it.
        width->end(false);
        typeKeys(width, QStringLiteral("３"));
        // Only the new digit is ASCII. Converting the box's whole text after an edit would change
        // the first two as well and fail here.
        QCOMPARE(width->text(), QStringLiteral("１２3"));
    }

    // Exactly the full-width forms of ASCII and the ideographic space change,
    // to the character 0xFEE0 lower and to a blank; every other UTF-16 unit,
    // the other wide forms (U+FF5F, U+FF60, U+FFE0..U+FFE6), other scripts'
    // digits and the surrogates among them, stays.
    void fullWidthToAscii()
    {
        QString all;
        // The counter runs from 1 to 0xFFFF and then wraps to 0, which ends the loop. The string
        // so holds 65535 units, with unit u at index u - 1.
        for (char16_t u = 1; u != 0; ++u) {
            all += QChar(u);
        }
        const QString narrow = fromFullWidth(all);
        // The comparison below goes by index, so it makes sense only if no unit was dropped or
        // added.
        QCOMPARE(narrow.size(), all.size());
        for (qsizetype i = 0; i < all.size(); ++i) {
            const char16_t u = all[i].unicode();
            // For example, U+FF11 becomes 0x31, the digit 1, and U+FF5E, the last one converted,
            // becomes 0x7E, the tilde.
            const char16_t expected =
                u == 0x3000 ? u' ' : (u >= 0xFF01 && u <= 0xFF5E ? char16_t(u - 0xFEE0) : u);
            // Compared by hand so that the failure names both code points; most of these
            // characters would be unreadable in a report.
            if (narrow[i].unicode() != expected) {
                QFAIL(qPrintable(QStringLiteral("U+%1 became U+%2")
                                     .arg(u, 4, 16, QLatin1Char('0'))
                                     .arg(narrow[i].unicode(), 4, 16, QLatin1Char('0'))));
            }
        }
    }

    // A value longer than the limit is shown whole; the user can shorten it
    // but not lengthen it until it is below the limit.
    void programTextIsShownWhole()
    {
        showActive();
        auto* shadow = child<NumberBox>("Text1");
        QCOMPARE(shadow->text(), QStringLiteral("Text1")); // the form's own text, whole
        shadow->setFocus();
        // A user's edit comes first, to show that the limit stays out of the way of
        // setProgramText() even after it has worked on typing.
        QTest::keyClick(shadow, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(shadow, Qt::Key_Delete); // emptied by the user, still focused
        shadow->setProgramText(QStringLiteral("12"));
        QCOMPARE(shadow->text(), QStringLiteral("12"));
        shadow->end(false);
        // The limit is 1 and the box holds 12, so the 3 is refused. One Backspace leaves 1, which
        // is exactly at the limit, so the 4 is refused too. Only the second Backspace makes room,
        // and of 45 just the 4 gets in.
        QTest::keyClicks(shadow, QStringLiteral("3"));
        QCOMPARE(shadow->text(), QStringLiteral("12"));
        QTest::keyClick(shadow, Qt::Key_Backspace);
        QCOMPARE(shadow->text(), QStringLiteral("1"));
        QTest::keyClicks(shadow, QStringLiteral("4"));
        QCOMPARE(shadow->text(), QStringLiteral("1"));
        QTest::keyClick(shadow, Qt::Key_Backspace);
        QTest::keyClicks(shadow, QStringLiteral("45"));
        QCOMPARE(shadow->text(), QStringLiteral("4"));
    }

    // The limit works on each edit, so the box keeps its undo history: after
    // typing, Ctrl+Z brings back the value the file showed.
    void typingCanBeUndone_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("limited") << "Text9";
        QTest::newRow("unlimited") << "JJJ_0";
    }
    // QLineEdit::setText() clears the undo history, so a box that corrected its text that way
    // after a key press could not pass. One Ctrl+Z must take back both typed digits and the
    // replacement of the selected 200.
    void typingCanBeUndone()
    {
        QFETCH(QString, box);
        showActive();
        auto* edit = child<NumberBox>(box);
        edit->setProgramText(QStringLiteral("200"));
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, QStringLiteral("64"));
        QCOMPARE(edit->text(), QStringLiteral("64"));
        QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(edit->text(), QStringLiteral("200"));
    }

    // The spy is attached before the first click and counts four changes: set, clear, greyed by
    // the file, set again.
    void switchTransitions()
    {
        auto* box = child<SwitchBox>("Check6");
        QSignalSpy changes(box, &SwitchBox::switchStateChanged);
        box->click();
        QCOMPARE(box->state(), SwitchState::Set);
        box->click();
        QCOMPARE(box->state(), SwitchState::Clear);
        box->setFileState(SwitchState::Greyed, 7);
        QCOMPARE(box->state(), SwitchState::Greyed);
        // The description tells assistive tools which byte the file held, here 7. It belongs to
        // the greyed state and must vanish once a click replaces that state.
        QCOMPARE(box->accessibleDescription(), QStringLiteral("文件字节值 7"));
        box->click(); // greyed -> set
        QCOMPARE(box->state(), SwitchState::Set);
        QVERIFY(box->accessibleDescription().isEmpty());
        QCOMPARE(changes.size(), 4);
        box->setFileState(SwitchState::Set, 1); // the state it already has: no change reported
        QCOMPARE(changes.size(), 4);
    }

    // A box has no caption of its own, so a screen reader depends on this name. It repeats the
    // label beside the box; the two resolution boxes share one label and are told apart by an
    // added word for width or height.
    void accessibleNames_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("name");
        QTest::newRow("JJJ_0") << "JJJ_0"
                               << "分辨率 宽";
        QTest::newRow("JJJ_1") << "JJJ_1"
                               << "分辨率 高";
        QTest::newRow("Text1") << "Text1"
                               << "阴影0-5";
        QTest::newRow("Text2") << "Text2"
                               << "鼠标1-10";
        QTest::newRow("Text3") << "Text3"
                               << "热键1-10";
        QTest::newRow("Text9") << "Text9"
                               << "音乐大小";
        QTest::newRow("Text10") << "Text10"
                                << "音效大小";
        QTest::newRow("Text11") << "Text11"
                                << "FX大小";
    }
    void accessibleNames()
    {
        QFETCH(QString, box);
        QFETCH(QString, name);
        QCOMPARE(child(box)->accessibleName(), name);
    }

    // The layout is drawn for 12 px CJK characters and 6 px Latin ones.
    void fontMetrics()
    {
        // This is the font that applyAppearance() set in main(); with another one the widths below
        // would not fit the fixed layout.
        const QFontMetrics fm(QApplication::font());
        // Three characters of 12 px make 36, the label's width. The notice in Label1 has 15, which
        // makes 180, and the ten Latin characters of the next two texts make 60.
        QCOMPARE(fm.horizontalAdvance(QStringLiteral("分辨率")), child("Label2")->width());
        QCOMPARE(fm.horizontalAdvance(QStringLiteral("本程序会直接保存，请注意备份！")),
                 child("Label1")->width());
        QCOMPARE(fm.horizontalAdvance(QStringLiteral("HW CURSOR(")), 60);
        QCOMPARE(fm.horizontalAdvance(QStringLiteral("VBlank   (")), 60);
        // each caption in the frame ends at or before the box to its right;
        // those of the middle rows end exactly there
        const QList<std::pair<QString, QString>> pairs{{"Label6", "Text1"},   {"Label7", "Text2"},
                                                       {"Label8", "Text3"},   {"Label9", "Text9"},
                                                       {"Label10", "Text10"}, {"Label11", "Text11"},
                                                       {"Label2", "JJJ_0"},   {"Label12", "JJJ_1"}};
        for (const auto& [label, box] : pairs) {
            const auto* l = child<QLabel>(label);
            // Label7 holds two CJK and four Latin characters: 2 * 12 + 4 * 6 = 48. From x 8 it
            // ends at 56, just where Text2 starts, so a font one pixel wider would run into the
            // box.
            const int end = l->x() + fm.horizontalAdvance(l->text());
            QVERIFY2(end <= child(box)->x(), qPrintable(label));
            if (label == "Label7" || label == "Label8" || label == "Label9" || label == "Label10") {
                QCOMPARE(end, child(box)->x());
            }
        }
    }

    void pictures()
    {
        const QImage banner(QStringLiteral(":/assets/banner.jpg"));
        QCOMPARE(banner.size(), QSize(640, 165));
        QVERIFY(!child<QLabel>("Image2")->pixmap().isNull());
        // the window's icon is exactly the icon file: every image, every size
        const QIcon fromFile(QStringLiteral(":/assets/kelmora.ico"));
        // Sorted so that the lists can be compared whatever order the icon reports. QSize has no
        // less-than operator, hence the pairs of width and height.
        auto sizesOf = [](const QIcon& icon) {
            QList<QSize> sizes = icon.availableSizes();
            std::sort(sizes.begin(), sizes.end(), [](QSize a, QSize b) {
                return std::pair(a.width(), a.height()) < std::pair(b.width(), b.height());
            });
            return sizes;
        };
        QCOMPARE(sizesOf(window_->windowIcon()), sizesOf(fromFile));
        // Five sizes for eight images: 48, 32 and 16 are in the file twice, in two colour depths,
        // and are reported once.
        QCOMPARE(sizesOf(fromFile),
                 (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {162, 163}, {256, 256}}));

        // the icon file: eight images in a fixed order of sizes and depths
        QFile ico(QStringLiteral(":/assets/kelmora.ico"));
        QVERIFY(ico.open(QIODevice::ReadOnly));
        const QByteArray b = ico.readAll();
        // An icon file starts with a 6-byte header whose last two bytes are the number of images.
        QCOMPARE(le16(b, 4), 8);
        const QList<QSize> sizes{{48, 48},   {32, 32}, {16, 16}, {256, 256},
                                 {162, 163}, {48, 48}, {32, 32}, {16, 16}};
        const QList<int> depths{8, 8, 8, 32, 32, 32, 32, 32};
        for (int i = 0; i < 8; ++i) {
            // The directory follows the header with 16 bytes per image, so image 3 has its entry
            // at 6 + 48 = 54.
            const qsizetype entry = 6 + 16 * i;
            // Width and height take one byte each, which cannot hold 256; the format writes 0 for
            // it.
            const int w = static_cast<quint8>(b[entry]) ? static_cast<quint8>(b[entry]) : 256;
            const int h =
                static_cast<quint8>(b[entry + 1]) ? static_cast<quint8>(b[entry + 1]) : 256;
            QCOMPARE(QSize(w, h), sizes[i]);
            // The entry's last four bytes are where the image data starts, low half first. The
            // high half is widened to 32 bits before the shift.
            const quint32 offset = le16(b, entry + 12) | (quint32{le16(b, entry + 14)} << 16);
            // Sixteen bytes are enough: the bit count read below is in bytes 14 and 15.
            const QByteArray image = b.mid(offset, 16);
            // The 256 px image is stored as a PNG and has no bitmap header to read a depth from,
            // so its signature is checked instead.
            if (i == 3) {
                QVERIFY(image.startsWith("\x89PNG"));
            } else {
                QCOMPARE(int{le16(image, 14)}, depths[i]); // BITMAPINFOHEADER bit count
            }
        }
    }
};

QTEST_MAIN(TestForm)
#include "tst_form.moc"
