// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The game places of a Windows player, found in a prefix that
// wine/fake-launchers.sh has laid out (registry values and files of Steam,
// GOG and Epic), and the places the system's dialog is given. Wine's dialog
// does nothing with the places it is given, so the list is checked here.
// (The search's thread runs the same findGamePlaces; it is left out here,
// since a process that ends just as that thread ends can hang under Wine.)
#include "places/gameplaces.h"
#include "places/placelabels.h"

#include <QDir>
#include <QTest>

using namespace kelmora::places;

namespace
{

// label|path a line each, paths compared without regard to case, as Windows
// names them.
QString shown(const QList<Place>& places)
{
    QStringList lines;
    for (const Place& place : places) {
        lines << place.label + u'|' + QDir::fromNativeSeparators(place.path).toCaseFolded();
    }
    return lines.join(u'\n');
}

// The program's environment as a Windows player has it: without the
// WINEPREFIX that tells Wine, running these suites, where its prefix lies
// (which the search would take for a prefix the player has).
QProcessEnvironment playersEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("WINEPREFIX"));
    return env;
}

QString localAppData()
{
    return QDir::fromNativeSeparators(qEnvironmentVariable("LOCALAPPDATA")).toCaseFolded();
}

const QString steamGame =
    QStringLiteral("c:/program files (x86)/steam/steamapps/common/fakesteamgame");

} // namespace

class TestWindowsPlaces : public QObject
{
    Q_OBJECT

private slots:
    // Every launcher's game by its name, Steam's in both libraries; the Steam
    // named only in the machine's registry is not looked at, since the
    // user's names one.
    void findsTheLaunchersGames()
    {
        const QList<Place> places = findGamePlaces(QDir::homePath(), playersEnvironment());
        QCOMPARE(shown(places),
                 (QStringList{
                     QStringLiteral("Fake Epic Game|c:/program files/epic games/fakeepic"),
                     QStringLiteral("Fake GOG Game|c:/gog games/fake gog game"),
                     QStringLiteral("Fake Steam Game|") + steamGame,
                     QStringLiteral("Second Library Game|c:/steamlibrary/steamapps/common/second"),
                 }
                      .join(u'\n')));
    }

    // Each game folder, and after the Steam game under Program Files (x86) the
    // copy Windows keeps of it for old programs.
    void dialogIsGivenTheCopiesToo()
    {
        QVERIFY(!localAppData().isEmpty());
        const QList<Place> given =
            systemDialogPlaces(findGamePlaces(QDir::homePath(), playersEnvironment()));
        QCOMPARE(
            shown(given),
            (QStringList{
                QStringLiteral("Fake Epic Game|c:/program files/epic games/fakeepic"),
                QStringLiteral("Fake GOG Game|c:/gog games/fake gog game"),
                QStringLiteral("Fake Steam Game|") + steamGame,
                QStringLiteral("Fake Steam Game (VirtualStore)|") + localAppData() +
                    QStringLiteral(
                        "/virtualstore/program files (x86)/steam/steamapps/common/fakesteamgame"),
                QStringLiteral("Second Library Game|c:/steamlibrary/steamapps/common/second"),
            }
                 .join(u'\n')));
    }

    // Places that are no game folders of Windows pass through as they are.
    void dialogPlacesWithoutCopies()
    {
        const QList<Place> places{
            {QStringLiteral("Home"), QDir::homePath()},
            {QStringLiteral("Gone"), QStringLiteral("C:/Program Files/gone")}};
        QCOMPARE(systemDialogPlaces(places), places);
    }
};

QTEST_GUILESS_MAIN(TestWindowsPlaces)
#include "tst_windowsplaces.moc"
