#!/usr/bin/env python3
"""No window is held by a variable of static storage.

The window opener (app/WindowOpen.cpp) keeps the one instance of each window; a
window kept anywhere else for the life of the program escapes the opener's rules
of reuse and lets other windows reach into it. The check reads the program as the
compiler does: libclang parses each translation unit of the window and kit
libraries (those built with Qt Widgets: the data floors cannot name a window) as
the build's compile database compiles it, and each variable of static storage
duration declared in the program's own files is refused when its type can hold a
window, unless it stands in ALLOWED below.

Static storage: a variable at namespace scope (plain, static, extern, inline, in an
anonymous namespace, of an unnamed struct type), a static data member, a static
local of a function or a lambda, thread_local, Q_GLOBAL_STATIC (a static holder of
its type), and every instance of a variable template or of a function template's
static, seen where it is used (`s_open<TFmCar>` has the type `TFmCar *` there).

Can hold a window: the type is, points or refers to, or contains -- as a template
argument (a QPointer, a smart pointer, a container), an array element, a lambda's
capture, or a data member or base of one of the program's own classes, at any
depth -- a class built on QWidget or one that QWidget is built on (QObject,
QPaintDevice), or a type that erases what it holds (std::function, std::any,
QVariant, void *, a smart pointer to void): a pointer to a base holds a window as
well, and what a callable captured or a variant was given is out of the type's
sight. A class that is merely a QObject holds one only through its own members.
Qt's and the standard library's classes are seen through their template arguments
only.

Usage:
  window_globals.py BUILD SRC             the program: its own files are those in SRC
  window_globals.py BUILD --refuses DIR   every file or folder in DIR is refused
  window_globals.py BUILD --passes DIR    every file or folder in DIR passes
BUILD is a build folder whose compile_commands.json compiles the files (the cases
are compiled by the build as a library of their own). Exit 0 when the rule holds,
1 with each finding, 2 when a translation unit can't be parsed.
"""

import ctypes
import fcntl
import functools
import hashlib
import json
import multiprocessing
import os
import re
import shlex
import shutil
import sys
import time

try:
    import clang.cindex as ci
except ImportError:
    # CMake may have found a Python other than the system's, where Debian's package is.
    sys.path.append("/usr/lib/python3/dist-packages")
    try:
        import clang.cindex as ci
    except ImportError:
        print("libclang's Python bindings are missing: apt-get install python3-clang-14")
        sys.exit(2)

# (file in the tree, function, variable) of the statics allowed to hold widgets, each
# for its reason. What the opener holds, by design: the windows it opened, and the
# makers of the window table's rows (each a callable that makes its window).
# The kit's table watches: the watches, and the widgets that asked to be told of a
# reconnect, each a guarded pointer that the widget enters itself into and its end
# removes. The session's data module and the kit's pointer to its connection, which
# calls the module back before each connect. What tests stand in for, set by tests
# alone: the message boxes' scripted answers (with what runs while one is asked),
# the preview's file and print dialogs, and the login's end of the program.
ALLOWED = {
    ("app/WindowOpen.cpp", "instances", "kept"),
    ("app/WindowOpen.cpp", "openers", "table"),
    ("platform/ui/TableWatch.cpp", "watches", "all"),
    ("platform/ui/TableWatch.cpp", "reconnectMembers", "all"),
    ("app/DM.h", "", "DM"),
    ("platform/ui/Guarded.cpp", "", "g_shared"),
    ("platform/ui/MessageBox.cpp", "state", "s"),
    ("platform/report/preview/Preview.cpp", "fileNameHook", "hook"),
    ("platform/report/preview/Preview.cpp", "printDialogHook", "hook"),
    ("shell/FmLogIn.h", "", "ExitProgram"),
}

# The classes QWidget is built on: a pointer to one can hold a window.
WIDGET_BASES = {"QObject", "QPaintDevice"}

