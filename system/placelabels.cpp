// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
#include "placelabels.h"

#include <QDir>
#include <QHash>
#include <QStringList>

#include <algorithm>

namespace
{

// Builds labels that a reader can tell apart. labelledPlaces orders the places, then resolves
// clashes in two passes: labels that read alike first gain their context, and those still alike
// gain the path as markedPath spells it. visibleName and markedPath walk their text by code point,
// not UTF-16 unit, so a character stored as a surrogate pair is classified whole.
QString codePoint(char32_t c)
{
    return QStringLiteral("U+%1").arg(static_cast<uint>(c), 4, 16, QChar(u'0')).toUpper();
}

} // namespace

QString visibleName(const QString& name)
{
    QString out;
    bool blank = false;
    for (const char32_t c : name.toUcs4()) {
        switch (QChar::category(c)) {
        case QChar::Other_Format: // direction marks and overrides, zero-width characters
            continue;
        case QChar::Other_Control:
            out += QChar(QChar::ReplacementCharacter);
            break;
        case QChar::Separator_Space:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            blank = true;
            // Skips the reset below the switch, so the blank stays pending across further blanks
            // and dropped characters.
            continue;
        default:
            // Hangul fillers draw nothing.
            if (c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0)
                continue;
            // Writing the blank only before a visible character trims both ends: "  a  b " gives
            // "a b".
            if (blank && !out.isEmpty())
                out += u' ';
            out += QString::fromUcs4(&c, 1);
            break;
        }
        blank = false;
    }
    if (!out.isEmpty())
        return out;
    // Two spaces end here as "[U+0020 U+0020]", an empty name as "[]".
    QStringList points;
    for (const char32_t c : name.toUcs4())
        points << codePoint(c);
    return u'[' + points.join(u' ') + u']';
}

// Unlike visibleName it drops nothing, so paths differing only in a hidden character still read
// differently.
QString markedPath(const QString& path)
{
    QString out;
    for (const char32_t c : QDir::toNativeSeparators(path).toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Format || category == QChar::Other_Control)
            out += u'[' + codePoint(c) + u']';
        else
            out += QString::fromUcs4(&c, 1);
    }
    return out;
}

QList<Place> labelledPlaces(QList<FoundPlace> gameFolders, const QList<FoundPlace>& prefixes)
{
    QList<FoundPlace> all = std::move(gameFolders);
    std::stable_sort(all.begin(), all.end(), [](const FoundPlace& a, const FoundPlace& b) {
        return a.label.compare(b.label, Qt::CaseInsensitive) < 0;
    });
    // Appended after the sort, which would otherwise mix the prefixes in among the games.
    all << prefixes;
    const auto count = [](const QStringList& labels) {
        QHash<QString, int> counted;
        for (const QString& label : labels)
            ++counted[label.toCaseFolded()];
        return counted;
    };
    QStringList first;
    for (const FoundPlace& place : all)
        first << place.label;
    // Counted before any label changes, so every place in a clash gains its context, the first
    // included.
    const QHash<QString, int> firstCount = count(first);
    QStringList second;
    for (const FoundPlace& place : all)
        second << (firstCount.value(place.label.toCaseFolded()) > 1 && !place.context.isEmpty()
                       ? place.label + QLatin1String(" (") + place.context + u')'
                       : place.label);
    // Catches equal or empty contexts, and a lengthened label that matches another place's plain
    // one.
    const QHash<QString, int> secondCount = count(second);
    QList<Place> out;
    // The path goes out unmarked, since only the label is for reading.
    for (qsizetype i = 0; i < all.size(); ++i)
        out << Place{secondCount.value(second[i].toCaseFolded()) > 1
                         ? all[i].label + QLatin1String(" (") + markedPath(all[i].path) + u')'
                         : second[i],
                     all[i].path};
    return out;
}
