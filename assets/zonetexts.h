// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// What Qt writes about time zones in Chinese, as the Qt it runs with spells it: every name of every
// zone Qt knows (standard, summer and generic time; long, short and as an offset), and the open
// dialog's dates in each zone, in winter and in summer, in the locale's long and short forms (the
// newer Qt names the zone in the long form). zone-chars.cpp gives the bundled font these
// characters; tests/tst_fontcoverage.cpp checks the font against them.
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

#include <utility>

namespace zonetexts
{

// Where a text comes from ("Europe/Berlin summer time long name"), and the text.
using Text = std::pair<QString, QString>;

inline QList<Text> all()
{
    const QLocale zh(QLocale::Chinese, QLocale::China);
    const std::pair<QTimeZone::TimeType, const char*> times[] = {
        {QTimeZone::StandardTime, "standard time"},
        {QTimeZone::DaylightTime, "summer time"},
        {QTimeZone::GenericTime, "generic time"}};
    const std::pair<QTimeZone::NameType, const char*> names[] = {
        {QTimeZone::LongName, "long name"},
        {QTimeZone::ShortName, "short name"},
        {QTimeZone::OffsetName, "offset name"}};
    const std::pair<QLocale::FormatType, const char*> formats[] = {
        {QLocale::LongFormat, "long date"}, {QLocale::ShortFormat, "short date"}};
    // January and July: winter and summer on either side of the equator.
    const QDateTime instants[] = {QDateTime(QDate(2024, 1, 15), QTime(9, 5), QTimeZone::utc()),
                                  QDateTime(QDate(2024, 7, 15), QTime(21, 5), QTimeZone::utc())};

    QList<QTimeZone> zones{QTimeZone::systemTimeZone(), QTimeZone::utc()};
    for (const QByteArray& id : QTimeZone::availableTimeZoneIds()) {
        zones.append(QTimeZone(id));
    }
    QList<Text> out;
    for (const QTimeZone& zone : zones) {
        const QString id = QString::fromUtf8(zone.id());
        for (const auto& [time, timeName] : times) {
            for (const auto& [name, nameName] : names) {
                out.append({id + u' ' + QLatin1String(timeName) + u' ' + QLatin1String(nameName),
                            zone.displayName(time, name, zh)});
            }
        }
        for (const QDateTime& instant : instants) {
            for (const auto& [format, formatName] : formats) {
                out.append({id + u' ' + QLatin1String(formatName),
                            zh.toString(instant.toTimeZone(zone), format)});
            }
        }
    }
    // The dialog's own: file dates in the machine's local time.
    for (const QDateTime& instant : instants) {
        for (const auto& [format, formatName] : formats) {
            out.append({QStringLiteral("local time ") + QLatin1String(formatName),
                        zh.toString(instant.toLocalTime(), format)});
        }
    }
    return out;
}

// Characters a font is asked for: not blanks, controls or format marks, which no font draws.
inline bool drawn(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return !QChar::isSpace(c) && category != QChar::Other_Control &&
           category != QChar::Other_Format;
}

} // namespace zonetexts
