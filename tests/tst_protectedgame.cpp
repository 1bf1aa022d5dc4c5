// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// A game under Program Files, as a Windows player has it: the window opened
// and saved through the program's own platform answers, as an ordinary user
// who cannot write the game's folder (tests/wine/as-user.sh lays the folder
// out and runs this suite so). With the copy that Windows keeps for old
// programs, the copy is edited and the original stays byte for byte; without
// it, the original is shown and its save refused, and no copy is made.
#include "editor/appearance.h"
#include "editor/money.h"
#include "editor/texts.h"
#include "tests/scriptedplatform.h"
#include "tests/wholefile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>

namespace
{

QString fromEnvironment(const char* name)
{
    return QDir::fromNativeSeparators(qEnvironmentVariable(name));
}

} // namespace

class TestProtectedGame : public QObject
{
    Q_OBJECT

    // The names tests/wine/as-user.sh uses.
    const QString gameName = QStringLiteral("Kelmora 测试游戏 Game");
    const QString programFiles = fromEnvironment("ProgramFiles(x86)");
    const QString game = programFiles + u'/' + gameName;
    const QString original = game + QStringLiteral("/game.cfg");
    const QString copyFolder = fromEnvironment("LOCALAPPDATA") + QStringLiteral("/VirtualStore/") +
                               QDir(programFiles).dirName() + u'/' + gameName;
    const QString copy = copyFolder + QStringLiteral("/game.cfg");
    QByteArray originalBytes_;

private slots:
    void initTestCase()
    {
        applyAppearance(*qApp); // the font and Qt's Chinese texts, as the program has them
        QVERIFY2(QFileInfo(original).isFile(),
                 qPrintable(original + QStringLiteral(" is missing: the suite runs through "
                                                      "tests/wine/as-user.sh")));
        originalBytes_ = readAll(original);
        QVERIFY(originalBytes_.size() >= 53);
        // Protected as Program Files is: this user can write neither the file
        // nor a new one beside it.
        QFile file(original);
        QVERIFY2(!file.open(QIODevice::ReadWrite), "the game's file can be written by this user");
        QFile beside(game + QStringLiteral("/new.cfg"));
        QVERIFY2(!beside.open(QIODevice::WriteOnly), "the game's folder can be written");
    }
    void cleanup() { QDir(copyFolder).removeRecursively(); }

    void openAndSave_data()
    {
        QTest::addColumn<bool>("withCopy");
        QTest::addColumn<QString>("chosenAs"); // how the dialog hands the path back
        QTest::newRow("copy") << true << original;
        QTest::newRow("copy, chosen with backslashes, other case")
            << true << QDir::toNativeSeparators(original).toUpper();
        QTest::newRow("no copy") << false << original;
    }
    void openAndSave()
    {
        QFETCH(bool, withCopy);
        QFETCH(QString, chosenAs);
        QByteArray copyBytes = originalBytes_;
        copyBytes[32] = 77; // the music volume the game uses
        if (withCopy) {
            QVERIFY(QDir().mkpath(copyFolder));
            QVERIFY(writeAll(copy, copyBytes));
        }

        ScriptedPlatform platform;
        platform.systemCopies = true;
        platform.choices = {chosenAs};
        const std::unique_ptr<Money> window = Money::StartUp(platform);
        QVERIFY(window);
        window->show();
        // The copy's path: the store's, then the rest of the path as chosen.
        const QString edited =
            withCopy ? copyFolder.left(copyFolder.size() - gameName.size() - 1) +
                           QDir::fromNativeSeparators(chosenAs).mid(programFiles.size())
                     : chosenAs;
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("SS"))->text(),
                 QDir::toNativeSeparators(edited));
        auto* music = window->findChild<QLineEdit*>(QStringLiteral("Text9"));
        QCOMPARE(music->text(), QString::number(static_cast<unsigned char>(
                                    (withCopy ? copyBytes : originalBytes_)[32])));

        music->setText(QStringLiteral("9"));
        window->SaveSettingsFile();
        QCOMPARE(readAll(original), originalBytes_);
        if (withCopy) {
            QCOMPARE(platform.messageTexts(), QStringList{texts::caution});
            copyBytes[32] = 9;
            QCOMPARE(readAll(copy), copyBytes);
        } else {
            QCOMPARE(platform.messageTexts(),
                     (QStringList{texts::caution, QStringLiteral("程序出错啦！请与吧主联系。")}));
            QCOMPARE(platform.messages.last().title, QStringLiteral("未知错误！"));
            QVERIFY(!QFileInfo::exists(copyFolder)); // no copy of Kelmora's making
        }
    }
};

QTEST_MAIN(TestProtectedGame)
#include "tst_protectedgame.moc"
