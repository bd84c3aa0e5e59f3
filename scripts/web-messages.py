#!/usr/bin/env python3
# Writes the web page's own texts in every language as a script:
#   window.zorbelPageMessages = {"de": {"Loading Zorbel…": "…", ...}, ...};
# from the translators' files: the entries of PO_FOLDER/LL.po (for each
# language of PO_FOLDER/LINGUAS) whose source is the page's boot.js. The page
# (host/web/page/boot.js) shows them without WebAssembly or WebGL.
#   web-messages.py PO_FOLDER OUTPUT
import json
import os
import sys

PAGE_SOURCE = 'host/web/page/boot.js'


def unquote(text):
    # A PO string's body: C escapes as msgfmt reads them.
    return json.loads('"' + text + '"')


def entries(path):
    # Each entry of the file: its source references, msgid and msgstr.
    out, refs, field, cur = [], [], None, {}

    def flush():
        if 'msgid' in cur:
            out.append((list(refs), cur.get('msgid', ''), cur.get('msgstr', '')))
        refs.clear()
        cur.clear()

    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.rstrip('\n')
            if not line.strip():
                flush()
                field = None
            elif line.startswith('#:'):
                refs.extend(line[2:].split())
            elif line.startswith('#'):
                continue
            elif line.startswith('"'):
                if field:
                    cur[field] += unquote(line.strip()[1:-1])
            else:
                key, _, value = line.partition(' ')
                if key in ('msgid', 'msgstr'):
                    field = key
                    cur[field] = unquote(value.strip()[1:-1])
                else:
                    field = None  # plural forms and contexts: not the page's
    flush()
    return out


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: web-messages.py PO_FOLDER OUTPUT')
    folder, output = sys.argv[1], sys.argv[2]
    with open(os.path.join(folder, 'LINGUAS'), encoding='utf-8') as f:
        languages = [l.strip() for l in f if l.strip() and not l.startswith('#')]
    table = {}
    for lang in languages:
        texts = {}
        for refs, msgid, msgstr in entries(os.path.join(folder, lang + '.po')):
            if msgid and msgstr and any(r.split(':')[0] == PAGE_SOURCE for r in refs):
                texts[msgid] = msgstr
        table[lang] = texts
    with open(output, 'w', encoding='utf-8') as f:
        f.write('// Made by scripts/web-messages.py from po/: the page\'s texts in every language.\n')
        f.write('window.zorbelPageMessages = ' + json.dumps(table, ensure_ascii=False, sort_keys=True) + ';\n')


if __name__ == '__main__':
    main()