# What holds a window behind an erased type: a callable (whose captures are out of
# sight), a variant, a pointer to void or a smart pointer to one (Qt's cannot point to
# void; std::move_only_function comes with C++23).
ERASED = re.compile(r"(std::(function|packaged_task)<|std::any$|QVariant$"
                    r"|std::(shared_ptr|unique_ptr|weak_ptr)<(const )?void\b)")

# What GCC takes and clang does not, or what would turn clang's own warnings into
# errors; the precompiled header is GCC's and is replaced by one of clang's.
GCC_ONLY = {"-fpch-preprocess", "-Winvalid-pch", "-Werror", "-Wno-subobject-linkage"}

K = ci.CursorKind
T = ci.TypeKind
NAMESPACE_LEVEL = {K.TRANSLATION_UNIT.value, K.NAMESPACE.value, K.LINKAGE_SPEC.value}
CLASSES = {K.CLASS_DECL.value, K.STRUCT_DECL.value, K.UNION_DECL.value, K.CLASS_TEMPLATE.value,
           K.CLASS_TEMPLATE_PARTIAL_SPECIALIZATION.value}
FUNCTIONS = {K.FUNCTION_DECL.value, K.CXX_METHOD.value, K.CONSTRUCTOR.value, K.DESTRUCTOR.value,
             K.CONVERSION_FUNCTION.value, K.FUNCTION_TEMPLATE.value}
VARIABLES = {K.VAR_DECL.value, K.UNEXPOSED_DECL.value}  # the latter: a variable template's instance
REFERENCES = {K.DECL_REF_EXPR.value, K.MEMBER_REF_EXPR.value}
POINTING = {T.POINTER, T.LVALUEREFERENCE, T.RVALUEREFERENCE}
ARRAYS = {T.CONSTANTARRAY, T.INCOMPLETEARRAY, T.VARIABLEARRAY, T.DEPENDENTSIZEDARRAY}

def _libclang(name, argtypes, restype):
    """A function of libclang's that the bindings do not offer."""
    f = getattr(ci.conf.lib, name)
    f.argtypes, f.restype = argtypes, restype
    return f


_template_of = _libclang("clang_getSpecializedCursorTemplate", [ci.Cursor], ci.Cursor)
_is_null = _libclang("clang_Cursor_isNull", [ci.Cursor], ctypes.c_int)
_location = _libclang("clang_getCursorLocation", [ci.Cursor], ci.SourceLocation)
_in_system_header = _libclang("clang_Location_isInSystemHeader", [ci.SourceLocation], ctypes.c_int)


def template_of(cursor):
    """The template a specialization (or a member of one) was made from, or None."""
    t = _template_of(cursor) if cursor is not None else None
    return None if t is None or _is_null(t) else t


class Pending:
    """A class the unit declares but does not define: whether it holds a window is
    known where it is defined."""

    def __init__(self, name):
        self.name = name


