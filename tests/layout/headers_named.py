#!/usr/bin/env python3
"""Each source has the header of its own name. What a source defines is declared in the header
whose name it shares (FmCarRun.h for FmCarRun.cpp), or, for a class whose members are spread over
more sources, in the header of the first of them (FmMain.h for FmMain.cpp and FmMainMenu.cpp). A
header that no source beside it shares its name with holds only what it defines itself
(constants, inline helpers): a class whose members a source defines out of line, or a function it
declares that a source defines, is refused there, since its reader would see two files named
apart that use each other. A declaration is read outside every class and function body (a
namespace's is read), after its attributes (`[[nodiscard]]`), indented or not, with default
arguments of any form (`= {}`); a definition is read from the source text: a line that starts a
declaration (not indented) naming `Class::member(` or `function(`, with no `;` before its `{`.

Usage: headers_named.py TREE           exit 1 and each finding when a header is named apart
       headers_named.py --refuses DIR  every folder in DIR (a tree of cases) must be refused
       headers_named.py --passes DIR   every folder in DIR must pass"""
import os, re, sys

# Comments, and what string and character literals hold (a brace there is no brace).
NOISE = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'', re.S)
# A class or struct with its body (`enum class` and declarations alone are not).
CLASS = re.compile(r'^[ \t]*(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?::[^;{]*)?\{', re.M)
# A function declared without its body, on a line of its own (in a text with no bodies left).
FUNCTION = re.compile(r'^[ \t]*(?:\[\[[^\]]*\]\]\s*)*(?!(?:inline|static|constexpr|template|using|typedef|return)\b)'
                      r'[\w:<>,*& \t]*?\b(\w+)\s*\((?:[^;{}]|\{\})*\)\s*(?:const\s*)?(?:noexcept\s*)?;', re.M)


def outside_bodies(text):
    """The text with what each brace holds taken out, but a namespace's: a class's members and
    a function's statements are no declarations of the header's own functions."""
    out, kept, since = [], [], 0
    for i, c in enumerate(text):
        shown = all(kept)
        if c == '{':
            kept.append(bool(re.search(r'\bnamespace(\s+[\w:]+)?\s*$|\bextern\s*"C"\s*$', text[since:i])))
        elif c == '}' and kept:
            kept.pop()
            shown = all(kept)
        if shown:
            out.append(c)
        if c in ';{}':
            since = i + 1
    return ''.join(out)


def texts(tree):
    for base, _, names in os.walk(tree):
        for name in sorted(names):
            if name.endswith(('.h', '.cpp')):
                path = os.path.join(base, name)
                yield path, NOISE.sub(lambda m: '' if m.group()[0] == '/' else m.group()[0] * 2,
                                      open(path, encoding='utf-8').read())


def findings(tree):
    files = dict(texts(tree))
    sources = {p: t for p, t in files.items() if p.endswith('.cpp')}
    found = []
    for header, text in sorted(files.items()):
        if not header.endswith('.h') or header[:-2] + '.cpp' in sources:
            continue
        declared = [(n, rf'\b{n}::~?\w+') for n in CLASS.findall(text)] + [(n, rf'\b{n}') for n in FUNCTION.findall(outside_bodies(text))]
        for name, defined in declared:
            for source, body in sorted(sources.items()):
                line = (f'{os.path.relpath(header, tree)}: declares {name}, which {os.path.relpath(source, tree)} '
                        f'defines: give {os.path.basename(source)} the header of its own name')
                if re.search(rf'^(?![\s#])[^;\n(]*{defined}\s*\([^;]*?\{{', body, re.M) and line not in found:
                    found.append(line)
    return found


def main(argv):
    if argv[0] in ('--refuses', '--passes'):
        cases = sorted(os.path.join(argv[1], c) for c in os.listdir(argv[1]))
        wrong = [c for c in cases if bool(list(findings(c))) != (argv[0] == '--refuses')]
        for c in wrong:
            print(f'{c}: should be {"refused" if argv[0] == "--refuses" else "passed"}')
        return 1 if wrong else 0
    found = list(findings(argv[0]))
    print('\n'.join(found))
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
