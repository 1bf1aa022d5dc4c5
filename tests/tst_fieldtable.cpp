// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "settings/fieldtable.h"
#include "tests/fakecontrols.h"
#include "tests/samplefile.h"

#include <QTest>

#include <algorithm>
#include <random>

using namespace kelmora::settings;
using Bytes = std::vector<std::uint8_t>;

// Drives ShowFields and StoreFields over files held in memory, with FakeControls in place of the
// window. The storing tests share one path: build the bytes, show them into the controls, change a
// text or a switch state, store, then look at single bytes or the whole file. Showing comes first
// because the controls must hold the file's own values, including the raw byte behind a greyed
// switch, for a store to leave unedited fields as they were. Offsets written as plain numbers
// follow the layout in sampleFile, which FieldTable has to agree with.
Q_DECLARE_METATYPE(Field)
Q_DECLARE_METATYPE(SwitchState)

namespace
{

// Fills the file in storeTouchesOnlyItsRow. As 90 it is neither the 1 a set switch stores nor the
// 0xFF of a full number, so a stored byte differs from it. Read as a switch byte, it shows greyed.
constexpr std::uint8_t marker = 0x5A;

// Searches the table from the start. The field must have a row, as the iterator found is
// dereferenced without a comparison with end().
const FieldRow& rowOf(Field c)
{
    return *std::find_if(FieldTable.begin(), FieldTable.end(),
                         [c](const FieldRow& r) { return r.field == c; });
}

// Controls loaded from bytes, as the window holds them after an open.
FakeControls shownFrom(const Bytes& bytes)
{
    FakeControls controls;
    ShowFields(bytes, controls);
    return controls;
}

// The hardware cursor greyed, the vertical blank on, the effects silent.
Bytes sampleBytes()
{
    // Filler byte i is i * 7 + 3 modulo 256, so byte 5, next to the shadow level, holds 38. The
    // designators must keep the order in which SampleFile declares its members; those not named
    // keep their defaults, such as the length of 64. The 0xC7 at offset 28 equals the filler
    // there, 28 * 7 + 3 = 199.
    return sampleFile<Bytes>({.step = 7,
                              .start = 3,
                              .hardwareCursor = 2,
                              .vBlank = 1,
                              .unknownValue = 0xC7,
                              .fxVolume = 0});
}

// The table's own checks (fieldtable.h) keep every byte to one field; the last
// field is the byte at offset 52.
static_assert(fullFieldsLength == 53);

} // namespace

class TestFieldTable : public QObject
{
    Q_OBJECT

private slots:
    void showFillsEveryControl()
    {
        const FakeControls c = shownFrom(sampleBytes());
        // The low byte comes first: 0x80 at offset 16 and 0x07 at offset 17 give 128 + 7 * 256 =
        // 1920.
        QCOMPARE(c.texts.at(Field::ScreenWidth), "1920");
        QCOMPARE(c.texts.at(Field::ScreenHeight), "1080");
        QCOMPARE(c.texts.at(Field::ShadowLevel), "3");
        QCOMPARE(c.texts.at(Field::MouseSpeed), "5");
        QCOMPARE(c.texts.at(Field::HotkeyLevel), "10");
        QCOMPARE(c.texts.at(Field::MusicVolume), "200");
        QCOMPARE(c.texts.at(Field::SoundVolume), "100");
        QCOMPARE(c.texts.at(Field::FxVolume), "0");
        using S = SwitchState;
        const std::map<Field, SwitchState> states{
            {Field::Minimap, S::Set},           {Field::ScreenShake, S::Clear},
            {Field::HardwareCursor, S::Greyed}, {Field::VBlank, S::Set},
            {Field::FxSwitch, S::Set},          {Field::SoundSwitch, S::Clear},
            {Field::MusicSwitch, S::Set}};
        // The whole maps are compared, so a switch left out, or a state reported for a field that
        // is no switch, fails too.
        QCOMPARE(c.states, states);
        QVERIFY(c.unavailable.empty());
    }

