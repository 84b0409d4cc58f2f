#!/usr/bin/env python3
"""Checks two rules of the house over a source tree.

  globals  No window is held by a pointer with static storage: a namespace-scope
           variable (extern, static, inline, plain, in an anonymous namespace), a
           static data member, a function's static local, thread_local or
           Q_GLOBAL_STATIC. The window opener (app/WindowOpen) keeps the one instance
           of each window; a pointer elsewhere escapes its reuse rules and lets other
           windows reach into it.
  writes   No window file writes: no write statement (INSERT, UPDATE ... SET, DELETE,
           MERGE, UPDATE OR INSERT, EXECUTE PROCEDURE/BLOCK, or the first word of one
           a file assembles), no raw execution, no SQL built from entry fields, and no
           call of a generic writer that takes a table name. Every write lives in a
           record module of its subsystem, which takes plain values.

Usage:
  house_rules.py globals|writes SRC            the tree passes: exit 0, else each finding and exit 1
  house_rules.py globals|writes --refuses DIR  every file or folder in DIR (each a tree of its own) is refused
  house_rules.py globals|writes --passes DIR   every file or folder in DIR passes
"""

import os
import re
import sys

# Qt's widget classes a window or one of its parts is built on.
QT_WIDGETS = {
    "QWidget", "QDialog", "QMainWindow", "QFrame", "QMdiArea", "QMdiSubWindow", "QTableView", "QTreeView",
    "QListView", "QAbstractItemView", "QAbstractScrollArea", "QScrollArea", "QLabel", "QLineEdit", "QPushButton",
    "QGroupBox", "QTabWidget", "QStackedWidget", "QSplitter", "QToolBar", "QMenu", "QPlainTextEdit", "QTextEdit",
    "QComboBox", "QCheckBox", "QRadioButton", "QPrintPreviewDialog", "QPrintPreviewWidget", "QProgressDialog",
    "QMessageBox", "QFileDialog", "QStatusBar", "QMenuBar", "QTabBar", "QSpinBox", "QAbstractButton",
}

# The opener itself holds the windows, by design.
ALLOWED_GLOBALS = {("app/WindowOpen.cpp", "kept")}

SOURCE_EXT = (".h", ".hpp", ".cpp", ".cc")


def sources(root):
    if os.path.isfile(root):
        return [root]
    out = []
    for base, _, files in os.walk(root):
        for f in sorted(files):
            if f.endswith(SOURCE_EXT):
                out.append(os.path.join(base, f))
    return sorted(out)


def strip_comments(text, keep_strings):
    """Comments become blanks (newlines kept); string literals become "" unless kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if m:
                end = text.find(")" + m.group(1) + '"', i)
                end = n if end < 0 else end + len(m.group(1)) + 2
                body = text[i:end]
                out.append(body if keep_strings else '""' + re.sub(r"[^\n]", " ", body[2:]))
                i = end
            else:
                out.append(c)
                i += 1
        elif c == '"' or (c == "'" and not (i > 0 and (text[i - 1].isalnum()))):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(text[i:j] if keep_strings or c == "'" else '""' + " " * max(0, j - i - 2))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


CLASS_RE = re.compile(r"\b(?:class|struct)\s+(?:[A-Z_]+_EXPORT\s+)?(\w+)(?:\s+final)?\s*:\s*([^{;]*)\{")


def widget_classes(files):
    """Qt's widgets and every class of the tree built on one of them."""
    bases = {}
    for f in files:
        text = strip_comments(open(f, encoding="utf-8", errors="replace").read(), keep_strings=False)
        for m in CLASS_RE.finditer(text):
            names = re.findall(r"(?:public|protected|private)?\s*(?:virtual\s+)?([\w:]+(?:<[^>]*>)?)", m.group(2))
            bases.setdefault(m.group(1), set()).update(b.split("::")[-1].split("<")[0] for b in names if b)
    found = set(QT_WIDGETS)
    grown = True
    while grown:
        grown = False
        for cls, bs in bases.items():
            if cls not in found and bs & found:
                found.add(cls)
                grown = True
    return found


def scopes(text):
    """Yields (statement, scope kind, position) for every statement ended by ';' or a '{'.

    The kind is that of the innermost brace around it: 'namespace' (file or namespace
    scope), 'class', 'function' (any block inside a function body) or 'init' (a braced
    initializer or an enum)."""
    stack = []
    start = 0
    for i, c in enumerate(text):
        if c == "{":
            head = text[start:i]
            kind = brace_kind(head, stack[-1] if stack else "namespace")
            yield head, (stack[-1] if stack else "namespace"), start, True
            stack.append(kind)
            start = i + 1
        elif c == "}":
            if stack:
                stack.pop()
            start = i + 1
        elif c == ";":
            yield text[start:i], (stack[-1] if stack else "namespace"), start, False
            start = i + 1


