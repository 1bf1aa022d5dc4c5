// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "places/placelabels.h"

#include "system/virtualstore.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace kelmora::places
{

namespace
{

// Turns the parts the search recorded for each place into display labels, and settles clashes
// between them. A base label comes from the name, or from the id where there is no name, once
// characters that would not show are dropped or replaced. The labels are then counted twice, case
// folded, and lengthened only while they still clash. Paths travel beside the labels unchanged, so
// the escaping done for display never alters a place's own path.
QString codePoint(char32_t c)
{
    // At least four hex digits, zero padded: 0x9 gives U+0009, while 0x1F600 keeps its five.
    return QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QChar(u'0')).toUpper();
}

} // namespace

QString visibleName(const QString& name)
{
    QString out;
    // A blank is only remembered, then written before the next visible character, so blanks at
    // either end vanish: "  A   B " gives "A B".
    bool blank = false;
    for (const char32_t c : name.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Format: // direction marks and overrides, zero-width characters
            // Continues the loop, not just the switch, so a pending blank survives a dropped
            // character.
            continue;
        case QChar::Other_Control:
            out += QChar(QChar::ReplacementCharacter);
            break;
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            blank = true;
            continue;
        default:
            // Hangul fillers draw nothing.
            if (c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0) {
                continue;
            }
            if (blank && !out.isEmpty()) {
                out += u' ';
            }
            out += QString::fromUcs4(&c, 1);
            break;
        }
        blank = false;
    }
    if (!out.isEmpty()) {
        return out;
    }
    // Starts again from the original name, as out kept nothing of it: a space and U+200B give
    // "[U+0020 U+200B]".
    QStringList points;
    for (const char32_t c : name.toUcs4()) {
        points << codePoint(c);
    }
    return u'[' + points.join(u' ') + u']';
}

QString markedPath(const QString& path)
{
    QString out;
    for (const char32_t c : QDir::toNativeSeparators(path).toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Format || category == QChar::Other_Control) {
            out += u'[' + codePoint(c) + u']';
        } else {
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

namespace
{

// The label of a place before it is told apart from the others.
QString label(const FoundPlace& place)
{
    if (place.group.isEmpty()) {
        return visibleName(place.name.isEmpty() ? place.id : place.name);
    }
    return place.name.isEmpty() ? place.group + u' ' + visibleName(place.id)
                                : place.group + QLatin1String(": ") + visibleName(place.name);
}

QString context(const FoundPlace& place)
{
    // cleanPath drops a trailing slash, which would leave fileName empty: "/games/lib2/" gives
    // "lib2".
    return visibleName(QFileInfo(QDir::cleanPath(place.where)).fileName());
}

// The keys are case folded, so a lookup must fold its label too.
QHash<QString, int> countAlike(const QStringList& labels)
{
    QHash<QString, int> counted;
    for (const QString& label : labels) {
        ++counted[label.toCaseFolded()];
    }
    return counted;
}

} // namespace

QList<Place> labelledPlaces(const QList<FoundPlace>& found)
{
    struct Labelled {
        QString label;
        const FoundPlace* place;
    };
    QList<Labelled> games;
    QList<Labelled> prefixes;
    for (const FoundPlace& place : found) {
        (place.group.isEmpty() ? games : prefixes) << Labelled{label(place), &place};
    }
    std::stable_sort(games.begin(), games.end(), [](const Labelled& a, const Labelled& b) {
        return a.label.compare(b.label, Qt::CaseInsensitive) < 0;
    });
    const QList<Labelled> all = games + prefixes;

    QStringList first;
    for (const Labelled& one : all) {
        first << one.label;
    }
    // Counted over games and prefixes together, as both end up in one list.
    const QHash<QString, int> firstCount = countAlike(first);
    QStringList second;
    for (const Labelled& one : all) {
        const QString where = context(*one.place);
        second << (firstCount.value(one.label.toCaseFolded()) > 1 && !where.isEmpty()
                       ? one.label + QLatin1String(" (") + where + u')'
                       : one.label);
    }
    // Counts again because the added folder names may match too: "Proton 70" from /a/lib and
    // /b/lib is "Proton 70 (lib)" twice. Such labels are rebuilt from the base label, so the path
    // replaces the folder name instead of following it.
    const QHash<QString, int> secondCount = countAlike(second);
    QList<Place> out;
    for (qsizetype i = 0; i < all.size(); ++i) {
        const QString& path = all[i].place->path;
        out << Place{secondCount.value(second[i].toCaseFolded()) > 1
                         ? all[i].label + QLatin1String(" (") + markedPath(path) + u')'
                         : second[i],
                     path};
    }
    return out;
}

QList<Place> systemDialogPlaces(const QList<Place>& places)
{
    QList<Place> given;
    for (const Place& place : places) {
        given << place;
        if (const std::optional<QString> twin = system::virtualStoreTwin(place.path)) {
            given << Place{place.label + QStringLiteral(" (VirtualStore)"), *twin};
        }
    }
    return given;
}

} // namespace kelmora::places
