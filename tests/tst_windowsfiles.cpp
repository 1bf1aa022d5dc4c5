// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The settings file and the single-copy guard on Windows, where tst_settingsfile
// and tst_singleinstance (which make pipes, sockets and devices the Unix way)
// do not run: the kinds of file a read refuses, the save in place through a
// hard link, paths longer than 260 characters, and the lock against a second holder in this process
// and in another one.
#include "settingsfile.h"
#include "singleinstance.h"
#include "wholefile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <qt_windows.h>

#include <memory>

namespace
{

QByteArray outcome(const ReadResult& read)
{
    if (const auto* bytes = std::get_if<QByteArray>(&read)) {
        return "bytes " + QByteArray::number(bytes->size());
    }
    return std::get<ReadRefusal>(read) == ReadRefusal::TooShort ? "TooShort" : "Unreadable";
}

// The file's identity: volume and index, the same for every hard link of it.
QByteArray identity(const QString& path)
{
    const HANDLE file = ::CreateFileW(QDir::toNativeSeparators(path).toStdWString().c_str(), 0,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return {};
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool ok = ::GetFileInformationByHandle(file, &info) != 0;
    ::CloseHandle(file);
    return ok ? QByteArray::number(info.dwVolumeSerialNumber) + ':' +
                    QByteArray::number(info.nFileIndexHigh) + ':' +
                    QByteArray::number(info.nFileIndexLow)
              : QByteArray();
}

const QString probePath = QStringLiteral(GUARDPROBE);

} // namespace

class TestWindowsFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    QString at(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

private slots:
    void readTakesOnlyRegularFilesOfEnoughLength_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("expected");
        QVERIFY(dir_.isValid());
        for (const int length : {0, 49, 50, 53, 64}) {
            QVERIFY(writeAll(dir_.filePath(QString::number(length)), pattern(length, 11)));
        }
        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder")));
        QTest::newRow("missing") << at("nowhere") << QByteArray("Unreadable");
        QTest::newRow("folder") << at("folder") << QByteArray("Unreadable");
        QTest::newRow("the NUL device") << QStringLiteral("NUL") << QByteArray("Unreadable");
        QTest::newRow("the console") << QStringLiteral("CONIN$") << QByteArray("Unreadable");
        QTest::newRow("empty") << at("0") << QByteArray("TooShort");
        QTest::newRow("49 bytes") << at("49") << QByteArray("TooShort");
        QTest::newRow("50 bytes") << at("50") << QByteArray("bytes 50");
        QTest::newRow("53 bytes") << at("53") << QByteArray("bytes 53");
        QTest::newRow("64 bytes") << at("64") << QByteArray("bytes 64");
    }
    void readTakesOnlyRegularFilesOfEnoughLength()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, expected);
        QCOMPARE(outcome(readSettingsFile(path, 50, availableMemory())), expected);
    }

    void readRefusesWhatMemoryCannotHold()
    {
        QVERIFY(writeAll(at("big"), pattern(64, 11)));
        QCOMPARE(outcome(readSettingsFile(at("big"), 50, 63)), QByteArray("Unreadable"));
        QCOMPARE(outcome(readSettingsFile(at("big"), 50, 64)), QByteArray("bytes 64"));
        QVERIFY(availableMemory().value_or(0) > 0);
    }

    // The save writes over the same file: another name of it sees the bytes,
    // it stays one file, a longer file keeps its tail, and the game may hold
    // it open for reading meanwhile.
    void saveGoesOverTheSameFileInPlace()
    {
        const QString file = at("game.cfg");
        const QString other = at("other-name.cfg");
        QVERIFY(writeAll(file, pattern(80, 11)));
        QVERIFY(::CreateHardLinkW(QDir::toNativeSeparators(other).toStdWString().c_str(),
                                  QDir::toNativeSeparators(file).toStdWString().c_str(),
                                  nullptr) != 0);
        const QByteArray before = identity(file);
        QVERIFY(!before.isEmpty());

        QFile reader(file);
        QVERIFY(reader.open(QIODevice::ReadOnly)); // the game reading it
        const QByteArray edited = QByteArray(53, '\x5a');
        QVERIFY(writeSettingsFile(other, byteSpan(edited)));
        reader.close();

        QCOMPARE(identity(file), before);
        QCOMPARE(identity(other), before);
        QCOMPARE(readAll(file), edited + pattern(80, 11).mid(53));
    }

    void saveMakesAMissingFileAndLeavesAFolderAlone()
    {
        const QByteArray bytes = pattern(53, 11);
        QVERIFY(writeSettingsFile(at("new.cfg"), byteSpan(bytes)));
        QCOMPARE(readAll(at("new.cfg")), bytes);

        QVERIFY(QDir(dir_.path()).mkdir(QStringLiteral("folder.cfg")));
        QVERIFY(!writeSettingsFile(at("folder.cfg"), byteSpan(bytes)));
        QVERIFY(QFileInfo(at("folder.cfg")).isDir());
    }

    // Past 260 characters (MAX_PATH) a file is read and saved, and a missing
    // one made, whether or not long paths are enabled for the machine; with
    // either separator and with ".." on the way.
    void longPathsReadAndSave_data()
    {
        QTest::addColumn<QString>("through"); // between the folders and the file's name
        QTest::newRow("plain") << QStringLiteral("/");
        QTest::newRow("with ..") << QStringLiteral("/绕路/../");
    }
    void longPathsReadAndSave()
    {
        QFETCH(QString, through);
        QString folder = dir_.path();
        for (int i = 0; folder.size() < 300; ++i) {
            folder += QStringLiteral("/游戏 设置 目录 %1").arg(i);
        }
        QVERIFY(QDir().mkpath(folder));
        const QString written = folder + through;
        const QString file = folder + QStringLiteral("/game.cfg");
        QVERIFY(writeAll(file, pattern(64, 11)));
        for (const QString& asked :
             {written + QStringLiteral("game.cfg"),
              QDir::toNativeSeparators(written + QStringLiteral("game.cfg"))}) {
            QCOMPARE(outcome(readSettingsFile(asked, 50, availableMemory())),
                     QByteArray("bytes 64"));
            const QByteArray edited = QByteArray(53, '\x5a');
            QVERIFY(writeSettingsFile(asked, byteSpan(edited)));
            QCOMPARE(readAll(file), edited + pattern(64, 11).mid(53));
            QVERIFY(writeAll(file, pattern(64, 11)));
        }
        const QByteArray bytes = pattern(53, 7);
        QFile::remove(folder + QStringLiteral("/new.cfg"));
        QVERIFY(writeSettingsFile(written + QStringLiteral("new.cfg"), byteSpan(bytes)));
        QCOMPARE(readAll(folder + QStringLiteral("/new.cfg")), bytes);
    }

    // One holder at a time, in this process and across processes; a holder
    // that was killed leaves nothing that blocks; the file is never written.
    void guardHasOneHolder()
    {
        const QString lock = at("kelmora.lock");
        auto first = std::make_unique<SingleInstance>(lock);
        QVERIFY(first->acquire());
        auto second = std::make_unique<SingleInstance>(lock);
        QVERIFY(!second->acquire());

        QProcess probe;
        probe.start(probePath, {lock});
        QVERIFY(probe.waitForReadyRead(10000));
        QCOMPARE(probe.readLine().trimmed(), QByteArray("refused"));
        probe.closeWriteChannel();
        QVERIFY(probe.waitForFinished(10000));

        first.reset();
        QVERIFY(second->acquire());
        second.reset();

        probe.start(probePath, {lock});
        QVERIFY(probe.waitForReadyRead(10000));
        QCOMPARE(probe.readLine().trimmed(), QByteArray("locked"));
        SingleInstance third(lock);
        QVERIFY(!third.acquire());
        probe.kill();
        QVERIFY(probe.waitForFinished(10000));
        QVERIFY(third.acquire());
        QCOMPARE(readAll(lock), QByteArray());
    }

    // In the user's local application data, in a folder of the program's own.
    void guardLivesInLocalAppData()
    {
        const QString path = SingleInstance::defaultLockPath();
        QVERIFY(!path.isEmpty());
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("kelmora.lock"));
        const QString local = QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA"));
        QVERIFY2(path.startsWith(local + QStringLiteral("/Kelmora/"), Qt::CaseInsensitive),
                 qPrintable(path + QStringLiteral(" not in ") + local));
    }
};

QTEST_GUILESS_MAIN(TestWindowsFiles)
#include "tst_windowsfiles.moc"