def brace_kind(head, outer):
    if outer in ("function", "init"):
        return outer
    h = " ".join(head.split())
    if re.search(r"(^|\s)namespace(\s+[\w:]+)?\s*$", h) or re.search(r'extern\s+"C"\s*$', h):
        return "namespace"
    if re.search(r"(^|[\s>])(class|struct|union)(\s+[\w:]+)?(\s+final)?(\s*:[^()]*)?$", h):
        return "class"
    if re.search(r"(^|\s)enum\b", h) or h.endswith("=") or h.endswith(",") or h.endswith("(") or h == "":
        return "init"
    return "function"


def mentions(text, names):
    # A type nested in a window's class ("Dialog::Hook") is not the window.
    text = re.sub(r"\b\w+\s*::\s*(?=\w)", "", text)
    for w in re.findall(r"[A-Za-z_]\w*", text):
        if w in names:
            return w
    return None


SPECIFIERS = r"(?:(?:extern|static|inline|thread_local|constinit|constexpr|mutable|const|volatile)\s+)*"
VAR_RE = re.compile(r"^\s*(?:template\s*<[^>]*>\s*)?(" + SPECIFIERS + r")([\w:<>,\s\*&]+?)[\s\*&>]((?:\w+::)*\w+)\s*(\[[^\]]*\])?\s*(=.*|\{.*|\(.*\)\s*)?$", re.S)


LEADING_NOISE = re.compile(
    r"^(?:\s*(?:Q_OBJECT|Q_GADGET|Q_DISABLE_COPY(?:_MOVE)?\s*\([^)]*\)|Q_PROPERTY\s*\([^)]*\)|"
    r"(?:public|private|protected)(?:\s+(?:slots|Q_SLOTS))?\s*:(?!:)|(?:signals|Q_SIGNALS)\s*:(?!:)))*")


def variable_declaration(stmt):
    """(specifiers, type, name) of a variable declaration, or None (a function, a using, ...)."""
    s = LEADING_NOISE.sub("", " ".join(stmt.split())).strip()
    if not s or re.match(r"^(using|typedef|friend|return|case|goto|public|private|protected|namespace|#)", s):
        return None
    if re.match(r"^(template\s*<.*>\s*)?(class|struct|union|enum|namespace)\b", s):
        return None
    m = VAR_RE.match(s)
    if not m:
        return None
    specifiers, type_, name, _, init = m.groups()
    if init and init.startswith("("):
        # "T name(args)" is a function unless its arguments are plainly values.
        if not re.match(r"^\(\s*(nullptr|0|NULL|new\b.*)\s*\)$", init.strip()) or "(" in type_:
            return None
    if re.search(r"\boperator\b", name) or type_.strip() in ("", "return", "delete", "new", "else"):
        return None
    return specifiers, type_, name


def check_globals(root, files):
    widgets = widget_classes(files)
    findings = []
    for f in files:
        rel = os.path.relpath(f, root) if os.path.isdir(root) else os.path.basename(f)
        raw = open(f, encoding="utf-8", errors="replace").read()
        # Preprocessor lines are no statements; blanked, so that line numbers hold.
        text = re.sub(r"(?m)^[ \t]*#.*$", "", strip_comments(raw, keep_strings=False))
        for m in re.finditer(r"\bQ_GLOBAL_STATIC(?:_WITH_ARGS)?\s*\(([^;]*)\)", text):
            if mentions(m.group(1), widgets):
                findings.append(f"{rel}:{text.count(chr(10), 0, m.start()) + 1}: Q_GLOBAL_STATIC of a window")
        for stmt, scope, pos, opens in scopes(text):
            if opens and ("(" in stmt or not re.search(r"[\w>\*&\]]\s*$", stmt)):
                # Only a '{' right after a declaration starts its initializer: "static W *w{nullptr}".
                continue
            decl = variable_declaration(stmt)
            if not decl:
                continue
            specifiers, type_, name = decl
            word = mentions(type_, widgets)
            if not word:
                continue
            static_storage = (scope == "namespace"
                              or (scope in ("class", "function") and re.search(r"\b(static|thread_local)\b", specifiers)))
            if not static_storage:
                continue
            if (rel.replace(os.sep, "/"), name.split("::")[-1]) in ALLOWED_GLOBALS:
                continue
            line = text.count("\n", 0, pos + len(stmt) - len(stmt.lstrip())) + 1
            findings.append(f"{rel}:{line}: {' '.join(stmt.split())} (a window held by a pointer with static storage)")
    return findings


WRITE_SQL = re.compile(
    r"(INSERT\s+INTO|UPDATE\s+OR\s+INSERT|MERGE\s+INTO|DELETE\s+FROM|UPDATE\s+[\w%$\"]+\s+(\w+\s+)?SET\b|"
    r"EXECUTE\s+(PROCEDURE|BLOCK)|RECREATE\s|ALTER\s+TABLE|DROP\s+TABLE)", re.I)
WRITE_START = re.compile(r"^\s*(INSERT|UPDATE|DELETE|MERGE|EXECUTE)(\s|$)", re.I)
RAW_CALLS = re.compile(r"\b(executeRaw|insertSql|updateSql|deleteSql)\s*\(")


