"""What the build itself says of its targets, for the checks of what was compiled and linked:
each target's objects and include path (compile_commands.json), whether it is a statement
library (the list src/CMakeLists.txt writes into the build folder), the sources each object
compiled (a unity file's batch), the files an include can reach through the include path, what
each object read (Ninja's deps log) and the Qt libraries the build links."""
import json, os, re, shlex, subprocess, sys, tempfile
from functools import lru_cache


def listed(build, name):
    """The lines of a list the build wrote into its folder."""
    try:
        with open(os.path.join(build, name), encoding='utf-8') as f:
            return f.read().split('\n')
    except OSError:
        raise SystemExit(f'{build}/{name}: not written: configure the build again')


class Target:
    def __init__(self, name, stands, statements):
        # object -> its sources, its include path, (its folder, its command)
        self.name, self.objects, self.dirs, self.commands = name, {}, {}, {}
        # The library of the program it is, or that a case stands for (house-cases.txt).
        self.stands = stands
        # A window, panel, report layout or kit library: any but those src/CMakeLists.txt
        # names statement libraries, whatever it links or defines and however wide its
        # include path (a path widened to the key's folder leaves a window a window).
        self.window = stands not in statements

    @property
    def path(self):
        """The library's include path: what every one of its objects was compiled with (an -I
        of a property or of an option alike), so that a file given more by a property of its
        own (INCLUDE_DIRECTORIES) gains nothing."""
        dirs = list(self.dirs.values())
        return [d for d in dirs[0] if all(d in other for other in dirs[1:])]


def targets(build, names=()):
    """The targets of the program (whose objects the build makes under BUILD/src, in whatever
    folder of it they are defined), or those named, wherever the build makes them."""
    statements = set(listed(build, 'statement-libraries.txt'))
    stands = dict(line.split() for line in listed(build, 'house-cases.txt') if line)
    found = {}
    with open(os.path.join(build, 'compile_commands.json'), encoding='utf-8') as f:
        entries = json.load(f)
    for e in entries:
        m = re.search(r' -o (\S*?)CMakeFiles/([^/ ]+)\.dir/\S+\.o(\s|$)', e['command'])
        if not m or (m.group(2) not in names if names else not m.group(1).startswith('src/')):
            continue
        args = shlex.split(e['command'])
        obj = args[args.index('-o') + 1]
        t = found.setdefault(m.group(2), Target(m.group(2), stands.get(m.group(2), m.group(2)), statements))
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


def verdict(found, mode, source):
    """Prints what each object or file was refused for ((name, lines) pairs) and exits: 0 where
    each passes, or with --refuses where each is refused (one that is not is named), but for a
    file whose first line says `// passes` (an innocent file of a batch with guilty ones)."""
    failed = False
    for name, lines in found:
        refused = mode == '--refuses' and not text(os.path.join(source, name)).startswith('// passes')
        for line in lines or ([f'{name}: not refused'] if refused else []):
            print(line)
        failed |= bool(lines) != refused
    sys.exit(1 if failed else 0)
