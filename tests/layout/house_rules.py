#!/usr/bin/env python3
"""Checks a rule of the house over a source tree. (That no window is held by a
global is checked from the compiler's view of the program: window_globals.py.)

  writes   No file that shows something writes: a window, a shared action that asks
           and shows (anything that touches a widget or a message box) and the window
           kit (platform/ui) hold no write statement (INSERT, UPDATE ... SET, DELETE,
           MERGE, UPDATE OR INSERT, EXECUTE PROCEDURE/BLOCK, or the first word of one a
           file assembles) in any literal (raw ones over several lines, pieces the
           compiler joins), run nothing raw, build no SQL from entry fields, use no
           write statement kept elsewhere (a constant, by its name alone or with its
           class or namespace, or a function that returns one), call no generic writer
           given a table by name (a string parameter named for a table, found by the
           writer's name or by what its body does) and fill no table name into a struct
           that such a writer takes (made with one, as a constant or not, put into a
           member of one or of a window's member declared in its header, handed to the
           writer in braces or returned in braces). Every write lives in a record module
           of its subsystem, which takes plain values and shows nothing; the data layer
           (platform/db) is the one place below them that runs SQL. A file's folders
           are those within the tree, whatever lies above it.

Usage:
  house_rules.py writes SRC            the tree passes: exit 0, else each finding and exit 1
  house_rules.py writes --refuses DIR  every file or folder in DIR (each a tree of its own) is refused
  house_rules.py writes --passes DIR   every file or folder in DIR passes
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
    scope), 'class', 'function' (any block inside a function body), 'init' (a braced
    initializer or an enum) or 'member init' (a constructor's "m_a{1}", after which the
    constructor's head goes on to its body)."""
    stack = []
    start = 0
    for i, c in enumerate(text):
        if c == "{":
            head = text[start:i]
            kind = brace_kind(head, stack[-1] if stack else "namespace")
            yield head, (stack[-1] if stack else "namespace"), start, True
            stack.append(kind)
            if kind != "member init":
                start = i + 1
        elif c == "}":
            if not stack or stack.pop() != "member init":
                start = i + 1
        elif c == ";":
            yield text[start:i], (stack[-1] if stack else "namespace"), start, False
            start = i + 1


def brace_kind(head, outer):
    if outer in ("function", "init"):
        return outer
    if outer == "member init":
        return "init"
    h = " ".join(head.split())
    if re.search(r"(^|\s)namespace(\s+[\w:]+)?\s*$", h) or re.search(r'extern\s+"C"\s*$', h):
        return "namespace"
    if re.search(r"(^|[\s>])(class|struct|union)(\s+[\w:]+)?(\s+final)?(\s*:[^()]*)?$", h):
        return "class"
    if re.search(r"(^|\s)enum\b", h) or h.endswith("=") or h.endswith(",") or h.endswith("(") or h == "":
        return "init"
    if re.search(r"\)\s*(?:(?:const|noexcept|override|final)\s*)*:(?!:).*[\w>]$", h):
        return "member init"
    return "function"


WRITE_SQL = re.compile(
    r"(INSERT\s+INTO|UPDATE\s+OR\s+INSERT|MERGE\s+INTO|DELETE\s+FROM|UPDATE\s+[\w%$\"]+\s+(\w+\s+)?SET\b|"
    r"EXECUTE\s+(PROCEDURE|BLOCK)|RECREATE\s|ALTER\s+TABLE|DROP\s+TABLE)", re.I)
WRITE_START = re.compile(r"^\s*(INSERT|UPDATE|DELETE|MERGE|EXECUTE)(\s|$)", re.I)
RAW_CALLS = re.compile(r"\b(executeRaw|insertSql|updateSql|deleteSql)\s*\(")


