// The texts the program shows besides those of its form.
#pragma once

#include <QString>

namespace texts
{

inline const QString AppTitle = QStringLiteral("Kelmora");

inline const QString Caution = QStringLiteral("注意~此功能将改变游戏设置数据~请注意备份~");
inline const QString AlreadyRunning = QStringLiteral("程序已经运行！");
inline const QString AlreadyRunningTitle = QStringLiteral("凸 -_- 凸");

inline const QString DialogTitle = QStringLiteral("选择要打开的cfg文件！");
inline const QString FilterDescription = QStringLiteral("cfg文件(*.cfg)");
inline const QString FilterPattern = QStringLiteral("*.cfg");

inline const QString TooShort = QStringLiteral("文件长度太小！");
inline const QString Unreadable = QStringLiteral("无法读取该文件！");
inline const QString OpenFailedTitle = QStringLiteral("程序终止");

inline const QString OutOfRange = QStringLiteral("输入的数值超出范围，文件未保存！");
inline const QString OutOfRangeTitle = QStringLiteral("数值错误");
inline const QString SaveFailed = QStringLiteral("程序出错啦！请与吧主联系。");
inline const QString SaveFailedTitle = QStringLiteral("未知错误！");

inline const QString RestingNotice = QStringLiteral("本程序会直接保存，请注意备份！");
inline const QString SavedNotice = QStringLiteral("保存完毕！");

inline const QString OptionWarning = QStringLiteral("开启此设置容易造成游戏卡顿或者白屏，建议关闭");
inline const QString OptionWarningTitle = QStringLiteral("注意");

} // namespace texts
