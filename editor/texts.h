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

inline const QString AppTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "Kelmora"));

inline const QString Caution =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "注意~此功能将改变游戏设置数据~请注意备份~"));
inline const QString AlreadyRunning =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "程序已经运行！"));
inline const QString AlreadyRunningTitle =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "凸 -_- 凸"));

inline const QString DialogTitle =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "选择要打开的cfg文件！"));
inline const QString FilterDescription =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "cfg文件(*.cfg)"));
inline const QString FilterPattern = QStringLiteral("*.cfg");

inline const QString TooShort = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "文件长度太小！"));
inline const QString Unreadable = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "无法读取该文件！"));
inline const QString OpenFailedTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "程序终止"));

inline const QString OutOfRange =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "输入的数值超出范围，文件未保存！"));
inline const QString OutOfRangeTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "数值错误"));
inline const QString SaveFailed =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "程序出错啦！请与吧主联系。"));
inline const QString SaveFailedTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "未知错误！"));

inline const QString RestingNotice =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "本程序会直接保存，请注意备份！"));
inline const QString SavedNotice = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "保存完毕！"));

inline const QString OptionWarning =
    QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "开启此设置容易造成游戏卡顿或者白屏，建议关闭"));
inline const QString OptionWarningTitle = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "注意"));

// What a screen reader says of a greyed switch box: the file's byte there
// (above 2), which has no state of its own.
inline const QString FileByte = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "文件字节值 %1"));

// The open dialog's side-bar entry for the user's home.
inline const QString HomePlace = QString::fromUtf8(QT_TRANSLATE_NOOP("texts", "主文件夹"));

} // namespace texts
