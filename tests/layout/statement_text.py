#!/usr/bin/env python3
"""No user-interface file holds statement text: a window cannot run a statement (the build
refuses it), and this keeps the text itself in the data libraries too, where it is run and
tested. A file is a user-interface file unless it lies in a data library (`data/`), the
row writers (`records/`), the upgrade steps (`upgrade/`) or the data layer (`platform/db/`).
A string literal that starts a statement (or holds one of its clauses) is refused.

Usage: statement_text.py TREE           exit 1 and each finding when a file holds one
       statement_text.py --refuses DIR  every file in DIR must be refused
       statement_text.py --passes DIR   every file in DIR must pass"""
import os, re, sys

DATA = re.compile(r'(^|/)(data|records|upgrade|platform/db)/')
# Comments and character literals are read past; string literals (raw ones too) are kept.
TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|\'(?:\\.|[^\'\\\n])+\'|(?:u8|u|U|L)?R"([^(\s]*)\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)"', re.S)
STATEMENT = re.compile(r'^\s*(select\b.*\bfrom\b|insert\s+into|update\s+\w+\s+set|delete\s+from|execute\s+(block|procedure)|merge\s+into)\b'
                       r'|\b(from\s+\w+\s+where|order\s+by|group\s+by|where\s+\w+\s*(=|<>|>|<|like|in)\s*[:\'(])', re.I)


def findings(path):
    text = open(path, encoding='utf-8').read()
    for m in TOKEN.finditer(text):
        literal = m.group(2) if m.group(2) is not None else m.group(3)
        if literal is not None and STATEMENT.search(literal):
            yield f'{path}:{text.count(chr(10), 0, m.start()) + 1}: {m.group(0)[:80]}'


def sources(root):
    for base, _, files in os.walk(root):
        for f in sorted(files):
            path = os.path.join(base, f)
            if f.endswith(('.h', '.cpp')) and not DATA.search(os.path.relpath(path, root)):
                yield path


def main(argv):
    if argv[0] in ('--refuses', '--passes'):
        wrong = [p for p in sources(argv[1]) if bool(list(findings(p))) != (argv[0] == '--refuses')]
        for p in wrong:
            print(f'{p}: should be {"refused" if argv[0] == "--refuses" else "passed"}')
        return 1 if wrong else 0
    found = [f for p in sources(argv[0]) for f in findings(p)]
    print('\n'.join(found))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
