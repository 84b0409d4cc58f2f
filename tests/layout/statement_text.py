#!/usr/bin/env python3
"""No user-interface file holds statement text: a window cannot run a statement (the build
refuses it), and this keeps the text itself in the data libraries too, where it is run and
tested. A file is a user-interface file unless it lies in the folder of a data library
(`data/` of the tree), the row writers (`records/`), the upgrade steps (`upgrade/`) or the
data layer (`platform/db/`): a folder named so further down (`dispatch/data/`) is a window's.
A string literal is refused when it, or the run of literals it is joined to (adjacent, or
added on with +, +=, <<, % or .arg()), starts a statement or holds one of its clauses. The
`.h` and `.cpp` files are read: a library compiles no other file of the sources
(headers_read.py refuses a fragment of another kind, a `.inc`, that an object read).

Usage: statement_text.py TREE           exit 1 and each finding when a file holds one
       statement_text.py --refuses DIR  every file in DIR (a tree of cases) must be refused
       statement_text.py --passes DIR   every file in DIR must pass
       statement_text.py --finds DIR    every function of DIR that names the statement key
                                        must hold a finding (the data libraries' own text)"""
import os, re, sys

DATA = re.compile(r'(data|records|upgrade|platform/db)/')   # from the root of the tree
# Comments and character literals are read past; string literals (raw ones too) are kept.
TOKEN = re.compile(r'//[^\n]*|/\*.*?\*/|\'(?:\\.|[^\'\\\n])+\'|(?:u8|u|U|L)?R"([^(\s]*)\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)"', re.S)
# What may stand between two literals of one statement: string makers, a variable added
# to, values put in with .arg(), the end of one line and the `sql +=` of the next.
GLUE = re.compile(r'(\s|[-+=<%;()]|::|\b(QStringLiteral|QLatin1String|QString|QByteArray|fromLatin1|fromUtf8'
                  r'|u8|u|U|L|R)\b|\.arg\([^";{}]*\)|\b\w+(\.\w+)*\s*(?=\+|<<|%|\)))*')
NAME = r'[\w$%.]+'  # a table or column, plain or qualified, or a %1 filled in later
COMPARED = r'(=|<>|!=|>=|<=|>|<)'
# How a statement starts, and the clauses that only a statement holds.
STARTS = [rf'select\s+(\*|distinct\b|first\b|{NAME}\s*([,(]|as\s)|.*\bfrom\b)',
          rf'(update\s+or\s+)?insert\s+into\s+{NAME}', rf'update\s+{NAME}(\s+\w+)?\s+set\b', rf'delete\s+from\s+{NAME}',
          rf'merge\s+into\s+{NAME}', rf'from\s+{NAME}', r'with\s+(recursive\s+)?\w+(\s*\([^)]*\))?\s+as\s*\(',
          r'execute\s+(block|procedure|statement)\b',
          r'((re)?create|alter|drop)\s+(unique\s+)?(table|view|index|procedure|trigger|generator|sequence|domain)\b']
CLAUSES = [rf'from\s+{NAME}(\s+(as\s+)?\w+)?\s+(where|order|group|join|left|inner|plan)\b', r'(order|group)\s+by\b',
           rf'(where|and|or|on|set)\s+{NAME}\s*({COMPARED}|(like|in|starting|containing|between|is)\b)',
           r'(left|right|full|inner)\s+(outer\s+)?join\s', r'\w+\([^()]*\)\s+as\s+\w', r'values\s*\(\s*[:?]',
           rf'{NAME}\s*{COMPARED}\s*:\w']
STATEMENT = re.compile(rf'^[\s(]*({"|".join(STARTS)})|\b({"|".join(CLAUSES)})', re.I | re.S)


def findings(path):
    text = TOKEN.sub(lambda m: m.group(0) if m.group(0)[:2] not in ('//', '/*') else re.sub(r'\S', ' ', m.group(0)),
                     open(path, encoding='utf-8').read())  # comments blanked, lines kept
    run, end = [], None  # the literals joined so far, and where the last one ends
    for m in TOKEN.finditer(text):
        literal = m.group(2) if m.group(2) is not None else m.group(3)
        if literal is None:
            continue
        if not (run and GLUE.fullmatch(text[end:m.start()])):
            run = []
        run.append(literal)
        end = m.end()
        if STATEMENT.search(literal) or STATEMENT.search(''.join(run)):
            yield f'{path}:{text.count(chr(10), 0, m.start()) + 1}: {m.group(0)[:80]}'


def sources(root):
    """Each source file of the tree, and whether it lies in a data library's folder."""
    for base, _, files in os.walk(root):
        for f in sorted(files):
            path = os.path.join(base, f)
            if f.endswith(('.h', '.cpp')):
                yield path, bool(DATA.match(os.path.relpath(path, root)))


# The key handed to a row-version read or claim runs the claim's statement, written in the
# data layer: a function that names the key for nothing else runs none written in it.
CLAIMED = re.compile(r'\b(ClaimLoadedRow|TryClaimLoadedRow|ClaimShownRows|CurrentRowVersion)\(\s*(qz::db::)?kStatementKey\b')


def unfound(path):
    """Each function of a data library (a brace block outside a class, a namespace's own
    braces not counted) that runs a statement written in it, not handed in as `sql`,
    made by a `...Sql()` call or a row-version claim's, where no statement text is found."""
    text = open(path, encoding='utf-8').read()
    blank = TOKEN.sub(lambda m: re.sub(r'\S', ' ', m.group(0)), text)
    found = {int(f.split(':')[1]) for f in findings(path)}
    stack, last = [], 0
    for m in re.finditer(r'\bnamespace\b[^;{]*\{|[{}]', blank):
        if m.group() != '}':
            stack.append(m.start() if m.group() == '{' else None)
        elif stack and (start := stack.pop()) is not None and all(s is None for s in stack):
            first, body = text.count('\n', 0, start) + 1, text[start:m.end()]
            if ('kStatementKey' in CLAIMED.sub('', body) and not re.search(r'&\s*sql\b', blank[last:start]) and 'Sql(' not in body
                    and not any(first <= n <= first + body.count('\n') for n in found)):
                yield f'{path}:{first}: runs a statement the check does not find'
            last = m.end()


def main(argv):
    if argv[0] in ('--refuses', '--passes'):
        wrong = [p for p, data in sources(argv[1])
                 if (not data and bool(list(findings(p)))) != (argv[0] == '--refuses')]
        for p in wrong:
            print(f'{p}: should be {"refused" if argv[0] == "--refuses" else "passed"}')
        return 1 if wrong else 0
    found = [f for p, _ in sources(argv[1]) for f in unfound(p)] if argv[0] == '--finds' else \
        [f for p, data in sources(argv[0]) if not data for f in findings(p)]
    print('\n'.join(found))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
