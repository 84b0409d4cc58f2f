"""What the build itself says of its targets, for the checks of what was compiled and linked:
each target's include path and objects (compile_commands.json), the sources each object
compiled (a unity file's batch), the files an include can reach through the include path,
and what each object read (Ninja's deps log)."""
import json, os, re, shlex, subprocess
from functools import lru_cache


class Target:
    def __init__(self, name):
        self.name, self.dirs, self.objects = name, [], {}   # object -> the sources it compiled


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
        t.dirs = [os.path.realpath(os.path.join(e['directory'], args[i + 1] if a in ('-I', '-isystem') else a[2:]))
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
def reachable(folder):
    """The files (real paths) an include finds through one folder of an include path."""
    files = set()
    for base, _, names in os.walk(folder, followlinks=True):
        files.update(real(os.path.join(base, n)) for n in names)
    return files


def seen(target, trees):
    """What an include of the target can find of the files in the trees (the sources, the build)."""
    return set().union(*(reachable(d) for d in target.dirs if d.startswith(tuple(t + '/' for t in trees))))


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
