// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: The Kelmora developers
// Writes every character of what the Qt it runs with writes about time zones in Chinese
// (zonetexts.h) to the file it is given, in code point order on one line, for make-assets.sh.
// The target make_assets runs it with this machine's Qt; the target newer_release_chars, through
// zone-chars.sh, with the newer Debian release's (for newer-release-chars.txt).
//
//   zone-chars <output file>
#include "zonetexts.h"

#include <QFile>

#include <cstdio>
#include <set>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
        return 2;
    }
    const QList<zonetexts::Text> texts = zonetexts::all();
    std::set<char32_t> chars;
    for (const auto& text : texts) {
        for (const char32_t c : text.second.toUcs4()) {
            if (zonetexts::drawn(c)) {
                chars.insert(c);
            }
        }
    }
    QString line;
    for (const char32_t c : chars) {
        line += QString::fromUcs4(&c, 1);
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write((line + u'\n').toUtf8()) < 0 || !out.flush()) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("   Qt %s: %lld zone texts, %zu characters\n", qVersion(),
                static_cast<long long>(texts.size()), chars.size());
    return 0;
}
