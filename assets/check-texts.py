#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""Whether the committed texts.ts holds the texts lupdate finds in editor/ now.

    check-texts.py <committed texts.ts> <lupdate's .ts of editor/>

texts.ts is the record of the texts the font was made for (make-assets.sh
copies lupdate's output there). It is compared by its messages: each context
with its texts, their comments and plural forms, in lupdate's order, so that
another Qt's lupdate writing the same file with other spacing passes. Ends
with status 1 naming the first differences when a text was added, changed or
removed without rerunning make_assets.
"""
import sys
import xml.etree.ElementTree as ET


def messages(path):
    found = []
    for context in ET.parse(path).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            found.append((name, message.findtext('source') or '', message.findtext('comment') or '',
                          message.findtext('extracomment') or '', message.get('numerus') == 'yes'))
    return found


def main(argv):
    if len(argv) != 3:
        print('usage: check-texts.py <committed texts.ts> <lupdate\'s .ts>', file=sys.stderr)
        return 2
    committed, current = messages(argv[1]), messages(argv[2])
    if committed == current:
        print(f'ok: texts.ts holds the {len(current)} texts of editor/')
        return 0
    print(f'{argv[1]} is not what lupdate finds in editor/ now: run '
          '`cmake --build build --target make_assets` and commit what it changes.')
    gone = [m for m in committed if m not in current]
    new = [m for m in current if m not in committed]
    for sign, listed in (('-', gone), ('+', new)):
        for context, source, comment, extra, numerus in listed[:10]:
            print(f'  {sign} {context}: {source!r}' + (f' ({comment})' if comment else ''))
    if not gone and not new:
        print('  the same texts in another order')
    return 1


if __name__ == '__main__':
    sys.exit(main(sys.argv))
