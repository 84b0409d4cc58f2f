#!/usr/bin/env python3
"""No statement text in what the compiler made of a user-interface library. Every string in
the objects of a library that cannot name the statement key (a window, panel, report layout
or kit library: its include path lacks src/platform/db/key) is read as statement_text.py
reads a literal, whatever wrote it: a macro that makes a literal of its argument
(`#__VA_ARGS__`, `QT_STRINGIFY`), literals the compiler joined, a header in any folder of
the library. Strings of one byte a character and of two (`u""`, QStringLiteral) are read.

Usage: statement_objects.py BUILD SOURCE                      the program (the targets of SOURCE/src)
       statement_objects.py BUILD SOURCE --refuses TARGET...  each object of these is refused
       statement_objects.py BUILD SOURCE --passes TARGET...   each object of these passes"""
import os, re, subprocess, sys

import build_facts
from statement_text import STATEMENT


def strings(objects):
    """The strings of eight characters or more in each object, ASCII and UTF-16."""
    found = {obj: [] for obj in objects}
    for encoding in ('s', 'l'):
        said = subprocess.run(['strings', '-a', '-f', '-n', '8', '-e', encoding, *objects],
                              capture_output=True, text=True, check=True).stdout
        for line in said.splitlines():
            obj, text = line.split(': ', 1)
            found[obj].append(text)
    return found


def main(build, source, mode=None, *names):
    build, source = os.path.realpath(build), os.path.realpath(source)
    os.chdir(build)
    key = os.path.join(source, 'src/platform/db/key/StatementKey.h')
    targets = build_facts.targets(build, 'tests' if names else 'src', names)
    of = {obj: t for t in targets if key not in build_facts.seen(t, source, build) for obj in t.objects}
    def holds(obj, texts):
        for text in texts:
            words = re.findall(r'\w{3,}', text)
            by = next((s for s in of[obj].objects[obj] if all(w in build_facts.text(s) for w in words)), obj)
            yield f'{build_facts.show(by, source)}: holds "{text[:80]}"'
    build_facts.verdict(((obj, list(holds(obj, [t for t in texts if STATEMENT.search(t)])))
                         for obj, texts in strings(of).items()), mode)


if __name__ == '__main__':
    main(*sys.argv[1:])