def generic_writers(files):
    """Functions of the tree that write rows of a table given by name: a parameter
    named table (or tableName) and a name that says it writes."""
    found = set()
    decl = re.compile(r"\b(\w+)\s*\(([^;{)]*(?:\([^)]*\)[^;{)]*)*)\)")
    for f in files:
        text = strip_comments(open(f, encoding="utf-8", errors="replace").read(), keep_strings=False)
        for m in decl.finditer(text):
            name, params = m.group(1), m.group(2)
            if re.search(r"\bQString\s*&\s*(table|tableName)\b", params) and re.match(
                    r"(Insert|Update|Delete|Remove|Write|Save|Store|Change|Add|Upsert|Merge|Put|Claim|Mark|Copy|Move)", name):
                found.add(name)
            if name == "KeyedRowSaveOf":
                found.add(name)
    return found


def defines_member(text, cls):
    """Whether the text defines a member function of the class (not only calls one)."""
    for m in re.finditer(r"(?<![\w:.>])" + re.escape(cls) + r"::~?\w+\s*\(", text):
        depth, i = 0, m.end() - 1
        while i < len(text):
            if text[i] == "(":
                depth += 1
            elif text[i] == ")":
                depth -= 1
                if depth == 0:
                    break
            i += 1
        rest = re.sub(r"^(\s|const\b|noexcept\b|override\b|final\b|&)*", "", text[i + 1:i + 200])
        if rest.startswith(("{", "->")) or (rest.startswith(":") and not rest.startswith("::")):
            return True
    return False


def window_file(text, windows):
    """A file that defines a window class or members of one."""
    for m in CLASS_RE.finditer(text):
        if m.group(1) in windows:
            return True
    return any(defines_member(text, w) for w in windows if w in text)


def is_kit(path):
    return "/platform/" in path.replace(os.sep, "/")


def check_writes(root, files):
    # The windows are the program's own widget classes; the kit's widgets (the grid,
    # the edits) are parts of windows, not windows.
    kit_widgets = widget_classes([f for f in files if is_kit(f)]) - QT_WIDGETS
    widgets = widget_classes(files) - QT_WIDGETS - kit_widgets
    writers = generic_writers(files)
    findings = []
    for f in files:
        rel = os.path.relpath(f, root) if os.path.isdir(root) else os.path.basename(f)
        raw = open(f, encoding="utf-8", errors="replace").read()
        code = strip_comments(raw, keep_strings=False)
        if is_kit(f) or not window_file(code, widgets):
            continue
        with_strings = strip_comments(raw, keep_strings=True)
        # Adjacent literals are one string to the compiler.
        joined = re.sub(r'"\s*\)?\s*\n\s*(QStringLiteral\s*\(\s*)?"', "", with_strings)
        for m in re.finditer(r'"((?:[^"\\\n]|\\.)*)"', joined):
            literal = m.group(1)
            if WRITE_SQL.search(literal) or WRITE_START.match(literal):
                line = joined.count("\n", 0, m.start()) + 1
                findings.append(f"{rel}:{line}: \"{literal.strip()[:70]}\" (a write statement in a window file)")
        for m in RAW_CALLS.finditer(code):
            findings.append(f"{rel}:{code.count(chr(10), 0, m.start()) + 1}: {m.group(1)}( (SQL run or built by a window)")
        for m in re.finditer(r"\b(\w+)\s*\(", code):
            if m.group(1) in writers:
                findings.append(f"{rel}:{code.count(chr(10), 0, m.start()) + 1}: {m.group(1)}( (a generic writer given a table by a window)")
    return findings


CHECKS = {"globals": check_globals, "writes": check_writes}


def main(argv):
    if len(argv) < 3 or argv[1] not in CHECKS:
        print(__doc__)
        return 2
    check = CHECKS[argv[1]]
    if argv[2] in ("--refuses", "--passes"):
        folder = argv[3]
        # Each file, or each folder (a small tree), is a case of its own.
        cases = [os.path.join(folder, f) for f in sorted(os.listdir(folder))
                 if f.endswith(SOURCE_EXT) or os.path.isdir(os.path.join(folder, f))]
        if not cases:
            print(f"no cases in {folder}")
            return 1
        wrong = []
        for case in cases:
            found = check(case, sources(case))
            refused = bool(found)
            print(f"{os.path.basename(case)}: {'refused' if refused else 'passed'}" + (f" ({found[0]})" if found else ""))
            if refused != (argv[2] == "--refuses"):
                wrong.append(os.path.basename(case))
        if wrong:
            print(("not refused: " if argv[2] == "--refuses" else "refused wrongly: ") + ", ".join(wrong))
            return 1
        return 0
    root = argv[2]
    files = [f for f in sources(root)]
    findings = check(root, files)
    for line in findings:
        print(line)
    if findings:
        print({"globals": "Windows held by pointers with static storage instead of the opener (above)",
               "writes": "Writes in window files (above): they belong in a record module of the subsystem"}[argv[1]])
        return 1
    print(f"{argv[1]}: {len(files)} files, none breaks the rule")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