LITERAL = r'(?:QStringLiteral\s*\(\s*|QLatin1String(?:View)?\s*\(\s*|QString::fromUtf8\s*\(\s*)?(?:u8|u|L)?"'
WRITER_NAME = re.compile(
    r"(Insert|Update|Delete|Remove|Write|Save|Store|Change|Add|Upsert|Merge|Put|Set|Claim|Mark|Copy|Move)", re.I)
STRING_TYPES = r"(QString|QStringView|QLatin1String|QAnyStringView|QByteArray|std::string|std::string_view|char|char16_t)"


def balanced(text, i, open_="(", close=")"):
    """The index just past the bracket that closes the one at text[i]."""
    depth = 0
    while i < len(text):
        if text[i] == open_:
            depth += 1
        elif text[i] == close:
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return len(text)


def split_list(params):
    """The top-level items of a comma-separated list."""
    out, depth, cur = [], 0, ""
    for c in params:
        if c in "(<[{":
            depth += 1
        elif c in ")>]}":
            depth -= 1
        if c == "," and depth == 0:
            out.append(cur)
            cur = ""
        else:
            cur += c
    if cur.strip():
        out.append(cur)
    return out


def split_params(params):
    return [p.split("=")[0].strip() for p in split_list(params)]


def functions(text):
    """(name, parameters, body span or None) of every function declared or defined in
    the text (comments and strings blanked, so that a bracket in a literal counts not)."""
    for m in re.finditer(r"\b([A-Za-z_]\w*)\s*\(", text):
        name = m.group(1)
        if name in ("if", "for", "while", "switch", "return", "catch", "sizeof", "decltype", "static_assert"):
            continue
        close = balanced(text, m.end() - 1)
        rest = re.match(r"\s*(?:const\b|noexcept\b|override\b|final\b|&|\s)*(->\s*[\w:<>\s\*&,]+)?\s*([{;:])", text[close:])
        if not rest:
            continue
        span = None
        if rest.group(2) == "{":
            start = close + rest.end() - 1
            span = (start, balanced(text, start, "{", "}"))
        yield name, text[m.end():close - 1], span


def sources_of(files):
    """Each file's text without comments: (strings blanked, strings kept), of one length."""
    out = {}
    for f in files:
        raw = open(f, encoding="utf-8", errors="replace").read()
        out[f] = (strip_comments(raw, keep_strings=False), strip_comments(raw, keep_strings=True))
    return out


def table_types(texts):
    """Structs that carry a table name, each with its string members named for a table."""
    found = {}
    for code, _ in texts.values():
        for m in re.finditer(r"\b(?:struct|class)\s+(\w+)[^;{()]*\{", code):
            body = code[m.end() - 1:balanced(code, m.end() - 1, "{", "}")]
            members = re.findall(r"\b" + STRING_TYPES + r"\b[\s\*&]*(?:const\s*)?\**\s*(\w*[tT]able\w*)\s*[;={]", body)
            if members:
                found.setdefault(m.group(1), set()).update(name for _, name in members)
    return found


STRING_PARAM = re.compile(r"^\s*(?:const\s+)?(?:std::)?(?:QString|QStringView|QLatin1String|QAnyStringView|QByteArray|"
                          r"string|string_view|char|char16_t)\s*(?:const\s*)?[\*&\s]*(?:const\s*)?(\w+)\s*$")


def takes_table(params, carriers=None):
    """Whether a parameter list takes a table by name: a string parameter named for a
    table, or (given carriers) a struct that carries one."""
    for p in split_params(params):
        m = STRING_PARAM.match(p)
        if m and re.fullmatch(r"(?i)\w*table(name)?|tbl", m.group(1)):
            return True
        words = re.findall(r"[A-Za-z_]\w*", p)
        if carriers and any(w in carriers for w in words[:-1]):
            return True
    return False


# A piece of a string literal: a raw one (which may run over lines) or a plain one.
PIECE = re.compile(r'(?:(?<!\w)(?:u8|u|U|L))?(?:R"([^(\s]*)\((.*?)\)\1"|"((?:[^"\\\n]|\\.)*)")', re.S)
# What may stand between pieces the compiler joins into one string: blanks, or a line
# break with QStringLiteral( ... ) closed before it and opened after it.
JOINS = (re.compile(r'\s*\)?\s*\n\s*(?:QStringLiteral\s*\(\s*)?'), re.compile(r"\s*"))


