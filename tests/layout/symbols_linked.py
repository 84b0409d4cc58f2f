#!/usr/bin/env python3
"""A library links only what it may run, read on its objects' symbols (nm). A window, panel,
report layout or kit library (any but those src/CMakeLists.txt names statement libraries:
build_facts.Target.window, whatever it links) refers to no function that takes the statement
key, whatever key it passed (one forged by a cast, a class of that name of its own), and to
nothing of the engine (Firebird's interfaces, the data layer's FbApi, the client library's
functions). No library refers to a function defined only in a library whose folder its include
path does not show (the row writers of records/, another subsystem's windows and data), nor to
one of a Qt module it does not link (Qt Widgets in a data library), however it declared it.
Each finding names the file whose code holds it (a batch's files are compiled apart to find
it).

Usage: symbols_linked.py BUILD SOURCE                      the program (every target compiled under BUILD/src)
       symbols_linked.py BUILD SOURCE --refuses TARGET...  each file of these is refused, but one whose
                                                           first line says `// passes`
       symbols_linked.py BUILD SOURCE --passes TARGET...   each object of these passes"""
import os, re, subprocess, sys

import build_facts

ENGINE = re.compile(r'\bFirebird::|\bqz::db::fb::|^(fb|isc)_\w+$')


def symbols(files, *options):
    """(file, type, name) of each symbol of the objects or libraries, names demangled."""
    said = subprocess.run(['nm', '-A', '-C', *options, *files], capture_output=True, text=True, check=True).stdout
    for line in said.splitlines():
        obj, rest = line.split(':', 1)
        m = re.match(r'[0-9a-f]*\s+(\S) (.*?)(@@?[\w.]+)?$', rest)
        if m:
            yield obj, m.group(1), m.group(2)


def main(build, source, mode=None, *names):
    build, source = os.path.realpath(build), os.path.realpath(source)
    os.chdir(build)
    program = build_facts.targets(build)
    checked = build_facts.targets(build, names) if names else program
    of = {obj: t for t in {t.name: t for t in program + checked}.values() for obj in t.objects}
    table = list(symbols(of))
    # Who defines what: each function of the program's libraries, and the headers of its folder.
    owner = {name: of[obj].name for obj, kind, name in table if kind in 'TDBR' and of[obj] in program}
    headers = {}
    for t in program:
        folders = {os.path.dirname(s) for srcs in t.objects.values() for s in srcs
                   if s.startswith(source + '/') and not s.startswith(build + '/')}
        headers[t.name] = {os.path.join(f, h) for f in folders for h in os.listdir(f) if h.endswith('.h')}
    shown = {t.name: build_facts.seen(t, source, build) for t in checked}
    # The Qt modules each library links, and who defines what of those some lack.
    linked = {t.name: {os.path.basename(d) for d in t.path} for t in checked}
    qt = build_facts.qt_libraries(build)
    lacked = {m: qt[m] for m in set(qt) - set.intersection(*linked.values())}
    module = {path: m for m, path in lacked.items()}
    in_qt = {}
    for lib, kind, name in symbols(lacked.values(), '-D', '--defined-only') if lacked else ():
        in_qt.setdefault(name, set()).add(module[lib])
    found = {obj: {} for t in checked for obj in t.objects}
    for obj, kind, name in table:
        t = of[obj]
        if kind != 'U' or obj not in found:
            continue
        if t.window and 'qz::db::StatementKey' in name:
            found[obj][name] = 'takes the statement key'
        elif t.window and ENGINE.search(name):
            found[obj][name] = 'the engine'
        elif name in owner and headers[owner[name]] and not headers[owner[name]] & shown[t.name]:
            found[obj][name] = f'of {owner[name]}, whose folder {t.name} does not see'
        elif name in in_qt and not in_qt[name] & linked[t.name]:
            found[obj][name] = f'of {" and ".join(sorted(in_qt[name]))}, which {t.name} does not link'
    def undefined(objects):
        held = {o: set() for o in objects}
        for o, kind, name in symbols(objects):
            if kind == 'U':
                held[o].add(name)
        return held
    build_facts.verdict((named for obj, said in found.items() for named in build_facts.by_source(
        of[obj], obj, {name: f'{name} ({reason})' for name, reason in said.items()}, undefined, build, source)), mode, source)


if __name__ == '__main__':
    main(*sys.argv[1:])
