#!/usr/bin/env python3
"""Each library sees the folders of src/ that its floor gives it, and no other. FLOORS is the
table of the program's libraries: each sees its own folders and all that the libraries it
stands on see; every other folder of src/ that holds headers, a new one too, lies above it or
beside it. A library's include path, as the build compiled it (build_facts: every -I of its
objects, whether a property or a compile option gave it), must find every header of each folder
it sees and none of the others, and one that sees no kit (platform/ui) finds no Qt Widgets
either. One run of the preprocessor answers for a library, every folder at once
(`__has_include`), and a second includes every header it sees, so that what those include is
found too. A library of the program that the table does not know is refused; a case library is
judged by the floor of the library it stands for (house-cases.txt).

Usage: floors.py BUILD SOURCE                      the program (every target compiled under BUILD/src)
       floors.py BUILD SOURCE --refuses TARGET...  each of these is refused
       floors.py BUILD SOURCE --passes TARGET...   each of these passes"""
import concurrent.futures, os, re, subprocess, sys, tempfile

import build_facts

# Only the statement libraries (src/CMakeLists.txt) see the statement key and the row writers:
# a window's floor names the folders of the data libraries it sees, never a data library.
FLOORS = {
    'qz_db': ['platform/db', 'platform/db/key'],
    'qz_os': ['platform/os', 'platform/db'],
    'qz_ui': ['platform/ui', 'qz_os'],
    'qz_sheet': ['platform/sheet', 'qz_os'],
    'qz_report': ['platform/report', 'qz_os'],
    'qz_report_ui': ['platform/report/preview', 'qz_report', 'qz_ui'],
    'qz_records': ['records', 'platform/db/key', 'qz_os'],
    'qz_registers_data': ['data/registers', 'qz_records'],
    'qz_dispatch_data': ['data/dispatch', 'qz_registers_data', 'qz_sheet', 'qz_report'],
    'qz_accounts_data': ['data/accounts', 'qz_dispatch_data'],
    'qz_fleet_data': ['data/fleet', 'qz_registers_data', 'qz_report'],
    'qz_parts_data': ['data/parts', 'qz_records'],
    'qz_upgrade': ['upgrade', 'qz_records'],
    'qz_app': ['app', 'data/registers', 'qz_report_ui', 'qz_sheet'],
    'qz_export': ['export', 'qz_app'],
    'qz_rowedit': ['rowedit', 'qz_app'],
    'qz_registers': ['registers', 'qz_export', 'qz_rowedit'],
    'qz_dispatch': ['dispatch', 'data/dispatch', 'qz_registers'],
    'qz_listwindows': ['listwindows', 'qz_dispatch'],
    'qz_accounts': ['accounts', 'data/accounts', 'qz_listwindows'],
    'qz_fleet': ['fleet', 'data/fleet', 'qz_listwindows'],
    'qz_parts': ['parts', 'data/parts', 'qz_listwindows'],
    'qz_shell': ['shell', 'upgrade', 'qz_accounts', 'qz_fleet', 'qz_parts'],
    'qintreze': ['qz_shell'],
    'qintreze-newdb': ['qz_app'],
    'qz-artwork': [],
}


def sees(library):
    return {f for entry in FLOORS[library] for f in (sees(entry) if entry in FLOORS else [entry])}


def probe(target, folders, source, scratch):
    """What the target's include path shows against its floor: (its name, the findings)."""
    if target.stands not in FLOORS:
        return target.name, [f'{target.name}: not in the table of floors: give it its floor in FLOORS of '
                             f'tests/layout/floors.py, and name it among the statement libraries of '
                             f'src/CMakeLists.txt if it runs statements']
    mine = sees(target.stands)
    asks = [f'#error its floor names {f}, a folder of src/ without headers' for f in sorted(mine - set(folders))]
    for folder, headers in sorted(folders.items()):
        found = [f'__has_include("{h}")' for h in headers]
        asks += ([f'#if !({" && ".join(found)})', f'#error does not see {folder}'] if folder in mine else
                 [f'#if {" || ".join(found)}', f'#error sees {folder}, which its floor does not give it'])
        asks.append('#endif')
    if 'platform/ui' not in mine:
        asks += ['#if __has_include(<QWidget>)', '#error sees Qt Widgets with no kit', '#endif']
    # Apart: GCC 12 passes over an #include of a file that __has_include did not find.
    includes = [f'#include "{h}"' for folder in sorted(mine & set(folders)) for h in folders[folder]]
    cwd, args = next(iter(target.commands.values()))
    found = []
    for i, lines in enumerate((asks, includes)):
        path = os.path.join(scratch, f'{target.name}-{i}.cpp')
        with open(path, 'w', encoding='utf-8') as f:
            f.write('\n'.join(lines) + '\n')
        said = subprocess.run([args[0], '-std=c++20', '-E', '-o', os.devnull, *(f'-I{d}' for d in target.path), path],
                              cwd=cwd, capture_output=True, text=True).stderr
        for where, why in re.findall(r'^([^\s:]+):\d+:\d+: (?:fatal )?error: (.*)$', said, re.M):
            where = '' if where == path else f'{build_facts.show(os.path.realpath(where), source)}: '
            found.append(f'{target.name}: {where}{why.removeprefix("#error ")}')
    return target.name, found


def main(build, source, mode=None, *names):
    build, source = os.path.realpath(build), os.path.realpath(source)
    folders, root = {}, os.path.join(source, 'src')
    for base, _, files in os.walk(root):
        folder = os.path.relpath(base, root)
        headers = [f'{folder}/{h}' for h in sorted(files) if h.endswith('.h')]
        if headers:
            folders[folder] = headers
    # A target of code the build made alone (a library's Qt resources) is none of the table's.
    checked = [t for t in build_facts.targets(build, names)
               if any(not s.startswith(build + '/') for files in t.objects.values() for s in files)]
    cpus = len(os.sched_getaffinity(0))
    with tempfile.TemporaryDirectory() as scratch, concurrent.futures.ThreadPoolExecutor(cpus) as pool:
        found = list(pool.map(lambda t: probe(t, folders, source, scratch), checked))
    build_facts.verdict(found, mode, source)


if __name__ == '__main__':
    main(*sys.argv[1:])