def next_piece(text, i):
    """The piece that the compiler joins to the string ending at i, or None."""
    for join in JOINS:
        gap = join.match(text, i)
        piece = gap and PIECE.match(text, gap.end())
        if piece:
            return piece
    return None


def literals(text):
    """(position, contents) of every string of the text (strings kept), its pieces joined."""
    i = 0
    while m := PIECE.search(text, i):
        start, contents = m.start(), ""
        while m:
            contents += m.group(2) if m.group(2) is not None else m.group(3)
            i = m.end()
            m = next_piece(text, i)
        yield start, contents


def is_write(literal):
    return bool(WRITE_SQL.search(literal) or WRITE_START.match(literal))


def writes_in(text):
    """A write statement in the text (strings kept): its literal, else None."""
    return next((s for _, s in literals(text) if is_write(s)), None)


def generic_writers(texts):
    """Functions of the tree that write rows of a table given by name, and the structs
    that carry a table into them. A function that takes a table writes when its name
    says so or its body runs a write statement, runs SQL raw, or hands the table on to
    another such function. Returns the writers given a table name as a string (no
    window may call one), the structs that carry a table into a writer, each with its
    table members (no window may fill one in), and the writers that take such a
    struct, each with the places of its arguments that do."""
    carriers = table_types(texts)
    decls = []
    for code, kept in texts.values():
        for name, params, span in functions(code):
            decls.append((name, params, kept[span[0]:span[1]] if span else None))

    def writers_taking(carried):
        found = set()
        grown = True
        while grown:
            grown = False
            for name, params, body in decls:
                if name in found or not takes_table(params, carried):
                    continue
                if (WRITER_NAME.match(name)
                        or (body and (writes_in(body) or RAW_CALLS.search(body)
                                      or any(re.search(r"\b" + re.escape(w) + r"\s*\(", body) for w in found)))):
                    found.add(name)
                    grown = True
        return found

    by_struct = writers_taking(carriers)
    fed, slots = {}, {}
    for name, params, _ in decls:
        if name in by_struct:
            for i, p in enumerate(split_params(params)):
                for w in (w for w in re.findall(r"\w+", p) if w in carriers):
                    fed[w] = carriers[w]
                    slots.setdefault(name, set()).add(i)
    return writers_taking(None), fed, slots


def statements_kept(texts):
    """Names that stand for a write statement, each with the files that keep one: a
    constant of a namespace or a class initialised with one, a function that returns one."""
    found = {}
    for f, (code, kept) in texts.items():
        for stmt, scope, pos, opens in scopes(code):
            if scope not in ("namespace", "class"):
                continue
            if opens:
                # "const QString kDelete{QStringLiteral(...)}", "... kDelete = {...}": the
                # head names the constant, the braces after it hold the statement.
                m = re.search(r"\b(\w+)\s*(?:\[\s*\])?\s*=?\s*$", stmt) if "(" not in stmt else None
                brace = pos + len(stmt)
                end = balanced(code, brace, "{", "}")
                if m and re.match(r"\{\s*" + LITERAL, code[brace:end]) and writes_in(kept[brace:end]):
                    found.setdefault(m.group(1), set()).add(f)
                continue
            m = re.search(r"\b(\w+)\s*(?:\[\s*\])?\s*=\s*" + LITERAL, stmt)
            if m and writes_in(kept[pos:pos + len(stmt)]):
                found.setdefault(m.group(1), set()).add(f)
        for name, _, span in functions(code):
            if span and re.match(r"\{\s*return\s+" + LITERAL, kept[span[0]:span[1]]) and writes_in(kept[span[0]:span[1]]):
                found.setdefault(name, set()).add(f)
    return found


