#!/usr/bin/env python3
"""No statement text in what the compiler made of a user-interface library. Every string in
the objects of a window, panel, report layout or kit library (any but those src/CMakeLists.txt
names statement libraries: build_facts.Target.window, whatever it links) is read as
statement_text.py reads a literal, whatever wrote it: a macro that makes a literal of its
argument (`#__VA_ARGS__`, `QT_STRINGIFY`), literals the compiler joined, a file in any folder
of the library. Strings of one byte a character and of two (`u""`, QStringLiteral) are read.
Each finding names the file whose code holds it (a batch's files are compiled apart to find it).

Usage: statement_objects.py BUILD SOURCE                      the program (every target compiled under BUILD/src)
       statement_objects.py BUILD SOURCE --refuses TARGET...  each file of these is refused, but one whose
                                                              first line says `// passes`
       statement_objects.py BUILD SOURCE --passes TARGET...   each object of these passes"""
import os, subprocess, sys

import build_facts
from statement_text import STATEMENT


def strings(objects):
    """The strings of eight characters or more in each object, ASCII and UTF-16."""
    found = {obj: [] for obj in objects}
    for encoding in ('s', 'l') if objects else ():
        said = subprocess.run(['strings', '-a', '-f', '-n', '8', '-e', encoding, *objects],
                              capture_output=True, text=True, check=True).stdout
        for line in said.splitlines():
            obj, text = line.split(': ', 1)
            found[obj].append(text)
    return found


def main(build, source, mode=None, *names):
    build, source = os.path.realpath(build), os.path.realpath(source)
    os.chdir(build)
    targets = build_facts.targets(build, names)
    of = {obj: t for t in targets for obj in t.objects}
    held = strings([obj for obj, t in of.items() if t.window])
    build_facts.verdict((named for obj, t in of.items() for named in build_facts.by_source(
        t, obj, {s: f'holds "{s[:80]}"' for s in held.get(obj, ()) if STATEMENT.search(s)}, strings, build, source)), mode, source)


if __name__ == '__main__':
    main(*sys.argv[1:])
