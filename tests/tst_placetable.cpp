// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// The check every table of places passes while it is compiled, and what it
// finds in a malformed one.
#include "places/homerows.h"
#include "places/launcherfiles.h"
#include "places/placecheck.h"
#include "places/placetable.h"

#include <QList>
#include <QTest>

#include <array>
#include <span>
#include <string_view>

using namespace kelmora::places;

namespace
{

// Takes the rows by value, so the caller's table stays as it was and can be the start of the next
// case. The added row's index is the old size.
QList<PlaceRow> withRow(QList<PlaceRow> rows, const PlaceRow& row)
{
    rows << row;
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(PlaceTableFault)

class TestPlaceTable : public QObject
{
    Q_OBJECT

private slots:
    void checksPlaceTables_data()
    {
        QTest::addColumn<QList<PlaceRow>>("rows");
        QTest::addColumn<PlaceTableFault>("fault");
        // The index of the row where the check finds the fault. It is 0 for a well-formed table,
        // so it means something only together with the fault.
        QTest::addColumn<int>("row");

        // Fields left out keep PlaceRow's defaults. That this row passes without a path shows that
        // the default path is accepted for Base::Home.
        const PlaceRow wine{.group = "Wine", .walk = Walk::Prefix, .base = Base::Home};
        const PlaceRow lutris{.group = "Lutris",
                              .walk = Walk::PrefixFiles,
                              .base = Base::ConfigHome,
                              .path = "lutris/games",
                              .files = "*.yml",
                              .prefixesIn = lutrisPrefixes};
        const PlaceRow epic{.group = "Epic",
                            .walk = Walk::GameFiles,
                            .base = Base::ProgramData,
                            .files = "*.item",
                            .gameIn = epicManifest};
        // Kept out of the well-formed table below, as it serves only as the first row of the two
        // Steam cases at the end.
        const PlaceRow steamRoot{
            .group = "Steam", .walk = Walk::SteamRoot, .base = Base::Home, .driveC = DriveC::None};
        // Three groups at indexes 0 to 2, so whatever is appended is row 3.
        const QList<PlaceRow> fine{wine, lutris, epic};
        using enum PlaceTableFault;

        // (This system's table and the home's rows are well formed, or the
        // build would have failed: placecheck.h.)
        QTest::newRow("well formed") << fine << None << 0;
        // Two tables joined as a system's table is: the second one's rows
        // follow the first one's, where the check finds a group split across
        // them.
        const auto joined = joinedRows(std::array{wine, lutris, epic}, std::array{wine});
        // The joined rows are Wine, Lutris, Epic, Wine. The fault is reported at 3, where Wine
        // comes back, and not at its first row. They are copied into a QList because that is the
        // column's type.
        QTest::newRow("a group split across joined tables")
            << QList<PlaceRow>(joined.begin(), joined.end()) << GroupSplit << 3;

        // Puts one malformed row after the three good ones, so each case must report its fault at
        // index 3.
        auto row = [&](const char* name, const PlaceRow& last, PlaceTableFault expected) {
            QTest::newRow(name) << withRow(fine, last) << expected << 3;
        };
        row("no group", {.group = "", .walk = Walk::Prefix, .base = Base::Home}, NoGroup);
        // The row itself is well formed, as it is the table's own first row. Only its place is
        // wrong, with Lutris and Epic in between.
        row("a group apart from its rows", wine, GroupSplit);
        // Bottles has no earlier row here, so there is nothing for orElse to be the alternative
        // to.
        row("a group beginning with orElse",
            {.group = "Bottles", .walk = Walk::Prefix, .base = Base::Home, .orElse = true},
            OrElseFirst);
        row("no path",
            {.group = "Bottles", .walk = Walk::Prefix, .base = Base::Home, .path = nullptr},
            NoPath);
        // With Base::Environment the path holds the variable's name, so the default that passes
        // for Base::Home is a fault here.
        row("a variable without its name",
            {.group = "Bottles", .walk = Walk::Prefix, .base = Base::Environment}, NoPath);
        row("a Flatpak without its base",
            {.group = "Bottles",
             .walk = Walk::PrefixesIn,
             .base = Base::DataHome,
             .flatpak = {.id = "com.usebottles.bottles"}},
            FlatpakHalf);
        row("a registry folder without its value",
            {.group = "Steam",
             .walk = Walk::SteamRoot,
             .base = Base::Registry,
             .registry = {.key = "HKEY_CURRENT_USER\\Software\\Valve\\Steam"},
             .driveC = DriveC::None},
            RegistryBaseUnnamed);
        // The base is the registry as in the case before, but the walk decides which values are
        // required, so the fault is a different one. Naming gameName does not make up for the
        // folder's value.
        row("registry games without their folder value",
            {.group = "GOG",
             .walk = Walk::RegistryGames,
             .base = Base::Registry,
             .registry = {.key = "HKEY_LOCAL_MACHINE\\SOFTWARE\\GOG.com\\Games",
                          .gameName = "gameName"}},
            RegistryGamesUnnamed);
        row("prefix files without their pattern",
            {.group = "Heroic",
             .walk = Walk::PrefixFiles,
             .base = Base::ConfigHome,
             .prefixesIn = heroicPrefixes},
            FilesWithoutPattern);
        row("prefix files without their reader",
            {.group = "Heroic",
             .walk = Walk::PrefixFiles,
             .base = Base::ConfigHome,
             .files = "*.json"},
            PrefixFilesUnread);
        // The row lacks gameIn and also has a reader that its walk does not use. The missing
        // reader is the fault to be reported, not ReaderOfAnotherWalk.
        row("game files with a prefix reader",
            {.group = "Itch",
             .walk = Walk::GameFiles,
             .base = Base::ConfigHome,
             .files = "*.json",
             .prefixesIn = heroicPrefixes},
            GameFilesUnread);
        // Despite the like names, the prefixesIn reader belongs to Walk::PrefixFiles and not to
        // Walk::PrefixesIn.
        row("a reader its walk never calls",
            {.group = "Bottles",
             .walk = Walk::PrefixesIn,
             .base = Base::DataHome,
             .prefixesIn = lutrisPrefixes},
            ReaderOfAnotherWalk);
        row("a prefix without drive C:",
            {.group = "Bottles", .walk = Walk::Prefix, .base = Base::Home, .driveC = DriveC::None},
            PrefixWithoutDriveC);
        // These tables are built without the three good rows, so the fault is at 1, the first row
        // that disagrees with steamRoot. Here both walks are SteamRoot and only driveC differs.
        QTest::newRow("Steam roots of two drives") << QList<PlaceRow>{steamRoot,
                                                                      {.group = "Steam",
                                                                       .walk = Walk::SteamRoot,
                                                                       .base = Base::DataHome,
                                                                       .driveC = DriveC::Proton}}
                                                   << SteamGroupMixed << 1;
        // Here the walk differs: a group with a Steam root cannot also hold a plain prefix.
        QTest::newRow("Steam roots with a prefix")
            << QList<PlaceRow>{steamRoot,
                               {.group = "Steam", .walk = Walk::Prefix, .base = Base::Home}}
            << SteamGroupMixed << 1;
    }
    void checksPlaceTables()
    {
        QFETCH(QList<PlaceRow>, rows);
        QFETCH(PlaceTableFault, fault);
        QFETCH(int, row);
        const PlaceTableCheck check = checkPlaceTable(rows);
        // Compared as integers, so that a failure prints both values as numbers.
        QCOMPARE(static_cast<int>(check.fault), static_cast<int>(fault));
        QCOMPARE(check.row, static_cast<std::size_t>(row));
    }

    // What the check made while compiling cannot see: that the system's
    // table holds the home's rows, in their order, after its own launchers'.
    void systemTableEndsWithTheHomeRows()
    {
        const std::span<const PlaceRow> table = placeTable();
        // Must come before last(), which is undefined for a count larger than the span. QVERIFY
        // leaves the function when it fails.
        QVERIFY(table.size() >= homeRows.size());
        // With 10 rows in the table and 4 of the home's, tail[0] would be row 6 of the table.
        const std::span<const PlaceRow> tail = table.last(homeRows.size());
        for (std::size_t i = 0; i < homeRows.size(); ++i) {
            const PlaceRow& row = tail[i];
            const PlaceRow& home = homeRows[i];
            // The string_view on one side makes these comparisons go by characters. Two plain
            // character pointers would be compared by address, and equal texts from different
            // tables could then differ.
            QVERIFY2(std::string_view(row.group) == home.group && row.walk == home.walk &&
                         row.base == home.base && std::string_view(row.path) == home.path,
                     qPrintable(QStringLiteral("row %1 of the home's (%2) is not at the end of "
                                               "this system's table")
                                    .arg(i)
                                    .arg(QLatin1String(home.group))));
        }
    }
};

QTEST_GUILESS_MAIN(TestPlaceTable)
#include "tst_placetable.moc"
