// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Every text the program shows besides those of its form; the side bar's
// labels of the places found are written from names on the disk
// (places/placelabels.h).
//
// Each shown text is marked with QT_TRANSLATE_NOOP so that lupdate finds it: assets/make-assets.sh
// takes the characters of the bundled font from lupdate's output over editor/ (these texts, the
// form's captions and every tr() call), and tst_fontcoverage checks the font against a fresh
// lupdate run. The file pattern is no text the window shows, so it stays unmarked.
#pragma once

#include <QString>
#include <QtGlobal>

namespace texts
{

inline const QString appTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "Kelmora"));

inline const QString caution =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "注意~此功能将改变游戏设置数据~请注意备份~"));
inline const QString alreadyRunning =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "程序已经运行！"));
inline const QString alreadyRunningTitle =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "凸 -_- 凸"));

inline const QString dialogTitle =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "选择要打开的cfg文件！"));
inline const QString filterDescription =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "cfg文件(*.cfg)"));
inline const QString filterPattern = QStringLiteral("*.cfg");

inline const QString tooShort = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "文件长度太小！"));
inline const QString unreadable = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "无法读取该文件！"));
inline const QString openFailedTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "程序终止"));

inline const QString outOfRange =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "输入的数值超出范围，文件未保存！"));
inline const QString outOfRangeTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "数值错误"));
inline const QString saveFailed =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "程序出错啦！请与吧主联系。"));
inline const QString saveFailedTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "未知错误！"));

inline const QString restingNotice =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "本程序会直接保存，请注意备份！"));
inline const QString savedNotice = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "保存完毕！"));

inline const QString optionWarning =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "开启此设置容易造成游戏卡顿或者白屏，建议关闭"));
inline const QString optionWarningTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "注意"));

// What a screen reader says of a greyed switch box: the file's byte there
// (above 2), which has no state of its own.
inline const QString fileByte = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "文件字节值 %1"));

// The open dialog's side-bar entry for the user's home.
inline const QString homePlace = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "主文件夹"));

// Qt's own texts that its Chinese translation lacks where Qt looks for them: Qt 6.4 translates
// the open dialog's types (a folder, on Windows "File Folder", a drive, a link, anything else, and
// so a file of no known type: opendialog.cpp)
// for QFileDialog only, while the dialog's file-system model asks for them as
// QAbstractFileIconProvider's. The program's translator gives them there, worded as Qt's
// translation words them for QFileDialog (appearance.cpp).
struct QtText {
    const char* context;
    const char* source;
    QString shown;
};
inline const QtText qtTexts[] = {
    {"QAbstractFileIconProvider", "Folder",
     QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "文件夹"))},
    {"QAbstractFileIconProvider", "File Folder",
     QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "文件夹"))},
    {"QAbstractFileIconProvider", "Drive", QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "驱动器"))},
    {"QAbstractFileIconProvider", "Shortcut",
     QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "快捷方式"))},
    {"QAbstractFileIconProvider", "Unknown", QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "未知"))},
};

} // namespace texts