class Unit:
    """One translation unit: what its types hold, and its statics that hold a window."""

    def __init__(self, tu, root):
        self.tu = tu
        self.root = root
        self.paths = {}
        self.holding = {}   # canonical spelling of a class -> steps to a window, or None
        self.inner = {}     # the same, by its members and arguments alone
        self.derived = {}   # canonical spelling -> built on QWidget
        self.findings = {}  # (file, line, name) -> text
        self.pending = []   # (key, text, steps, class name)
        self.seen = set()   # function template instances already walked
        self.allowed = set()  # the allowances used

    def own(self, cursor):
        """The cursor's file within the tree, when it is one of the program's own."""
        f = cursor.location.file
        if f is None:
            return None
        name = f.name
        if name not in self.paths:
            p = os.path.realpath(name)
            r = self.root
            if p == r:
                self.paths[name] = os.path.basename(p)
            elif p.startswith(r + os.sep):
                self.paths[name] = os.path.relpath(p, r)
            else:
                self.paths[name] = None
        return self.paths[name]

    # What a type holds. Each answer is a list of steps ending with the window's class
    # (a string) or with a Pending class; None when the type holds no window.

    def holds(self, t):
        t = t.get_canonical()
        if t.kind in POINTING:
            if t.get_pointee().get_canonical().kind == T.VOID:
                return ["void *, which can point to a window"]
            return self.holds(t.get_pointee())
        if t.kind in ARRAYS:
            return self.holds(t.element_type)
        if t.kind == T.RECORD:
            return self.record(t)
        return None

    def record(self, t):
        key = t.spelling
        if key in self.holding:
            return self.holding[key]
        self.holding[key] = None  # a class that holds itself holds nothing more
        decl = t.get_declaration()
        if key == "QWidget":
            found = [key]
        elif key in WIDGET_BASES:
            found = [f"{key}, which QWidget is built on"]
        elif ERASED.match(key):
            found = [f"{key}, which can hold a window out of sight"]
        elif self.built_on_widget(t):
            found = [f"{key}, built on QWidget"]
        else:
            found = self.inside(t, decl)
            if not found and decl.get_definition() is None and template_of(decl) is None:
                found = [Pending(key)]
        self.holding[key] = found
        return found

    def built_on_widget(self, t):
        key = t.spelling
        if key not in self.derived:
            self.derived[key] = False
            self.derived[key] = any(b.spelling == "QWidget" or self.built_on_widget(b)
                                    for b in self.bases(t.get_declaration()))
        return self.derived[key]

    def bases(self, decl):
        found = [c.type.get_canonical() for c in self.children(decl) if c.kind == K.CXX_BASE_SPECIFIER]
        return [b for b in found if b.kind == T.RECORD]

    def children(self, decl):
        """A class's declarations; those of its template where the instance's were
        never made (a class template used through a pointer alone)."""
        if decl is None:
            return []
        d = decl.get_definition() or decl
        found = list(d.get_children())
        if not found and template_of(d) is not None:
            found = list(template_of(d).get_children())
        return found

    def inside(self, t, decl):
        """What a class holds by what it is made of. The program's own class, made, by
        its data members and bases (a table of pointers to a window's members holds no
        window, whatever the template was made with); any other class, or one of the
        program's templates used where its instance was never made, by its template
        arguments too."""
        key = t.spelling
        if key in self.inner:
            return self.inner[key]
        self.inner[key] = None
        own = self.own(decl) is not None
        parts = []  # (step, type)
        if not own or decl.get_definition() is None:
            for i in range(max(t.get_num_template_arguments(), 0)):
                parts.append((key, t.get_template_argument_type(i)))
        if key.startswith("QtGlobalStatic::Holder<"):
            # Q_GLOBAL_STATIC: its holder keeps an object of the type the macro was given.
            parts.append((key, self.global_static(t)))
        elif own:
            fields = list(t.get_fields()) or [c for c in self.children(decl) if c.kind == K.FIELD_DECL]
            parts += [(f"{key}::{f.spelling}", f.type) for f in fields]
        found = None
        for step, part in parts:
            steps = self.holds(part) if part is not None and part.kind != T.INVALID else None
            if steps and (found is None or isinstance(found[-1], Pending)):
                found = [step] + steps
        for b in self.bases(decl) if own else []:
            steps = self.inside(b, b.get_declaration())
            if steps and (found is None or isinstance(found[-1], Pending)):
                found = [key] + steps
        self.inner[key] = found
        return found

    def global_static(self, t):
        """The type a Q_GLOBAL_STATIC's holder keeps: the one its macro names QGS_Type."""
        arg = t.get_template_argument_type(0).get_canonical()
        for c in self.children(arg.get_declaration()):
            if c.kind == K.TYPEDEF_DECL and c.spelling == "QGS_Type":
                return c.underlying_typedef_type
        return None

    # The unit's statics.

    def walk(self, start):
        """Visits the program's own declarations under the cursor, in one pass of
        libclang's own (a Python call per cursor, no lists)."""
        work = [start]
        failed = []

        def visit(cursor, parent, _):
            try:
                return look(cursor, parent)
            except Exception as e:  # libclang would take it for "stop"
                failed.append(e)
                return 0

        def look(cursor, parent):
            kind = cursor._kind_id
            if parent._kind_id in NAMESPACE_LEVEL and (
                    _in_system_header(_location(cursor)) or self.own(cursor) is None):
                return 1  # an included header of Qt or the system: not the program's
            cursor._tu = self.tu
            ref = cursor.referenced if kind in REFERENCES else None
            if kind in VARIABLES:
                self.variable(cursor, cursor, cursor.type)
            elif ref is not None:
                if ref._kind_id in VARIABLES:
                    # A variable template's instance has its type where it is used.
                    self.variable(ref, cursor, cursor.type)
                elif ref._kind_id in FUNCTIONS:
                    # A function template's instance: its statics have the types it was made with.
                    made_from = template_of(ref)
                    if made_from is not None and self.own(made_from) is not None and ref.hash not in self.seen:
                        self.seen.add(ref.hash)
                        work.append(ref)
            elif kind in CLASSES and cursor.is_definition() and cursor.type.kind == T.RECORD:
                # What the class holds, for the units that only declare it.
                self.record(cursor.type.get_canonical())
            return 2

        callback = ci.callbacks["cursor_visit"](visit)
        while work:
            ci.conf.lib.clang_visitChildren(work.pop(), callback, None)
            if failed:
                raise failed[0]

    def variable(self, decl, where, type_):
        """A variable, as declared or as used at `where` with the type it has there."""
        storage = static_storage(decl)
        first = decl.canonical
        rel = self.own(first)
        if storage is None or rel is None or type_.kind == T.INVALID:
            return
        name = decl.spelling
        key = (rel, first.location.line, name)
        if key in self.findings:
            return
        steps = self.holds(type_)
        if not steps:
            return
        allowance = (rel, enclosing_function(decl), name)
        if allowance in ALLOWED:
            self.allowed.add(allowance)
            return
        text = f"{name} ({type_.spelling}), {storage}"
        if where != decl:
            text += f", as used at {self.own(where)}:{where.location.line}"
        if isinstance(steps[-1], Pending):
            self.pending.append((key, text, steps[:-1], steps[-1].name))
        else:
            self.findings[key] = text + ": " + " -> ".join(steps)

    def verdicts(self):
        """Each named class defined in the unit: whether it holds a window."""
        return {k: v for k, v in self.holding.items()
                if not k.startswith("(") and "(anonymous" not in k and "(unnamed" not in k and "(lambda" not in k
                and not (v and isinstance(v[-1], Pending))}


