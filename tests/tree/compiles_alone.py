#!/usr/bin/env python3
"""Each test and benchmark file compiles alone, not only inside its batch.

A build that compiles the test programs and the benchmarks in batches (QX_UNITY) lets a file use what an earlier file
of its batch included. The files that could lean on such a leak are found cheaply: for each file, the headers the
earlier files of its batch reach and it does not (its own includes followed through the project and the system
folders), and among the names those headers declare, the ones the file uses. Only those files are compiled again,
alone and for syntax only, with the flags of their batch; the others could not have compiled differently alone.

A batch also joins the files' own functions: two files of one batch that each define a function of one name outside
a namespace of their own (at file scope or in an unnamed namespace) make it an overload, and a call may then take the
other file's without a word. Such a name fails the check.

usage: compiles_alone.py <build folder>
"""
import concurrent.futures
import functools
import json
import os
import re
import shlex
import subprocess
import sys

KEYWORDS = set(
    "alignas alignof and asm auto bool break case catch char char8_t char16_t char32_t class concept const consteval "
    "constexpr constinit const_cast continue co_await co_return co_yield decltype default delete do double "
    "dynamic_cast else enum explicit export extern false float for friend goto if inline int long mutable namespace "
    "new noexcept not nullptr operator or private protected public register reinterpret_cast requires return short "
    "signed sizeof static static_assert static_cast struct switch template this thread_local throw true try typedef "
    "typeid typename union unsigned using virtual void volatile wchar_t while override final define include".split())

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^">]+)[">]', re.M)
NAME = re.compile(r"(?<!\w)[A-Za-z_]\w*")
# What a project header declares: names at the start of a declaration, enumerators, macros, types and aliases.
DECLARED = [re.compile(p, re.M) for p in (
    r"^[\w:<>,\*&\s]*?\b(\w+)\s*\(",
    r"^\s+(\w+)\s*(?:=[^=]|,\s*$)",
    r"#\s*define\s+(\w+)",
    r"\b(?:struct|class|enum|union|using|namespace)\s+(?:class\s+)?(\w+)",
    r"^(?:extern |inline |constexpr |static |const )*[\w:<>]+[\s\*&]+(\w+)\s*(?:\[|=|;|\{)",
    r"typedef[^;]*?\b(\w+)\s*;",
)]
# The enumerators of an enum, however its body is laid out (a one-line enum holds them all on its line).
ENUM_BODY = re.compile(r"\benum\b(?:\s+(?:class|struct))?(?:\s+\w+)?(?:\s*:\s*[\w:]+)?\s*\{([^}]*)\}")
ENUMERATOR = re.compile(r"(?:^|,)\s*([A-Za-z_]\w*)")
# The declarators after the first on a declaration's line: `constexpr int32_t kA = 1, kB = 2;`.
DECLARATION = re.compile(r"^(?:extern |inline |constexpr |static |const )*[\w:<>]+[\s\*&]+\w+\s*(?:\[|=|;|\{|,)[^\n]*",
                         re.M)
MORE_DECLARATORS = re.compile(r",\s*[\*&]*\s*([A-Za-z_]\w*)\s*(?=\[|=[^=]|;|,|\{)")


def declared_names(text):
    """What a project header declares: the names its declarations start with, every enumerator and every
    declarator of a declaration."""
    names = set()
    for r in DECLARED:
        names |= set(r.findall(text))
    for body in ENUM_BODY.findall(text):
        names |= set(ENUMERATOR.findall(body))
    for line in DECLARATION.findall(text):
        names |= set(MORE_DECLARATORS.findall(line))
    return names


