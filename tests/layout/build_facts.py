"""What the build itself says of its targets, for the checks of what was compiled and linked:
each target's objects and include path (compile_commands.json), the sources each object
compiled (a unity file's batch), the files an include can reach through the include path,
what each object read (Ninja's deps log) and the Qt libraries the build links."""
import json, os, re, shlex, subprocess, sys
from functools import lru_cache


class Target:
    def __init__(self, name):
        self.name, self.objects, self.dirs = name, {}, {}   # object -> its sources, its include path

    @property
    def path(self):
        """The library's include path: what every one of its objects was compiled with, so
        that a file given more by a property of its own (INCLUDE_DIRECTORIES) gains nothing."""
        dirs = list(self.dirs.values())
        return [d for d in dirs[0] if all(d in other for other in dirs[1:])]


def targets(build, under, names=()):
    """The targets whose objects the build makes under BUILD/UNDER (src: the program), or those named."""
    found = {}
    with open(os.path.join(build, 'compile_commands.json'), encoding='utf-8') as f:
        entries = json.load(f)
    for e in entries:
        args = shlex.split(e['command'])
        obj = args[args.index('-o') + 1]
        m = re.match(rf'{re.escape(under)}/CMakeFiles/([^/]+)\.dir/', obj)
        if not m or not obj.endswith('.o') or (names and m.group(1) not in names):
            continue
        t = found.setdefault(m.group(1), Target(m.group(1)))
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


def verdict(found, mode):
    """Prints what each object was refused for ((object, lines) pairs) and exits: 0 where each
    object passes, or with --refuses where each is refused (one that is not is named)."""
    failed = False
    for obj, lines in found:
        for line in lines or ([f'{obj}: not refused'] if mode == '--refuses' else []):
            print(line)
        failed |= bool(lines) != (mode == '--refuses')
    sys.exit(1 if failed else 0)
