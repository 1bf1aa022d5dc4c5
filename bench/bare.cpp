// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The bare Qt 6 Widgets baseline: one message box like the program's first
// one; with --dialog it then shows a non-native open dialog once, kept like
// the program keeps its own, and idles with an empty window titled
// "KelmoraBare".
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Kelmora"),
                    QStringLiteral("注意~此功能将改变游戏设置数据~请注意备份~"), QMessageBox::Ok);
    box.exec();
    if (QApplication::arguments().value(1) != QLatin1String("--dialog")) {
        return 0;
    }
    QFileDialog dialog(nullptr, QStringLiteral("选择要打开的cfg文件！"),
                       QCoreApplication::applicationDirPath());
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("cfg文件(*.cfg)"));
    if (dialog.exec() != QDialog::Accepted) {
        return 0;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("KelmoraBare"));
    window.resize(319, 377);
    window.show();
    return QApplication::exec();
}
