"""What the build itself says of its targets, for the checks of what was compiled and linked:
each target's objects, include path and whether it is a statement library
(compile_commands.json), the sources each object compiled (a unity file's batch), the files
an include can reach through the include path, what each object read (Ninja's deps log) and
the Qt libraries the build links.

Usage: build_facts.py BUILD FOLDER   writes the include path of each target of the program
                                     and of the tests as FOLDER/<target>.rsp, for the probes
                                     of the floors (tests/CMakeLists.txt)"""
import json, os, re, shlex, subprocess, sys, tempfile
from functools import lru_cache

# What linking the statement key (src/platform/db/key) compiles a library with.
STATEMENTS = '-DQZ_STATEMENT_LIBRARY'


class Target:
    def __init__(self, name):
        # object -> its sources, its include path, (its folder, its command)
        self.name, self.objects, self.dirs, self.commands = name, {}, {}, {}

    @property
    def path(self):
        """The library's include path: what every one of its objects was compiled with (an -I
        of a property or of an option alike), so that a file given more by a property of its
        own (INCLUDE_DIRECTORIES) gains nothing."""
        dirs = list(self.dirs.values())
        return [d for d in dirs[0] if all(d in other for other in dirs[1:])]

    @property
    def window(self):
        """A window, panel, report layout or kit library: any but a statement library, that
        is one each of whose objects was compiled as one. Named so, not by what its include
        path shows: a path widened to the key's folder leaves a window a window."""
        return not all(STATEMENTS in args for _, args in self.commands.values())


def targets(build, under, names=()):
    """The targets whose objects the build makes under BUILD/UNDER (src: the program), or those named."""
    found = {}
    with open(os.path.join(build, 'compile_commands.json'), encoding='utf-8') as f:
        entries = json.load(f)
    for e in entries:
        m = re.search(rf' -o {re.escape(under)}/CMakeFiles/([^/ ]+)\.dir/\S+\.o(\s|$)', e['command'])
        if not m or (names and m.group(1) not in names):
            continue
        args = shlex.split(e['command'])
        obj = args[args.index('-o') + 1]
        t = found.setdefault(m.group(1), Target(m.group(1)))
        t.commands[obj] = (e['directory'], args)
        t.dirs[obj] = [os.path.realpath(os.path.join(e['directory'], args[i + 1] if a in ('-I', '-isystem') else a[2:]))
                  for i, a in enumerate(args) if a.startswith('-I') or a == '-isystem']
        sources = [e['file']]
        if '/Unity/' in e['file']:
            with open(e['file'], encoding='utf-8') as f:
                sources += re.findall(r'#include "([^"]+)"', f.read())
        t.objects[obj] = [os.path.realpath(os.path.join(e['directory'], s)) for s in sources]
    missing = set(names) - set(found)
    if missing:
        raise SystemExit(f'no objects of {", ".join(sorted(missing))} in {build}/compile_commands.json')
    return [found[n] for n in sorted(found)]


real = lru_cache(maxsize=None)(os.path.realpath)


@lru_cache(maxsize=None)
def reachable(folder, build):
    """The files (real paths) an include finds through one folder of an include path. The
    links the build made (a library's folder, its headers) are followed; a link among the
    sources is not: a header is judged by the file it is, not by a link to it."""
    files = set()
    for base, dirs, names in os.walk(folder, followlinks=True):
        own = not real(base).startswith(build + '/')
        dirs[:] = [d for d in dirs if not (own and os.path.islink(os.path.join(base, d)))]
        files.update(real(p) for p in (os.path.join(base, n) for n in names) if not (own and os.path.islink(p)))
    return files


def seen(target, source, build):
    """What an include of the target can find of the program's files (the sources, the build)."""
    return frozenset().union(*(reachable(d, build) for d in target.path if d.startswith((source + '/', build + '/'))))


def qt_libraries(build):
    """The Qt libraries the build links, by module: {'QtWidgets': path}."""
    with open(os.path.join(build, 'build.ninja'), encoding='utf-8') as f:
        return {f'Qt{m}': path for path, m in re.findall(r'(/\S*/libQt6(\w+)\.so[.\d]*)', f.read())}


def read(build, objects):
    """What each object read, as Ninja recorded it from the compiler: real paths, in order."""
    said = subprocess.run(['ninja', '-C', build, '-t', 'deps', *objects],
                          capture_output=True, text=True, check=True).stdout
    deps, obj = {}, None
    for line in said.splitlines():
        if line.startswith('    '):
            deps[obj].append(real(os.path.join(build, line.strip())))
        elif ': ' in line and not line.startswith('ninja:'):
            obj, state = line.split(': ', 1)
            if 'deps not found' in state:
                raise SystemExit(f'{obj}: Ninja holds no record of what it read: build it first')
            deps[obj] = []
    return deps


def text(path):
    try:
        with open(path, encoding='utf-8', errors='replace') as f:
            return f.read()
    except OSError:
        return ''


def show(path, source):
    """A path of the sources as the project names it; another as it is."""
    return os.path.relpath(path, source) if path.startswith(source + '/') else path


_apart = None


def compiled_apart(target, obj, build):
    """Each file of a batch (the object of a unity file) compiled on its own with the batch's
    command, into a folder of this run: {file: its object}, the files that compile alone."""
    global _apart
    _apart = _apart or tempfile.TemporaryDirectory(prefix='apart-', dir=build)
    folder, args = target.commands[obj]
    out = tempfile.mkdtemp(dir=_apart.name)
    runs = {}
    for i, source in enumerate(target.objects[obj][1:]):
        command = [a for a in args if a != '-Werror']
        command[command.index('-o') + 1] = os.path.join(out, f'{i}.o')
        command[command.index('-c') + 1] = source
        runs[source] = subprocess.Popen(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return {source: os.path.join(out, f'{i}.o') for i, (source, run) in enumerate(runs.items()) if run.wait() == 0}


def by_source(target, obj, found, holds, build, source):
    """What an object was refused for ({item: why}), as (file, lines) by the file whose code
    holds each item: an object of one file is that file's; the files of a batch that holds
    one are compiled apart, and each is named for what its own object holds (holds: objects
    -> {object: its items}). An item that no file holds alone stays the batch's object's."""
    files = target.objects[obj][1:] or target.objects[obj]
    apart = compiled_apart(target, obj, build) if found and len(files) > 1 else {}
    held = holds(list(apart.values())) if apart else {}
    named = {show(f, source): [] for f in files}
    for item, why in found.items():
        holders = files if len(files) == 1 else [f for f, o in apart.items() if item in held[o]] or [obj]
        for f in holders:
            named.setdefault(show(f, source), []).append(f'{show(f, source)}: {why}')
    return named.items()


def verdict(found, mode):
    """Prints what each object or file was refused for ((name, lines) pairs) and exits: 0 where
    each passes, or with --refuses where each is refused (one that is not is named)."""
    failed = False
    for obj, lines in found:
        for line in lines or ([f'{obj}: not refused'] if mode == '--refuses' else []):
            print(line)
        failed |= bool(lines) != (mode == '--refuses')
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    build, folder = map(os.path.realpath, sys.argv[1:3])
    os.makedirs(folder, exist_ok=True)
    for t in targets(build, 'src') + targets(build, 'tests'):
        with open(os.path.join(folder, f'{t.name}.rsp'), 'w', encoding='utf-8') as f:
            f.writelines(f'"-I{d}"\n' for d in t.path)