    // The walk goes in table order, not in the order of the offsets: the
    // resolution comes first, the hardware cursor before VBlank, and the
    // volumes after both (a warning for either comes up before they show).
    void showWalksInTableOrder()
    {
        const FakeControls c = shownFrom(sampleBytes());
        const std::vector<Field> expected{
            Field::ScreenWidth, Field::ScreenHeight, Field::ShadowLevel, Field::MouseSpeed,
            Field::HotkeyLevel, Field::Minimap,      Field::ScreenShake, Field::HardwareCursor,
            Field::VBlank,      Field::MusicVolume,  Field::SoundVolume, Field::FxVolume,
            Field::FxSwitch,    Field::SoundSwitch,  Field::MusicSwitch,
        };
        QVERIFY(c.shown == expected);
    }

    void showGreysSwitchBytesWithoutState_data()
    {
        QTest::addColumn<int>("byte");
        QTest::addColumn<SwitchState>("state");
        for (int b : {0, 1, 2, 3, 7, 128, 255}) {
            // Bytes 0 and 1 are the clear and set states themselves; from 2 up std::min gives 2,
            // the greyed state, so 128 expects greyed.
            QTest::addRow("%d", b) << b << static_cast<SwitchState>(std::min(b, 2));
        }
    }
    void showGreysSwitchBytesWithoutState()
    {
        QFETCH(int, byte);
        QFETCH(SwitchState, state);
        Bytes file = sampleBytes();
        file[44] = static_cast<std::uint8_t>(byte);
        const FakeControls c = shownFrom(file);
        QCOMPARE(c.states.at(Field::FxSwitch), state);
        // The state alone loses the byte, as 3 and 255 both show greyed, so the raw value has to
        // reach the control beside it.
        QCOMPARE(c.fileBytes.at(Field::FxSwitch), byte);
    }

    // Edits typed into the boxes and the bytes they end up as.
    void storeEdits_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("bytes"); // the row's bytes, low first

