#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: The Kelmora developers
"""The characters the UI font must hold (make-assets.sh): every text of the
program, the captions of its forms, Qt's Chinese texts that qt-texts.txt names,
and the fixed characters given; written into one line of <out>. With - for the
program's .ts and the editor folder, Qt's texts alone (and the fixed
characters): the newer release's line of newer-release-chars.txt.

    font-chars.py <program .ts> <editor folder> <qt-texts.txt> <fixed characters> <out> <Qt .ts>...
"""
import pathlib
import sys
import xml.etree.ElementTree as ET

program_ts, editor_dir, qt_list, fixed_chars, out_path, *qt_tss = sys.argv[1:]

def messages(ts_path):
    """(context, source, [source and translations]) for every message of a .ts file."""
    for context in ET.parse(ts_path).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            source = message.findtext('source') or ''
            translation = message.find('translation')
            forms = [] if translation is None else [translation.text or ''] + [
                n.text or '' for n in translation.iter('numerusform')]
            yield name, source, [source] + [f for f in forms if f]

texts = []
if program_ts != '-':
    texts = [t for _, _, forms in messages(program_ts) for t in forms]
    if not texts:
        sys.exit(f'{program_ts}: no texts')
if editor_dir != '-':
    # Captions of the forms that are not for translation are still shown.
    for ui in sorted(pathlib.Path(editor_dir).glob('*.ui')):
        texts += [s.text or '' for s in ET.parse(ui).getroot().iter('string') if s.get('notr') == 'true']

wanted = {}  # context -> None (all messages) or set of sources
for line in open(qt_list, encoding='utf-8'):
    words = line.split('#', 1)[0].split()
    if len(words) == 1:
        wanted[words[0]] = None
    elif len(words) == 2:
        wanted.setdefault(words[0], set()).add(words[1])
for qt_ts in qt_tss:
    found = {}
    for context, source, forms in messages(qt_ts):
        if context in wanted and (wanted[context] is None or source in wanted[context]) and forms[1:]:
            found.setdefault(context, set()).add(source)
            texts += forms[1:]
    for context, sources in wanted.items():
        got = found.get(context, set())
        missing = sorted(sources - got) if sources is not None else ([] if got else ['any message'])
        if missing:
            sys.exit(f'{qt_ts}: no translation of {", ".join(sorted(missing))} in context {context}; '
                     'update qt-texts.txt')

chars = set(fixed_chars) | {c for t in texts for c in t if not c.isspace()}
with open(out_path, 'w', encoding='utf-8') as f:
    f.write(''.join(sorted(chars)) + '\n')
print(f'   {len(texts)} texts, {len(chars)} characters')