def static_storage(decl):
    """How the variable has static storage, or None."""
    if decl.tls_kind != ci.TLSKind.NONE:
        return "thread_local"
    storage = decl.storage_class
    parent = decl.semantic_parent
    if parent is None:
        return None
    if parent._kind_id in NAMESPACE_LEVEL:
        return "at namespace scope"
    if parent._kind_id in CLASSES:
        return "a static data member"
    if storage in (ci.StorageClass.STATIC, ci.StorageClass.EXTERN):
        return "a function's static"
    return None


def enclosing_function(decl):
    parent = decl.semantic_parent
    while parent is not None and parent._kind_id not in NAMESPACE_LEVEL:
        if parent._kind_id in FUNCTIONS:
            return parent.spelling
        parent = parent.semantic_parent
    return ""


# The compile database.

@functools.cache
def units(build):
    """(source file, directory, arguments, the files it compiles: a unity batch's
    includes) of each compile command of the build."""
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    out = []
    for e in entries:
        args = e["arguments"] if "arguments" in e else shlex.split(e["command"])
        path = os.path.realpath(os.path.join(e["directory"], e["file"]))
        out.append((path, e["directory"], args, unity_includes(path) if "/Unity/unity_" in path else [path]))
    return out


def clang_arguments(args, directory, path):
    """The compiler's arguments without the program, its output and source, and what
    clang can't take; its precompiled header included as a plain header."""
    out = []
    it = iter(args[1:])
    for a in it:
        if a in ("-o", "-MF", "-MT", "-MQ"):
            next(it, None)
        elif a in ("-c", "-MD", "-MMD") or a in GCC_ONLY or os.path.realpath(os.path.join(directory, a)) == path:
            continue
        else:
            out.append(a)
    return ["-working-directory", directory] + out + ["-w"]