def keeps_under(code, qualifier, name):
    """Whether the code keeps the name in the class or namespace of the qualifier."""
    q = re.escape(qualifier)
    return bool(re.search(r"\b(?:class|struct|namespace)\b[^;{]*\b" + q + r"\b", code)
                or re.search(r"\b" + q + r"\s*::\s*" + re.escape(name) + r"\b", code))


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


# A brace that starts a struct with a table name: "{QStringLiteral(...", "{.table = ...".
BRACED = r"\{\s*(?:\.\w+\s*=\s*)?" + LITERAL


def carrier_holders(texts, fed):
    """The variables and members of the structs that carry a table into a writer that
    each file may fill, each with its structs: the file's own, and the members and
    namespace-scope variables of every file (a window's member is declared in its
    header and filled in its .cpp)."""
    own, shared = {}, {}
    for f, (code, _) in texts.items():
        own[f] = {}
        if not any(t in code for t in fed):
            continue
        for stmt, scope, _, _ in scopes(code):
            for t in fed:
                for name in re.findall(r"\b" + re.escape(t) + r"\b\s+(\w+)\s*(?:[={(]|$)", stmt):
                    own[f].setdefault(name, set()).add(t)
                    if scope in ("namespace", "class"):
                        shared.setdefault(name, set()).add(t)
    for names in own.values():
        for name, types in shared.items():
            names.setdefault(name, set()).update(types)
    return own


def table_fills(code, fed, holders, slots):
    """(position, text) of each table name the code fills into a struct that carries it
    into a writer: made with one ("KeyedTable t{QStringLiteral(...)}", "t = {...}",
    "{.table = ...}"), one put into a holder's member ("t.table = ...") or a holder
    given braces ("f.table = {QStringLiteral(...), ...}"), braces handed to a writer
    ("DeleteKeyedRow(conn, {QStringLiteral(...), ...}, ...)") or returned braced by a
    function that gives the struct."""
    named = [t for t in fed if t in code]
    patterns = [r"\b" + re.escape(t) + r"\b\s*(?:\w+\s*)?(?:=\s*)?[({]\s*(?:\.\w+\s*=\s*)?" + LITERAL for t in named]
    for name, types in holders.items():
        if name not in code:
            continue
        members = sorted(set().union(*(fed[t] for t in types)))
        patterns.append(r"\b" + re.escape(name) + r"\s*(?:\.\s*(?:" + "|".join(map(re.escape, members)) + r")\s*=\s*"
                        + LITERAL + r"|=\s*" + BRACED + ")")
    for pattern in patterns:
        for m in re.finditer(pattern, code):
            yield m.start(), m.group(0)
    for writer, places in slots.items():
        if writer not in code:
            continue
        for m in re.finditer(r"\b" + re.escape(writer) + r"\s*\(", code):
            args = split_list(code[m.end():balanced(code, m.end() - 1) - 1])
            for i in places:
                braced = re.match(r"\s*" + BRACED, args[i]) if i < len(args) else None
                if braced:
                    yield m.start(), m.group(0) + ("..., " if i else "") + braced.group(0)
    for t in named:
        # "KeyedTable clients() {", "auto clients() -> KeyedTable {", "[]() -> KeyedTable {"
        returning = r"\b" + re.escape(t) + r"\b\s*[\*&]?\s*(?:\w+::)*\w+\s*\(|->\s*" + re.escape(t) + r"\b"
        for m in re.finditer(returning, code):
            after = balanced(code, m.end() - 1) if m.group(0).endswith("(") else m.end()
            head = re.match(r"(?:\s|const\b|noexcept\b|override\b|final\b|->\s*[\w:]+)*\{", code[after:])
            if not head:
                continue
            start = after + head.end() - 1
            body = code[start:balanced(code, start, "{", "}")]
            for r in re.finditer(r"\breturn\s*" + BRACED, body):
                yield start + r.start(), r.group(0)


