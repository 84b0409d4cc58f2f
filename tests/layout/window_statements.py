#!/usr/bin/env python3
"""Compiles a file as if it were a window of the dispatch windows' library (or of the library
a line "// a window of: qz_accounts" names), with the very options the build gives that
library's files (its entry in compile_commands.json), and checks the outcome the file's
first line names:

  // builds                      the file compiles
  // refused: <regular expression>  the file does not compile, and the compiler says why
                                 in words that match (so that it fails for its reason)

Usage: window_statements.py BUILD_DIR CASE.cpp"""
import json, os, re, shlex, subprocess, sys


def library_command(build_dir, library_dir):
    with open(f'{build_dir}/compile_commands.json', encoding='utf-8') as f:
        for entry in json.load(f):
            args = entry.get('arguments') or shlex.split(entry['command'])
            if any(f'/{library_dir}/' in a for a in args):
                return args, entry['directory']
    sys.exit(f'no file of {library_dir} in {build_dir}/compile_commands.json')


def main(build_dir, case):
    case = os.path.abspath(case)
    with open(case, encoding="utf-8") as f:
        text = f.read()
    first = text.split('\n', 1)[0].strip()
    m = re.fullmatch(r'// (builds|refused: (.+))', first)
    if not m:
        sys.exit(f'{case}: the first line says neither "// builds" nor "// refused: <why>"')
    library = re.search(r'^// a window of: (\w+)$', text, re.M)
    args, cwd = library_command(build_dir, f'{library.group(1) if library else "qz_dispatch"}.dir')
    command, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a in ('-o', '-c', '-MF', '-MT', '-MQ'):
            skip = a != '-c'
        elif a in ('-MD', '-MMD') or a.endswith(('.cpp', '.cxx')):
            continue
        else:
            command.append(a)
    done = subprocess.run(command + ['-fsyntax-only', case], cwd=cwd, capture_output=True, text=True)
    said = done.stdout + done.stderr
    if m.group(1) == 'builds':
        if done.returncode != 0:
            sys.exit(f'{case} should build:\n{said}')
    elif done.returncode == 0:
        sys.exit(f'{case} built: a window ran a statement of its own')
    elif not re.search(m.group(2), said):
        sys.exit(f'{case} failed, but not for its reason ({m.group(2)}):\n{said}')
    print(f'{case}: {first[3:]}')


if __name__ == '__main__':
    main(*sys.argv[1:3])