def unity_includes(path):
    """The files a unity batch of CMake's includes."""
    with open(path, encoding="utf-8", errors="replace") as f:
        return [os.path.realpath(line.split('"')[1]) for line in f if line.startswith("#include \"")]


def inside(path, root):
    return path == root or path.startswith(root + os.sep)


def selected(build, root):
    """The translation units that compile the tree's files (a unity batch counts when
    it includes one)."""
    return [(path, directory, args) for path, directory, args, files in units(build)
            if any(inside(p, root) for p in files)]


def precompiled(jobs, build):
    """A clang precompiled header for each of GCC's that the units include, made from
    the build's own command for it; the units then load it instead of the header's
    Qt and standard headers. It is kept in the build folder until the build makes
    GCC's again, so that the check's runs share it (the first makes it, the others
    wait). Where none can be made, the header is included as is."""
    headers = {}
    for _, _, args, _ in jobs:
        for i, a in enumerate(args[:-1]):
            if a == "-include" and args[i + 1].endswith(".hxx"):
                headers.setdefault(args[i + 1], None)
    by_file = {path: (directory, args) for path, directory, args, _ in units(build)}
    folder = os.path.join(build, "window-globals")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "lock"), "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        for header in headers:
            # A copy without GCC's .gch beside it, which clang would try to load.
            name = hashlib.sha1(header.encode()).hexdigest()[:12]
            copy = os.path.join(folder, name, os.path.basename(header))
            pch = os.path.join(folder, name + ".pch")
            made = max(os.path.getmtime(f) for f in (header, header + ".gch") if os.path.exists(f))
            if os.path.exists(pch) and os.path.getmtime(pch) >= made:
                headers[header] = (copy, pch)
                continue
            os.makedirs(os.path.dirname(copy), exist_ok=True)
            shutil.copy(header, copy)
            headers[header] = (copy, None)
            own = by_file.get(os.path.realpath(header + ".cxx"))
            if not own:
                continue
            directory, args = own
            args = clang_arguments(args, directory, os.path.realpath(header + ".cxx"))
            args = [a for i, a in enumerate(args) if a != "-include" and (i == 0 or args[i - 1] != "-include")]
            # Parsed whole: one made of a unit parsed as incomplete declares the compiler's
            # own types a second time in every unit that loads it.
            tu = ci.Index.create().parse(header, args=args)
            if not any(d.severity >= ci.Diagnostic.Error for d in tu.diagnostics):
                tu.save(pch + ".new")
                os.replace(pch + ".new", pch)
                headers[header] = (copy, pch)
    return headers


def with_header(args, headers, use_pch):
    """The arguments with the precompiled header's include made clang's."""
    out = []
    for i, a in enumerate(args):
        if i and args[i - 1] == "-include" and a in headers:
            copy, pch = headers[a]
            out[-1:] = ["-include-pch", pch] if use_pch and pch else ["-include", copy]
        else:
            out.append(a)
    return out


_index = None


def check_unit(job):
    """Parses one unit and reads its statics (in a process of the pool)."""
    global _index
    path, directory, args, root, headers = job
    if _index is None:
        _index = ci.Index.create()
    plain = clang_arguments(args, directory, path)
    tries = [with_header(plain, headers, True), with_header(plain, headers, False)]
    for a in tries[:1] if tries[0] == tries[1] else tries:
        tu = _index.parse(path, args=a)
        errors = [f"{path}: {d}" for d in tu.diagnostics if d.severity >= ci.Diagnostic.Error]
        if not errors:
            break
    if errors:
        return {"errors": errors[:10]}
    unit = Unit(tu, root)
    unit.walk(tu.cursor)
    return {"findings": unit.findings, "pending": unit.pending, "verdicts": unit.verdicts(),
            "allowed": unit.allowed, "errors": []}


