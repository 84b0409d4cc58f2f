#!/usr/bin/env python3
"""A library reads only what its include path shows it. Every file an object read, as the
compiler told Ninja (its deps log), must be one of the object's own sources, a file the
build made (moc, resources, batches), or a file the library's include path finds: its own
folder and those of the libraries below it, as src/CMakeLists.txt links them. The path is
what every object of the library was compiled with (one file given more by a property of
its own gains nothing), and a link among the sources is not followed (a header is the
file it is). However an include is spelled, a header it does not find is refused:
`"../records/RowWrites.h"`, or the statement key (src/platform/db/key), whose folder only
the data layer, the row writers and the data libraries have. Of the sources, an object
reads its own and headers (`.h`) alone: a fragment kept in a file of another kind (`.inc`)
is refused, so that statement_text.py, which reads the `.h` and `.cpp` files, reads all
that a library compiles. A header of a Qt module is refused where the library does not link
the module: `<QtWidgets/QMessageBox>` is found through the Qt include root that Qt Core
brings, in a data library too.

Usage: headers_read.py BUILD SOURCE                       the program (every target compiled under BUILD/src)
       headers_read.py BUILD SOURCE --refuses TARGET...   each object of these is refused
       headers_read.py BUILD SOURCE --passes TARGET...    each object of these passes"""
import os, re, sys

import build_facts


def refusals(target, read, build, source):
    shown = build_facts.seen(target, source, build)
    qt = [os.path.dirname(d) for d in target.path if d.endswith('/QtCore')]

    def why(path):
        if path.startswith(build + '/') and os.path.exists(path):
            return None
        if path.startswith((build + '/', source + '/')):
            if path not in shown:
                return f'not on the include path of {target.name}'
            return None if path.endswith('.h') else 'not a header'
        for root in qt:
            module = os.path.relpath(path, root).split('/')[0]
            if path.startswith(root + '/') and module.startswith('Qt') and os.path.join(root, module) not in target.path:
                return f'of {module}, which {target.name} does not link'

    for obj, paths in read.items():
        found = []
        for i, path in enumerate(paths):
            reason = path not in target.objects[obj] and why(path)
            if reason:
                name = re.escape(os.path.basename(path))
                by = next((p for p in reversed(paths[:i]) if p.startswith(source + '/') and
                           re.search(rf'#\s*include\s*[<"]([^>"]*/)?{name}[>"]', build_facts.text(p))), None)
                if by or not found:
                    found.append(f'{build_facts.show(by or obj, source)}: reads {build_facts.show(path, source)} ({reason})')
        yield obj, found


def main(build, source, mode=None, *names):
    build, source = os.path.realpath(build), os.path.realpath(source)
    targets = build_facts.targets(build, names)
    read = build_facts.read(build, [obj for t in targets for obj in t.objects])
    build_facts.verdict((found for target in targets
                         for found in refusals(target, {obj: read[obj] for obj in target.objects}, build, source)), mode, source)


if __name__ == '__main__':
    main(*sys.argv[1:])