@functools.lru_cache(maxsize=None)
def read(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        return f.read()


def strip(text):
    text = re.sub(r"//[^\n]*", "", text)
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    text = re.sub(r'"(\\.|[^"\\\n])*"', '""', text)
    text = re.sub(r"'(\\.|[^'\\\n])*'", "''", text)
    return re.sub(r"^\s*#\s*include[^\n]*", "", text, flags=re.M)


class Sources:
    def __init__(self, project_dirs, system_dirs):
        self.project_dirs = project_dirs
        self.system_dirs = system_dirs
        self.reach = {}
        self.direct = {}
        self.decl = {}
        self.uses = {}
        self.library = None

    def resolve(self, name, quoted, here):
        dirs = ([os.path.dirname(here)] + self.project_dirs if quoted else []) + self.project_dirs + self.system_dirs
        for d in dirs:
            p = os.path.normpath(os.path.join(d, name))
            if os.path.isfile(p):
                return p
        return None

    def reached(self, path):
        """Every header the file's includes reach, conditions aside (more than the compiler reads, never less)."""
        if path in self.reach:
            return self.reach[path]
        seen, todo = set(), [path]
        while todo:
            for p in self.includes(todo.pop()):
                if p not in seen:
                    seen.add(p)
                    todo.append(p)
        self.reach[path] = seen
        return seen

    def includes(self, here):
        """The files a file includes directly, found once for all the files that reach it."""
        if here not in self.direct:
            found = [self.resolve(name, kind == '"', here) for kind, name in INCLUDE.findall(read(here))]
            self.direct[here] = [p for p in found if p]
        return self.direct[here]

    def is_system(self, path):
        return not any(path.startswith(d + os.sep) for d in self.project_dirs)

    def declared(self, path):
        if path not in self.decl:
            text = strip(read(path))
            if self.is_system(path):
                names = set(NAME.findall(text))
            else:
                names = declared_names(text)
            self.decl[path] = names - KEYWORDS
        return self.decl[path]

    def library_names(self):
        if self.library is None:
            self.library = set().union(*[self.declared(h) for hs in list(self.reach.values()) for h in hs
                                         if self.is_system(h)])
        return self.library

    def used(self, path):
        if path not in self.uses:
            text = re.sub(r"(\.|->)\s*[A-Za-z_]\w*", "", strip(read(path)))  # members are found through their type
            self.uses[path] = set(NAME.findall(text)) - KEYWORDS
        return self.uses[path]


SCOPE = re.compile(r"namespace\s+(\w+(?:::\w+)*)?\s*\{|\{|\}|;")
DEFINED = re.compile(r"(?:^|[\s\*&>])(~?\w+)\s*\([^;{}]*\)\s*(?:const\s*)?(?:noexcept\s*)?(?:->\s*[\w:<>\*& ]+)?$")
NOT_A_FUNCTION = re.compile(r"^(?:if|for|while|switch|return|catch|[A-Z][A-Z0-9_]*)$")


def shared_functions(path):
    """The functions the file defines where a batch joins them with another file's: outside every named namespace."""
    text = re.sub(r"^\s*#[^\n]*", "", strip(read(path)), flags=re.M)
    scopes, names, last = [], set(), 0
    for m in SCOPE.finditer(text):
        token = m.group(0)
        if token.startswith("namespace"):
            scopes.append("named" if m.group(1) else "unnamed")
        elif token == "{":
            head = text[last:m.start()].strip()
            f = DEFINED.search(head)
            if (all(s == "unnamed" for s in scopes) and f and not NOT_A_FUNCTION.match(f.group(1)) and
                    not re.search(r"\b(?:class|struct|enum|union)\b", head) and "=" not in head.split("(")[0]):
                names.add(f.group(1))
            scopes.append("block")
        elif token == "}" and scopes:
            scopes.pop()
        last = m.end()
    return names


def compiler_search_dirs(compiler):
    out = subprocess.run([compiler, "-xc++", "-E", "-v", "/dev/null"], capture_output=True, text=True).stderr
    lines = out.split("#include <...> search starts here:")[-1].split("End of search list.")[0]
    return [os.path.normpath(l.strip()) for l in lines.splitlines() if l.strip()]


def main():
    build = sys.argv[1]
    with open(os.path.join(build, "compile_commands.json")) as f:
        commands = json.load(f)
    batched = ("/tests/CMakeFiles/test_", "/bench/CMakeFiles/qx_bench.dir/")
    batches = [c for c in commands if "/Unity/unity_" in c["file"] and any(b in c["file"] for b in batched)]
    if not batches:
        print("compiles_alone: this build compiles every test and benchmark file alone; nothing to check")
        return 0
    source = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    suspects = []
    total = clashes = 0
    sources = None
    for b in sorted(batches, key=lambda c: c["file"]):
        args = shlex.split(b["command"])
        if sources is None:
            project = [os.path.normpath(a[2:]) for a in args if a.startswith("-I") and len(a) > 2]
            project += [os.path.normpath(args[i + 1]) for i, a in enumerate(args) if a == "-I"]
            project = [d for d in project if d.startswith(source)] or [source]
            sources = Sources(sorted(set(project), key=len, reverse=True), compiler_search_dirs(args[0]))
        files = re.findall(r'#include "([^"]+)"', read(b["file"]))
        defined = {}
        for f in files:
            for name in shared_functions(f):
                defined.setdefault(name, []).append(os.path.relpath(f, source))
        for name, where in sorted(defined.items()):
            if len(where) > 1:
                clashes += 1
                print(f"compiles_alone: {' and '.join(where)} each define a function {name} outside a namespace of "
                      f"their own: in one batch a call may take the other file's")
        leaked = set()
        for f in files:
            total += 1
            own = sources.reached(f)
            lent = {h for h in leaked - own if not sources.is_system(h)}
            if lent:
                # The libraries' names are left out: what the test framework does not bring, a file names itself.
                mine = set().union(sources.declared(f), *[sources.declared(h) for h in own])
                theirs = set().union(*[sources.declared(h) for h in lent]) - mine - sources.library_names()
                names = sources.used(f) & theirs
                if names:
                    suspects.append((f, args, sorted(names)))
            leaked |= own

    def compile_alone(item):
        f, args, names = item
        cmd = []
        skip = False
        for a in args:
            if skip:
                skip = False
                continue
            if a in ("-o", "-c"):
                skip = True
                continue
            cmd.append(a)
        cmd += ["-fsyntax-only", f]
        r = subprocess.run(cmd, capture_output=True, text=True, cwd=build)
        return f, names, r.returncode, r.stderr

    failed = 0
    # As many compilers as the processors this run may use: more only contend for them (a CI run held to two).
    with concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
        for f, names, code, err in pool.map(compile_alone, suspects):
            if code != 0:
                failed += 1
                print(f"compiles_alone: {os.path.relpath(f, source)} does not compile alone (it may lean on what an "
                      f"earlier file of its batch included: {' '.join(names[:8])}):\n{err}")
    print(f"compiles_alone: {total} test and benchmark files, {len(suspects)} compiled alone, {failed} failed, "
          f"{clashes} function names shared in a batch")
    return 1 if failed or clashes else 0


if __name__ == "__main__":
    sys.exit(main())