def check(jobs, build):
    """Each unit, a (source, directory, arguments, root), parsed in parallel (the
    largest first, so that none is left to run alone at the end): the findings by
    root, the allowances used and the errors."""
    headers = precompiled(jobs, build)
    files = {path: files for path, _, _, files in units(build)}
    jobs = sorted(jobs, key=lambda job: -sum(os.path.getsize(f) for f in files[job[0]]))
    cpus = len(os.sched_getaffinity(0)) if hasattr(os, "sched_getaffinity") else os.cpu_count() or 1
    with multiprocessing.Pool(max(1, min(cpus, len(jobs)))) as pool:
        results = pool.map(check_unit, [job + (headers,) for job in jobs], chunksize=1)
    errors = [e for r in results for e in r["errors"]]
    if errors:
        return {}, set(), errors
    # A class that a unit only declares is judged where another defines it.
    verdicts = {}
    for r in results:
        for name, steps in r["verdicts"].items():
            if steps or name not in verdicts:
                verdicts[name] = steps
    findings = {}
    for (_, _, _, root), r in zip(jobs, results):
        mine = findings.setdefault(root, {})
        mine.update(r["findings"])
        for key, text, steps, name in r["pending"]:
            if verdicts.get(name) and key not in mine:
                mine[key] = text + ": " + " -> ".join(steps + verdicts[name])
    # Names of unnamed classes carry their file's full path: shown within the tree.
    shown = {}
    for root, found in findings.items():
        base = os.path.dirname(root) if os.path.isfile(root) else root
        shown[root] = [f"{k[0]}:{k[1]}: {v}".replace(base + os.sep, "") for k, v in sorted(found.items())]
    return shown, set().union(*(r["allowed"] for r in results)), errors


def main(argv):
    if len(argv) < 3 or (argv[2] in ("--refuses", "--passes") and len(argv) < 4):
        print(__doc__)
        return 2
    build = os.path.realpath(argv[1])
    started = time.monotonic()
    if argv[2] in ("--refuses", "--passes"):
        folder = os.path.realpath(argv[3])
        cases = [os.path.join(folder, f) for f in sorted(os.listdir(folder))
                 if f.endswith(".cpp") or os.path.isdir(os.path.join(folder, f))]
        jobs = []
        for case in cases:
            mine = selected(build, case)
            if not mine:
                print(f"{os.path.basename(case)}: not compiled by the build in {build}")
                return 2
            jobs += [job + (case,) for job in mine]
        found, _, errors = check(jobs, build)
        if errors:
            print("\n".join(errors))
            return 2
        wrong = []
        for case in cases:
            refused = found.get(case, [])
            print(f"{os.path.basename(case)}: {'refused' if refused else 'passed'}"
                  + "".join(f"\n  {line}" for line in refused))
            if bool(refused) != (argv[2] == "--refuses"):
                wrong.append(os.path.basename(case))
        if wrong:
            print(("not refused: " if argv[2] == "--refuses" else "refused wrongly: ") + ", ".join(wrong))
            return 1
        print(f"{len(cases)} cases, {len(jobs)} translation units, {time.monotonic() - started:.1f} s")
        return 0
    root = os.path.realpath(argv[2])
    jobs = [job + (root,) for job in selected(build, root) if "-DQT_WIDGETS_LIB" in job[2]]
    if not jobs:
        print(f"the build in {build} compiles nothing of {root}")
        return 2
    found, allowed, errors = check(jobs, build)
    if errors:
        print("\n".join(errors))
        return 2
    lines = found.get(root, [])
    # An allowance that allows nothing is stale: a registry renamed or gone would
    # leave it to the next static of that name.
    lines += [f"{f}: {v} in {fn or 'namespace scope'}: allowed, but holds no window or is gone"
              for f, fn, v in sorted(ALLOWED - allowed)]
    for line in lines:
        print(line)
    if lines:
        print("Windows held by variables of static storage (above): the window opener keeps them")
        return 1
    print(f"window globals: {len(jobs)} translation units, none holds a window but the "
          f"{len(allowed)} allowed ({time.monotonic() - started:.1f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