        auto row = [](const char* name, Field c, const char* t, QList<int> b) {
            QTest::newRow(name) << c << QString::fromUtf8(t) << b;
        };
        row("width 1024", Field::ScreenWidth, "1024", {0x00, 0x04});
        row("height 768", Field::ScreenHeight, "768", {0x00, 0x03});
        // 70000 is 0x11170: the low two bytes, 0x70 and 0x11, are kept and the 1 above them is
        // dropped, which leaves 4464.
        row("width 70000 keeps 16 bits", Field::ScreenWidth, "70000", {0x70, 0x11});
        row("width 65535", Field::ScreenHeight, "65535", {0xFF, 0xFF});
        // 300 is 0x12C, whose low byte 0x2C is 44; in the same way 999 is 0x3E7 and leaves 0xE7,
        // which is 231.
        row("volume 300 keeps low byte", Field::MusicVolume, "300", {44});
        row("volume 999", Field::SoundVolume, "999", {231});
        row("exponent", Field::FxVolume, "1e2", {100});
        row("empty", Field::MusicVolume, "", {0});
        row("letters", Field::MouseSpeed, "abc", {0});
        row("digits then letters", Field::HotkeyLevel, "12abc", {12});
        row("minus zero", Field::MouseSpeed, "-0", {0});
        row("lone minus", Field::ShadowLevel, "-", {0});
        row("leading zero", Field::MusicVolume, "007", {7});
        // This negative number can be stored, its low 24 bits being all zero; -1, -256 and -65536
        // have bits set there, and failedStoreLeavesBytes expects them to be refused.
        row("multiple of 2^24", Field::ScreenWidth, "-16777216", {0, 0});
    }
    void storeEdits()
    {
        QFETCH(Field, field);
        QFETCH(QString, text);
        QFETCH(QList<int>, bytes);
        Bytes file = sampleBytes();
        FakeControls c = shownFrom(file);
        c.texts[field] = text.toStdString();
        QVERIFY(StoreFields(file, c).stored());
        const FieldRow& r = rowOf(field);
        QList<int> stored;
        // Collecting the row's whole span, end() excluded, makes its width part of the check: two
        // bytes for the resolution, one for a volume.
        for (std::size_t i = r.offset; i < r.end(); ++i) {
            stored.push_back(file[i]);
        }
        QCOMPARE(stored, bytes);
    }

    // For each row: a file of marker bytes, one control changed, and every byte
    // outside that row still holds the marker.
    void storeTouchesOnlyItsRow_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < FieldTable.size(); ++i) {
            // A carried byte has no control to change, so it gets no data row here;
            // carriedByteSurvivesAnyEdit covers it.
            if (FieldTable[i].kind != Kind::Carried) {
                QTest::newRow(FieldTable[i].name.data()) << static_cast<int>(i);
            }
        }
    }
    void storeTouchesOnlyItsRow()
    {
        QFETCH(int, row);
        const FieldRow& r = FieldTable[static_cast<std::size_t>(row)];
        // The 8 bytes past the last field reveal a write beyond the table. Showing the file first
        // lets the rows that are not edited store the marker back: a one-byte number reads 90, a
        // two-byte one 0x5A5A = 23130, and a switch is greyed.
        Bytes file(fullFieldsLength + 8, marker);
        FakeControls c = shownFrom(file);
        if (r.kind == Kind::Number) {
            c.texts[r.field] = "16777215"; // every bit of every output set
        } else {
            c.states[r.field] = SwitchState::Set;
        }
        QVERIFY(StoreFields(file, c).stored());
        for (std::size_t i = 0; i < file.size(); ++i) {
            if (i >= r.offset && i < r.end()) {
                QVERIFY2(file[i] != marker, qPrintable(QString("byte %1 not stored").arg(i)));
            } else {
                QVERIFY2(file[i] == marker, qPrintable(QString("byte %1 changed").arg(i)));
            }
        }
    }

    void greyedSwitch_data()
    {
        QTest::addColumn<int>("fileByte");
        QTest::addColumn<int>("userState"); // -1: left as shown
        QTest::addColumn<int>("stored");
        QTest::newRow("2 left greyed") << 2 << -1 << 2;
        QTest::newRow("200 left greyed keeps raw byte") << 200 << -1 << 200;
        QTest::newRow("200 then set") << 200 << 1 << 1;
        QTest::newRow("200 then cleared") << 200 << 0 << 0;
        QTest::newRow("2 then set") << 2 << 1 << 1;
    }
    void greyedSwitch()
    {
        QFETCH(int, fileByte);
        QFETCH(int, userState);
        QFETCH(int, stored);
        Bytes file = sampleBytes();
        file[48] = static_cast<std::uint8_t>(fileByte);
        FakeControls c = shownFrom(file);
        QCOMPARE(c.states.at(Field::SoundSwitch), SwitchState::Greyed);
        // The column holds SwitchState's own numbers, 1 for set and 0 for clear; -1 skips the
        // edit, so the control goes into the store still greyed.
        if (userState >= 0) {
            c.states[Field::SoundSwitch] = static_cast<SwitchState>(userState);
        }
        QVERIFY(StoreFields(file, c).stored());
        QCOMPARE(int{file[48]}, stored);
    }

    // Any file, shown and stored without edits, comes back byte for byte.
    void showThenStoreKeepsEveryByte()
    {
        // The fixed seed gives the same files on every run with the same standard library, so a
        // round named in a failure can be repeated.
        std::mt19937 random(20261216);
        std::uniform_int_distribution<int> byte(0, 255);
        std::uniform_int_distribution<std::size_t> length(MinFileLength, 4096);
        for (int round = 0; round < 600; ++round) {
            // The first ten rounds take the ten shortest lengths, MinFileLength to MinFileLength +
            // 9, which random lengths up to 4096 would seldom hit.
            Bytes file(round < 10 ? MinFileLength + static_cast<std::size_t>(round)
                                  : length(random));
            std::generate(file.begin(), file.end(),
                          [&] { return static_cast<std::uint8_t>(byte(random)); });
            // every switch byte value turns up in some file
            file[24 + static_cast<std::size_t>(round % 4)] = static_cast<std::uint8_t>(round % 256);
            // Copied after the switch byte is put in, so that it matches what is shown. As 256 is
            // a multiple of 4, a value v lands at offset 24 + v % 4 in whichever round it comes
            // up: 200 at 24, 201 at 25.
            const Bytes original = file;
            const FakeControls c = shownFrom(file);
            QVERIFY(StoreFields(file, c).stored());
            QVERIFY2(file == original,
                     qPrintable(QString("round %1, %2 bytes").arg(round).arg(file.size())));
        }
    }

    void failedStoreLeavesBytes_data()
    {
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("-1 in width") << Field::ScreenWidth << "-1";
        QTest::newRow("-1 in mouse") << Field::MouseSpeed << "-1";
        QTest::newRow("-256 in volume") << Field::MusicVolume << "-256";
        QTest::newRow("-65536 in height") << Field::ScreenHeight << "-65536";
        // One more than 2147483647, the largest value a signed 32-bit number holds.
        QTest::newRow("beyond 32 bits") << Field::FxVolume << "2147483648";
        QTest::newRow("far beyond") << Field::SoundVolume << "99999999999";
    }
    void failedStoreLeavesBytes()
    {
        QFETCH(Field, field);
        QFETCH(QString, text);
        Bytes file = sampleBytes();
        FakeControls c = shownFrom(file);
        // earlier rows edited too: none of them may reach the bytes
        c.texts[Field::ScreenWidth] = "800";
        c.states[Field::Minimap] = SwitchState::Clear;
        // Set after the 800 above, so that where the width itself is the failing field, its bad
        // text replaces the good one.
        c.texts[field] = text.toStdString();
        const Bytes before = file;
        const StoreResult result = StoreFields(file, c);
        QVERIFY(!result.stored());
        // QVERIFY leaves the slot when it fails, so failedRow is followed only after a store that
        // was refused.
        QCOMPARE(result.failedRow->field, field);
        QVERIFY(file == before);
    }

    void fileLengths_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("musicSwitch");
        // The music switch is the byte at offset 52, so a file needs 53 bytes to have it; one of
        // 52 bytes ends at offset 51.
        QTest::newRow("50") << 50 << false;
        QTest::newRow("52") << 52 << false;
        QTest::newRow("53") << 53 << true;
        QTest::newRow("8 KiB") << 8192 << true;
    }
    void fileLengths()
    {
        QFETCH(int, length);
        QFETCH(bool, musicSwitch);
        Bytes file(static_cast<std::size_t>(length), 1);
        if (file.size() > fullFieldsLength) {
            std::fill(file.begin() + fullFieldsLength, file.end(), 0xEE);
        }
        FakeControls c = shownFrom(file);
        QCOMPARE(c.unavailable.count(Field::MusicSwitch) == 1, !musicSwitch);
        QCOMPARE(c.states.count(Field::MusicSwitch) == 1, musicSwitch);
        QCOMPARE(c.unavailable.size(), musicSwitch ? 0u : 1u);

        c.texts[Field::MusicVolume] = "77";
        c.states[Field::MusicSwitch] =
            SwitchState::Clear; // a box the window still holds from before
        QVERIFY(StoreFields(file, c).stored());
        // A short file must not grow: its cleared music switch has no byte to go to, and the store
        // succeeds without it.
        QCOMPARE(file.size(), static_cast<std::size_t>(length));
        QCOMPARE(int{file[32]}, 77);
        if (musicSwitch) {
            QCOMPARE(int{file[52]}, 0);
            // At 53 bytes this range is empty and the check holds by itself; at 8 KiB it covers
            // the 8139 bytes past the last field.
            QVERIFY(std::all_of(file.begin() + 53, file.end(), [](auto b) { return b == 0xEE; }));
        }
        // the walk sets the control available again for a file that has the row
        ShowFields(Bytes(53, 0), c);
        QVERIFY(c.unavailable.empty());
    }

    void carriedByteSurvivesAnyEdit()
    {
        Bytes file = sampleBytes();
        FakeControls c = shownFrom(file);
        for (auto& [control, text] : c.texts) {
            // 255 fits a row of one byte as well as one of two, so no row is refused and the store
            // completes with every control changed.
            text = "255";
        }
        for (auto& [control, state] : c.states) {
            state = SwitchState::Set;
        }
        QVERIFY(StoreFields(file, c).stored());
        QCOMPARE(int{file[28]}, 0xC7);
    }
};

// Runs the slots without creating an application object, so no test here may rely on widgets or an
// event loop.
QTEST_APPLESS_MAIN(TestFieldTable)
#include "tst_fieldtable.moc"