def relative(root, f):
    """The file's path in the tree (its name when the tree is the one file)."""
    return os.path.relpath(f, root).replace(os.sep, "/") if os.path.isdir(root) else os.path.basename(f)


def is_kit(path):
    return "/platform/" in "/" + path.replace(os.sep, "/")


def layer(path):
    """Which part of the platform a file (its path in the tree, not above it) is in: "db"
    (the data layer, which runs SQL for everyone above it), "ui" (the window kit),
    another, or "" above the platform."""
    m = re.search(r"(?:^|/)platform/(\w+)/", path.replace(os.sep, "/"))
    return m.group(1) if m else ""


def shows(code, widgets):
    """Whether the code touches a widget or a message box. A static call of a widget
    class (Class::function()) is no use of a widget; includes do not count."""
    text = re.sub(r"(?m)^[ \t]*#.*$", "", code)
    if re.search(r"\bQ?MessageBox\s*::", text):
        return True
    return any(w in widgets for w in re.findall(r"\b([A-Za-z_]\w*)\b(?!\s*::)", text))


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


def check_writes(root, files):
    # The windows are the program's own widget classes; the kit's widgets (the grid,
    # the edits) are parts of windows, not windows. Paths are taken within the tree:
    # whatever folders lie above it say nothing.
    kit_widgets = widget_classes([f for f in files if is_kit(relative(root, f))]) - QT_WIDGETS
    every_widget = widget_classes(files)
    windows = every_widget - QT_WIDGETS - kit_widgets
    texts = sources_of(files)
    writers, fed, slots = generic_writers(texts)
    kept = statements_kept(texts)
    holders = carrier_holders(texts, fed)
    findings = []
    for f in files:
        rel = relative(root, f)
        code, with_strings = texts[f]
        if layer(rel) == "db":
            continue
        if window_file(code, windows):
            kind = "a window file"
        elif layer(rel) == "ui":
            kind = "the window kit"
        elif shows(code, every_widget):
            kind = "a file that shows (an action)"
        else:
            continue
        for pos, literal in literals(with_strings):
            if is_write(literal):
                findings.append(f"{rel}:{line_of(with_strings, pos)}: \"{' '.join(literal.split())[:70]}\" "
                                f"(a write statement in {kind})")
        for m in RAW_CALLS.finditer(code):
            findings.append(f"{rel}:{line_of(code, m.start())}: {m.group(1)}( (SQL run or built in {kind})")
        for m in re.finditer(r"\b(\w+)\s*\(", code):
            if m.group(1) in writers:
                findings.append(f"{rel}:{line_of(code, m.start())}: {m.group(1)}( (a generic writer given a table in {kind})")
        for name, homes in kept.items():
            if f in homes:
                continue
            # "kDelete", "ClientSql::kDelete"; not a member of another object ("x.kDelete"),
            # nor a name of another class or namespace ("Keys::kDelete").
            for m in re.finditer(r"(?<![\w.])(?<!->)(?:(\w+)\s*::\s*)?" + re.escape(name) + r"\b", code):
                qualifier = m.group(1)
                home = next((h for h in sorted(homes) if not qualifier or keeps_under(texts[h][0], qualifier, name)), None)
                if home:
                    findings.append(f"{rel}:{line_of(code, m.start())}: {m.group(0)} (a write statement kept in "
                                    f"{os.path.basename(home)}, used in {kind})")
        lines = set()
        for pos, text in sorted(table_fills(code, fed, holders[f], slots)):
            if line_of(code, pos) not in lines:
                lines.add(line_of(code, pos))
                findings.append(f"{rel}:{line_of(code, pos)}: {' '.join(text.split())}... "
                                f"(a table name handed to a writer in {kind})")
    return findings


CHECKS = {"writes": check_writes}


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
        print("Writes in window files (above): they belong in a record module of the subsystem")
        return 1
    print(f"{argv[1]}: {len(files)} files, none breaks the rule")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
