#!/usr/bin/env python3
"""Seeded errors in the task families, and what the task tests make of them.

Each family is one file stem under src/tasks/ (its .h and .cpp); the toolkit
is shared code, not a family. The errors are found in the code by their
shape, so a new family is covered without editing this script:

  point   a screen-record point moved 20 px right and 20 px down: every pair
          of integer literals {x, y} in a record initialiser (a point, a
          member point of a larger record, an element of a point table), a
          literal x, y pair in a click call, and every element of an integer
          table whose name ends in X or Y (the columns and rows of a grid).
          Both axes move, so the point leaves the row and the column it
          shares with its neighbours. Areas, rectangles and colour probes
          (four or more numbers) are not moved.
  click   one click call removed: a statement calling a function whose name
          holds "Click", ends in "AndPause", or starts with "Confirm". The
          call stays compiled under `if (false)`, so nothing becomes unused.
  pause   one pause of 1000 ms or more shortened to 10 ms: the last argument
          of a call whose name holds Click, Pause, Wait, Sleep or Delay, when
          it is a literal or a constant of the family; and constants whose
          name ends in Ms, Delay, Pause or Wait. A pause of a call statement
          that is followed in its block, before any further click, by a wait
          for the screen (a call whose name starts with WaitFor, or a loop
          that calls a Read..., Probe..., Find... or Count... reader and
          PacedWait and clicks nothing) is marked: a shortened pause there
          only starts the wait sooner. The summary counts them apart as well
          as in the figures.

Each error is built into a copy of the source tree (build/mutants/tree, never
the working tree), in one build directory reused from error to error, so an
error costs the objects that include the changed file and a link of
tasks_tests (with --jobs, at most 2). The tests then run with a time limit,
stopping at the first failure: a failure or a hang counts as caught. The
compiler cache is used when ccache is installed: restoring a file after its
errors then costs nothing.

  tools/mutants.py [--family NAME[,NAME...]] [--kind KIND[,KIND...]]
                   [--sample N] [--seed S] [--jobs 1|2]
  tools/mutants.py --list [--check]      only list the errors (and check that
                                         each family has all three kinds)

The summary goes to build/mutants/summary.md.
"""

import argparse
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import time
from dataclasses import dataclass, field

KINDS = ("point", "click", "pause")
SHIFT = 20
# Families that own no screen point of their own, with the reason: the check
# below would otherwise take them for a generator that misses their records.
NO_OWN_POINTS = {
    # Its target is the player's chosen stage and point; the rest are the
    # campaign's records, seeded there.
    "custom_dungeon",
}
LONG_PAUSE = 1000
SHORT_PAUSE = "10"
NOT_FAMILIES = {"toolkit"}

CLICK_NAME = re.compile(r"Click|AndPause$|^Confirm")
PAUSE_CALL = re.compile(r"Click|Pause|Wait|Sleep|Delay")
PAUSE_CONSTANT = re.compile(r"(Ms|MS|Millis|Milliseconds|Delay|Pause|Wait)$")
COORDINATE_TABLE = re.compile(r"(^|[a-z0-9_])[XY]$")
SCALAR_TYPES = {
    "int", "unsigned", "signed", "long", "short", "char", "bool", "float", "double",
    "size_t", "uint8_t", "uint16_t", "uint32_t", "uint64_t", "int8_t", "int16_t", "int32_t", "int64_t",
    "Colorref", "Colour", "Color",
}
QUALIFIERS = {"inline", "constexpr", "const", "static", "constinit", "std", "::", "extern"}
DECIMAL = re.compile(r"^(\d[\d']*)([uUlL]*|ms)$")


# ---- a small C++ tokenizer ----

@dataclass
class Tok:
    kind: str  # id, num, punct, str
    text: str
    start: int
    end: int
    line: int
    parent: int = -1  # index of the innermost enclosing ( [ {
    match: int = -1  # for brackets, the index of the other one


TOKEN = re.compile(
    r"""(?P<ws>\s+)
      |(?P<comment>//[^\n]*|/\*.*?\*/)
      |(?P<pre>^[ \t]*\#(?:[^\n\\]|\\.)*)
      |(?P<str>(?:u8|u|U|L)?R"(?P<delim>[^(\s]*)\(.*?\)(?P=delim)"|(?:u8|u|U|L)?"(?:[^"\\\n]|\\.)*"|'(?:[^'\\\n]|\\.)*')
      |(?P<num>\.?\d(?:[\w.]|'(?=\w)|[eEpP][+-])*)
      |(?P<id>[A-Za-z_]\w*)
      |(?P<punct>::|->|&&|\|\||<<|>>|[<>=!+\-*/%&|^]=|.)""",
    re.S | re.M | re.X,
)


def tokenize(text):
    toks = []
    line = 1
    pos = 0
    stack = []
    for m in TOKEN.finditer(text):
        kind = m.lastgroup if m.lastgroup != "delim" else "str"
        if m.group("str") is not None:
            kind = "str"
        line += text.count("\n", pos, m.start())
        pos = m.start()
        if kind in ("ws", "comment", "pre"):
            continue
        t = Tok(kind, m.group(0), m.start(), m.end(), line)
        t.parent = stack[-1] if stack else -1
        i = len(toks)
        toks.append(t)
        if kind == "punct" and t.text in "([{":
            stack.append(i)
        elif kind == "punct" and t.text in ")]}" and stack:
            j = stack.pop()
            toks[j].match = i
            t.match = j
            t.parent = toks[j].parent
    return toks


# ---- finding the errors ----

@dataclass
class Mutation:
    family: str
    kind: str
    path: str  # relative to the repository
    line: int
    what: str
    edits: list = field(default_factory=list)  # (start, end, replacement)
    # A pause whose statement is followed, before any further click, by a
    # wait for the screen (see waits_next).
    waited: bool = False

    @property
    def where(self):
        return f"{self.path}:{self.line}"


def decimal_value(toks, i):
    """(value, first, last) of a decimal literal at i, optionally negated; else None."""
    neg = toks[i].kind == "punct" and toks[i].text == "-"
    j = i + 1 if neg else i
    if j >= len(toks) or toks[j].kind != "num":
        return None
    m = DECIMAL.match(toks[j].text)
    if not m or toks[j].text.startswith("0") and len(m.group(1)) > 1:
        return None
    v = int(m.group(1).replace("'", ""))
    return (-v if neg else v), i, j


def split_args(toks, open_i):
    """Top-level comma-separated parts inside the bracket at open_i, as (first, last) index pairs."""
    close = toks[open_i].match
    parts, first = [], open_i + 1
    for k in range(open_i + 1, close):
        if toks[k].parent == open_i and toks[k].text == ",":
            parts.append((first, k - 1))
            first = k + 1
    if first <= close - 1:
        parts.append((first, close - 1))
    return parts


def literal_arg(toks, part):
    first, last = part
    if last - first >= 3 and toks[first].text == "." and toks[first + 2].text == "=":
        first += 3  # a designated initialiser: .x = 466
    d = decimal_value(toks, first)
    if d and d[2] == last:
        return d
    return None


def callee(toks, open_i):
    """The name called at the parenthesis open_i, or None."""
    if open_i > 0 and toks[open_i - 1].kind == "id":
        return toks[open_i - 1].text
    return None


def enclosing_click_call(toks, i):
    p = toks[i].parent
    while p >= 0:
        if toks[p].text == "(":
            name = callee(toks, p)
            if name and CLICK_NAME.search(name):
                return name
        p = toks[p].parent
    return None


BLOCK_BEFORE = {")", ";", "{", "}", "else", "do", "try", "const", "override", "noexcept", "final", "mutable",
                "namespace", ":"}


def classify_braces(toks):
    """For each '{': 'init' for an initialiser, 'block' otherwise."""
    kinds = {}
    for i, t in enumerate(toks):
        if t.text != "{" or t.kind != "punct":
            continue
        p = t.parent
        if p >= 0 and (kinds.get(p) == "init" or toks[p].text in "(["):
            kinds[i] = "init"
            continue
        prev = toks[i - 1] if i > 0 else None
        if prev is None or prev.text in BLOCK_BEFORE:
            kinds[i] = "block"
        elif prev.text in ("=", ",", "return", "(", ">", "]") or prev.kind == "id":
            # A class, struct, enum or namespace head is a block.
            k = statement_start(toks, i)
            heads = {toks[j].text for j in range(k, i)}
            kinds[i] = "block" if heads & {"struct", "class", "union", "enum", "namespace"} else "init"
        else:
            kinds[i] = "block"
    return kinds


def statement_start(toks, i):
    """Index of the first token of the statement holding token i (same bracket level)."""
    parent = toks[i].parent
    j = i - 1
    while j >= 0:
        t = toks[j]
        if t.parent == parent and t.text in (";", "{", "}") and t.kind == "punct" and j != parent:
            return j + 1
        if j == parent:
            return j + 1
        if t.text in (")", "]", "}") and t.match >= 0 and t.parent == parent:
            j = t.match - 1
            continue
        j -= 1
    return 0


@dataclass
class Declaration:
    name: str
    type_tokens: list
    dims: int  # C array dimensions
    name_index: int


def declaration_of(toks, brace_i):
    """The declaration a top-level initialiser brace (or '= literal') belongs to, or None for a temporary."""
    start = statement_start(toks, brace_i)
    j = brace_i - 1
    if toks[j].text == "=":
        j -= 1
    dims = 0
    while j >= start and toks[j].text == "]":
        dims += 1
        j = toks[j].match - 1
    if j < start or toks[j].kind != "id":
        return None
    type_tokens = [t.text for t in toks[start:j] if t.text not in ("&", "*")]
    if not type_tokens or type_tokens[-1] in ("return", "(", ","):
        return None
    return Declaration(toks[j].text, type_tokens, dims, j)


def is_scalar_type(type_tokens):
    words = [w for w in type_tokens if w not in QUALIFIERS]
    return bool(words) and all(w in SCALAR_TYPES for w in words)


def is_scalar_array_of_std(type_tokens):
    # std::array<int, 4> and the like
    if "array" in type_tokens and "<" in type_tokens:
        k = type_tokens.index("<")
        return k + 1 < len(type_tokens) and type_tokens[k + 1] in SCALAR_TYPES | {"std"} and (
            type_tokens[k + 1] != "std" or type_tokens[k + 3] in SCALAR_TYPES)
    return False


def top_initialiser(toks, kinds, i):
    """The outermost initialiser brace holding token i (or i itself), and its nesting depth of i."""
    top, depth, p = i, 0, toks[i].parent
    while p >= 0 and kinds.get(p) == "init":
        top, depth, p = p, depth + 1, toks[p].parent
    return top, depth


def find_mutations(family, path, text):
    toks = tokenize(text)
    kinds = classify_braces(toks)
    found = []

    def add(kind, i, what, edits, waited=False):
        found.append(Mutation(family, kind, path, toks[i].line, what, edits, waited))

    def shift_edits(d):
        value, first, last = d
        return (toks[first].start, toks[last].end, str(value + SHIFT))

    constants = {}  # name -> (value, first, last) of scalar constants with one literal
    for i, t in enumerate(toks):
        if t.text not in ("=", "{") or t.kind != "punct":
            continue
        if t.text == "{" and kinds.get(i) != "init":
            continue
        if t.text == "{" and kinds.get(t.parent) == "init":
            continue
        decl = declaration_of(toks, i)
        if decl is None or decl.dims or not (is_scalar_type(decl.type_tokens) or "milliseconds" in decl.type_tokens):
            continue
        first = i + 1
        d = decimal_value(toks, first)
        end = t.match - 1 if t.text == "{" else None
        if d and (toks[d[2] + 1].text in (";", ",") if end is None else d[2] == end):
            constants[decl.name] = d
            if d[0] >= LONG_PAUSE and (PAUSE_CONSTANT.search(decl.name) or "milliseconds" in decl.type_tokens):
                add("pause", d[1], f"{decl.name} = {d[0]} -> {SHORT_PAUSE}", [(toks[d[2]].start, toks[d[2]].end,
                                                                                  shorten(toks[d[2]].text))])

    seen_pauses = {m.edits[0][0] for m in found}

    for i, t in enumerate(toks):
        # points: {x, y} pairs
        if t.text == "{" and kinds.get(i) == "init" and t.match >= 0:
            parts = split_args(toks, i)
            if len(parts) == 2:
                a, b = literal_arg(toks, parts[0]), literal_arg(toks, parts[1])
                if a and b:
                    point_pair(toks, kinds, i, a, b, add, shift_edits)
        # calls
        if t.text == "(" and t.match > 0:
            name = callee(toks, i)
            if not name:
                continue
            parts = split_args(toks, i)
            if CLICK_NAME.search(name):
                # literal x, y arguments
                for k in range(len(parts) - 1):
                    a, b = literal_arg(toks, parts[k]), literal_arg(toks, parts[k + 1])
                    if a and b:
                        add("point", a[1], f"{name}(.., {a[0]}, {b[0]}, ..) -> ({a[0] + SHIFT}, {b[0] + SHIFT})",
                            [shift_edits(a), shift_edits(b)])
                        break
                click_statement(toks, i, name, text, add)
            if PAUSE_CALL.search(name) and len(parts) >= (2 if CLICK_NAME.search(name) else 1):
                last = parts[-1]
                d = literal_arg(toks, last)
                if d and d[0] >= LONG_PAUSE:
                    add("pause", d[1], f"{name}(.., {d[0]}) -> {SHORT_PAUSE}",
                        [(toks[d[2]].start, toks[d[2]].end, shorten(toks[d[2]].text))], waits_next(toks, kinds, t.match))
                elif last[0] == last[1] or toks[last[1] - 1].text == "::":
                    cname = toks[last[1]].text
                    c = constants.get(cname)
                    if c and c[0] >= LONG_PAUSE and toks[c[2]].start not in seen_pauses:
                        seen_pauses.add(toks[c[2]].start)
                        add("pause", c[1], f"{cname} = {c[0]} -> {SHORT_PAUSE} (paused by {name})",
                            [(toks[c[2]].start, toks[c[2]].end, shorten(toks[c[2]].text))])
    coordinate_tables(toks, kinds, add, shift_edits)
    return found


WAIT_CALL = re.compile(r"^WaitFor")
READ_CALL = re.compile(r"^(Read|Probe|Find|Count)")
LOOPS = ("for", "while", "do")


def statement_end(toks, kinds, j):
    """Index of the last token of the statement starting at j."""
    parent = toks[j].parent
    k = j
    while k < len(toks):
        t = toks[k]
        if t.parent == parent and t.text == ";":
            return k
        if t.parent == parent and t.text == "{" and kinds.get(k) == "block" and t.match > k:
            k = t.match
            if k + 1 < len(toks) and toks[k + 1].text == "else":
                k += 1
                continue
            if toks[j].text == "do":
                k += 1
                continue
            return k
        if t.parent == parent and t.text == "}":  # the end of the enclosing block
            return k - 1
        k += 1
    return len(toks) - 1


def waits_next(toks, kinds, close):
    """True when the call statement ending after the bracket `close` is
    followed, in its block and before any click, by a wait for the screen:
    a WaitFor... call, or a loop that reads the screen (Read..., Probe...,
    Find..., Count...) and pauses (PacedWait) without clicking."""
    if close + 1 >= len(toks) or toks[close + 1].text != ";":
        return False
    parent = toks[close + 1].parent
    j = close + 2
    while j < len(toks) and toks[j].parent == parent and toks[j].text != "}":
        end = statement_end(toks, kinds, j)
        names = [callee(toks, k) for k in range(j, end + 1) if toks[k].text == "(" and callee(toks, k)]
        clicks = any(CLICK_NAME.search(n) for n in names)
        if toks[j].text in LOOPS and not clicks and "PacedWait" in names and any(READ_CALL.search(n) for n in names):
            return True
        for n in names:  # the first wait or click decides
            if WAIT_CALL.search(n):
                return True
            if CLICK_NAME.search(n):
                return False
        j = end + 1
    return False


def shorten(literal):
    m = DECIMAL.match(literal)
    return SHORT_PAUSE + (m.group(2) if m else "")


def point_pair(toks, kinds, i, a, b, add, shift_edits):
    what = f"{{{a[0]}, {b[0]}}} -> {{{a[0] + SHIFT}, {b[0] + SHIFT}}}"
    click = enclosing_click_call(toks, i)
    top, depth = top_initialiser(toks, kinds, i)
    decl = declaration_of(toks, top)
    if decl is not None:
        if is_scalar_type(decl.type_tokens) or is_scalar_array_of_std(decl.type_tokens):
            return  # rows of a number table
        if decl.dims and depth < decl.dims:
            return
        what = f"{decl.name} {what}"
    elif click is None:
        # A temporary: only a typed one (Point{x, y}) is a record.
        prev = toks[top - 1]
        if prev.kind != "id" or prev.text in SCALAR_TYPES or prev.text == "return":
            return
        what = f"{prev.text}{what[what.index('{'):]}"
    if click is not None and decl is None:
        what = f"{what} in {click}()"
    add("point", a[1], what, [shift_edits(a), shift_edits(b)])


def coordinate_tables(toks, kinds, add, shift_edits):
    for i, t in enumerate(toks):
        if t.text != "{" or kinds.get(i) != "init":
            continue
        top, depth = top_initialiser(toks, kinds, i)
        if top != i:
            continue
        decl = declaration_of(toks, i)
        if not decl or not decl.dims or not is_scalar_type(decl.type_tokens):
            continue
        if not COORDINATE_TABLE.search(decl.name):
            continue
        for k in range(i + 1, t.match):
            if toks[k].kind == "num" and toks[k].parent != -1 and toks[toks[k].parent].text == "{":
                d = decimal_value(toks, k - 1) if toks[k - 1].text == "-" else decimal_value(toks, k)
                if d:
                    add("point", d[1], f"{decl.name} element {d[0]} -> {d[0] + SHIFT}", [shift_edits(d)])


STATEMENT_BEFORE = {";", "{", "}", "else", "do"}


def click_statement(toks, open_i, name, text, add):
    close = toks[open_i].match
    if close + 1 >= len(toks) or toks[close + 1].text != ";":
        return
    j = open_i - 1  # the name; walk back over a member or qualified chain
    while j >= 2 and toks[j - 1].text in (".", "->", "::") and toks[j - 2].kind == "id":
        j -= 2
    prev = toks[j - 1] if j > 0 else None
    ok = prev is None or prev.text in STATEMENT_BEFORE
    if prev is not None and prev.text == ")" and prev.match >= 1:
        ok = toks[prev.match - 1].text in ("if", "for", "while", "constexpr")
    if not ok:
        return
    # The body of a click wrapper (`void Click(...) { ClickAndPause(...); }`):
    # its callers' calls are the errors.
    body = toks[open_i].parent
    while body >= 0 and toks[body].text != "{":
        body = toks[body].parent
    if body > 0 and toks[body - 1].text == ")":
        head = callee(toks, toks[body - 1].match)
        if head and CLICK_NAME.search(head):
            return
    call = text[toks[j].start:toks[close].end]
    short = " ".join(call.split())
    if len(short) > 70:
        short = short[:67] + "..."
    add("click", j, f"removed {short}", [(toks[j].start, toks[close + 1].end, "{ if (false) " + call + "; }")])


def families(root, only=None):
    tasks = os.path.join(root, "src", "tasks")
    wanted = set(only.split(",")) if only else None
    out = {}
    for name in sorted(os.listdir(tasks)):
        stem, ext = os.path.splitext(name)
        if ext not in (".h", ".cpp") or stem in NOT_FAMILIES:
            continue
        if wanted and stem not in wanted:
            continue
        out.setdefault(stem, []).append(os.path.join("src", "tasks", name))
    return out


def all_mutations(root, only=None):
    found = []
    for fam, paths in families(root, only).items():
        for path in paths:
            with open(os.path.join(root, path), encoding="utf-8") as f:
                found += find_mutations(fam, path, f.read())
    # Keep one error per edited span (a literal pair seen as both a record and a call argument).
    unique, keys = [], set()
    for m in found:
        key = (m.path, tuple(m.edits))
        if key not in keys:
            keys.add(key)
            unique.append(m)
    return unique


def apply(text, m):
    for start, end, rep in sorted(m.edits, reverse=True):
        text = text[:start] + rep + text[end:]
    return text


# ---- the mutant build ----

TREE_ITEMS = ("CMakeLists.txt", "CMakePresets.json", "cmake", "src", "tests", "tools")


def sync_tree(root, tree):
    """Makes tree a copy of the sources, writing only files whose content differs."""
    wanted = set()
    for item in TREE_ITEMS:
        src = os.path.join(root, item)
        if os.path.isfile(src):
            files = [item]
        elif os.path.isdir(src):
            files = [os.path.relpath(os.path.join(d, f), root) for d, _, fs in os.walk(src) for f in fs]
        else:
            continue
        for rel in files:
            wanted.add(rel)
            a, b = os.path.join(root, rel), os.path.join(tree, rel)
            with open(a, "rb") as f:
                data = f.read()
            try:
                with open(b, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                os.makedirs(os.path.dirname(b), exist_ok=True)
                with open(b, "wb") as f:
                    f.write(data)
                shutil.copymode(a, b)
    for item in TREE_ITEMS:
        top = os.path.join(tree, item)
        if os.path.isdir(top):
            for d, _, fs in os.walk(top):
                for f in fs:
                    rel = os.path.relpath(os.path.join(d, f), tree)
                    if rel not in wanted:
                        os.remove(os.path.join(tree, rel))


def run(cmd, cwd=None, log=None):
    r = subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if log is not None:
        log.write(f"$ {' '.join(cmd)}\n{r.stdout}\n")
    return r


class Tests:
    """One run of the test program, with a time limit; a hang counts as caught."""

    def __init__(self, exe, timeout):
        self.exe, self.timeout = exe, timeout
        self.proc = None

    def start(self):
        self.t0 = time.monotonic()
        self.proc = subprocess.Popen([self.exe, "--gtest_fail_fast", "--gtest_brief=1"], stdout=subprocess.PIPE,
                                     stderr=subprocess.STDOUT, text=True, start_new_session=True)

    def finish(self):
        try:
            out, _ = self.proc.communicate(timeout=max(1.0, self.timeout - (time.monotonic() - self.t0)))
            failed = [ln.split("]", 1)[1].strip().split(" ")[0] for ln in out.splitlines()
                      if ln.startswith("[  FAILED  ]") and "," not in ln and "(" in ln]
            rc = self.proc.returncode
            return ("survived" if rc == 0 else "caught"), (failed[0] if failed else f"exit {rc}")
        except subprocess.TimeoutExpired:
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.communicate()
            return "caught", f"timed out after {self.timeout:.0f} s"


def run_mutants(root, out, mutations, jobs, timeout, log):
    tree = os.path.join(out, "tree")
    build = os.path.join(tree, "build", "native")
    sync_tree(root, tree)
    if not os.path.exists(os.path.join(build, "CMakeCache.txt")):
        cmd = ["cmake", "--preset", "native", "-DZRV_BUILD_APPS=OFF", "-DZRV_BUILD_BENCH=OFF", "-DZRV_TEST_GROUPS=tasks"]
        if shutil.which("ccache") and not os.environ.get("CMAKE_CXX_COMPILER_LAUNCHER"):
            cmd += ["-DCMAKE_CXX_COMPILER_LAUNCHER=ccache", "-DCMAKE_C_COMPILER_LAUNCHER=ccache"]
        r = run(cmd, cwd=tree, log=log)
        if r.returncode != 0:
            sys.exit("mutants: configuring the mutant tree failed:\n" + r.stdout[-3000:])
    build_cmd = ["cmake", "--build", build, "--target", "tasks_tests", f"-j{jobs}"]
    print("mutants: building the unmutated tests ...", flush=True)
    r = run(build_cmd, log=log)
    if r.returncode != 0:
        sys.exit("mutants: the unmutated tests do not build:\n" + r.stdout[-3000:])
    exe = os.path.join(build, "tests", "tasks", "tasks_tests")
    t0 = time.monotonic()
    base = Tests(exe, 1800)
    base.start()
    verdict, detail = base.finish()
    took = time.monotonic() - t0
    if verdict != "survived":
        sys.exit(f"mutants: the tests fail without any error seeded ({detail}); fix them first")
    if timeout is None:
        timeout = max(30.0, 5 * took)
    print(f"mutants: the tests pass in {took:.1f} s; limit per error {timeout:.0f} s; {len(mutations)} errors",
          flush=True)

    originals = {}
    for m in mutations:
        if m.path not in originals:
            with open(os.path.join(root, m.path), encoding="utf-8") as f:
                originals[m.path] = f.read()

    def write(path, text):
        with open(os.path.join(tree, path), "w", encoding="utf-8") as f:
            f.write(text)

    results = []
    current = None
    started = time.monotonic()
    try:
        for n, m in enumerate(mutations, 1):
            if current is not None and current != m.path:
                write(current, originals[current])
            current = m.path
            write(m.path, apply(originals[m.path], m))
            r = run(build_cmd, log=None)
            if r.returncode != 0:
                verdict, detail = "not built", ""
                log.write(r.stdout[-4000:] + "\n")
            else:
                tests = Tests(exe, timeout)
                tests.start()
                verdict, detail = tests.finish()
            results.append((m, verdict, detail))
            log.write(f"== {m.kind} {m.where} {m.what}: {verdict} ({detail})\n")
            log.flush()
            left = (time.monotonic() - started) / n * (len(mutations) - n)
            print(f"mutants: {n}/{len(mutations)} {m.kind} {m.where}: {verdict}; about {left / 60:.0f} min left",
                  flush=True)
    finally:
        if current is not None:
            write(current, originals[current])
    return results, timeout


# ---- the report ----

def report(results, opts, timeout, elapsed, root):
    fams = sorted({m.family for m, _, _ in results})
    lines = ["# Seeded errors in the task families", ""]
    rev = subprocess.run(["git", "-C", root, "rev-parse", "--short", "HEAD"], stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True).stdout.strip()
    scope = f"family {opts.family}" if opts.family else "all families"
    if opts.kind:
        scope += f", {opts.kind} errors only"
    sample = f"a sample of {opts.sample} of each kind (seed {opts.seed})" if opts.sample else "every error"
    lines.append(f"{time.strftime('%Y-%m-%d %H:%M')}, commit {rev or '?'}: {scope}, {sample}; "
                 f"tests limited to {timeout:.0f} s each; {elapsed / 60:.1f} min in all.")
    lines += ["", "Caught / seeded (a failing or hanging test run counts as caught):", "",
              "| family | " + " | ".join(KINDS) + " | all |", "|---|" + "---:|" * (len(KINDS) + 1)]

    def cell(rows):
        built = [r for r in rows if r[1] != "not built"]
        if not built:
            return "–"
        caught = sum(1 for r in built if r[1] == "caught")
        return f"{caught}/{len(built)} ({100 * caught // len(built)} %)"

    for fam in fams + ["all"]:
        rows = [r for r in results if fam == "all" or r[0].family == fam]
        cells = [cell([r for r in rows if r[0].kind == k]) for k in KINDS]
        name = "**all**" if fam == "all" else fam
        lines.append(f"| {name} | " + " | ".join(cells) + f" | {cell(rows)} |")
    hung = [r for r in results if r[2].startswith("timed out")]
    if hung:
        lines += ["", f"{len(hung)} of the caught errors hung the tests until the time limit."]
    survivors = [r for r in results if r[1] == "survived"]
    pauses = [r for r in results if r[0].kind == "pause" and r[1] != "not built"]
    waited = [r for r in survivors if r[0].kind == "pause" and r[0].waited]
    if pauses:
        caught = sum(1 for r in pauses if r[1] == "caught")
        rest = len(pauses) - len(waited)
        share = f" ({100 * caught // rest} %)" if rest else ""
        lines += ["", f"Of the {sum(1 for r in survivors if r[0].kind == 'pause')} surviving pauses, {len(waited)} "
                  "are followed, before any further click, by a wait for the screen (a WaitFor... call, or a loop "
                  "that reads the screen and pauses without clicking), which a shortened pause only starts "
                  f"sooner; the other pauses: {caught}/{rest} caught{share}. The figures above count them all."]
    lines += ["", f"## Survivors ({len(survivors)})", ""]
    lines += [f"- {m.kind}: `{m.where}` {m.what}" + (" (a wait for the screen follows)" if m.waited else "")
              for m, _, _ in sorted(survivors, key=lambda r: (r[0].kind, r[0].path, r[0].line))]
    broken = [r for r in results if r[1] == "not built"]
    if broken:
        lines += ["", f"## Not built ({len(broken)}, left out of the figures)", ""]
        lines += [f"- {m.kind}: `{m.where}` {m.what}" for m, _, _ in broken]
    return "\n".join(lines) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    ap.add_argument("--out", default=None, help="work folder (default ROOT/build/mutants)")
    ap.add_argument("--family", default=os.environ.get("FAMILY") or None,
                    help="one family, or several separated by commas")
    ap.add_argument("--kind", default=os.environ.get("KIND") or None,
                    help="only errors of this kind (point, click, pause), or of several separated by commas")
    ap.add_argument("--sample", type=int, default=int(os.environ.get("SAMPLE") or 0))
    ap.add_argument("--seed", type=int, default=14)
    ap.add_argument("--jobs", type=int, default=2, choices=(1, 2))
    ap.add_argument("--timeout", type=float, default=None, help="seconds per test run (default 5 x unmutated)")
    ap.add_argument("--list", action="store_true", help="list the errors only")
    ap.add_argument("--check", action="store_true", help="with --list: fail unless each family has every kind")
    opts = ap.parse_args()
    root = os.path.abspath(opts.root)
    out = os.path.abspath(opts.out or os.path.join(root, "build", "mutants"))

    fams = families(root, opts.family)
    unknown = set(opts.family.split(",")) - set(fams) if opts.family else set()
    if unknown:
        sys.exit(f"mutants: no family '{', '.join(sorted(unknown))}' in src/tasks (there are: "
                 f"{', '.join(families(root))})")
    mutations = all_mutations(root, opts.family)
    if opts.kind:
        kinds = set(opts.kind.split(","))
        if kinds - set(KINDS):
            sys.exit(f"mutants: no kind '{', '.join(sorted(kinds - set(KINDS)))}' (there are: {', '.join(KINDS)})")
        mutations = [m for m in mutations if m.kind in kinds]
    if opts.sample:
        rng = random.Random(opts.seed)
        picked = []
        for k in KINDS:
            of_kind = [m for m in mutations if m.kind == k]
            picked += rng.sample(of_kind, min(opts.sample, len(of_kind)))
        mutations = picked
    mutations.sort(key=lambda m: (m.path, m.line, m.kind))

    if opts.list:
        for m in mutations if not opts.check else []:
            print(f"{m.family}\t{m.kind}\t{m.where}\t{m.what}" + ("\t(a wait for the screen follows)" if m.waited else ""))
        counts = {(f, k): 0 for f in fams for k in KINDS}
        for m in mutations:
            counts[(m.family, m.kind)] += 1
        # Files with no click, point or pause at all (the task context, the
        # marks record, the task table) are the tasks' plumbing, not families.
        fams = [f for f in fams if any(counts[(f, k)] for k in KINDS)]
        counts = {(f, k): n for (f, k), n in counts.items() if f in fams}
        for f in fams:
            print(f"# {f}: " + ", ".join(f"{counts[(f, k)]} {k}" for k in KINDS))
        if opts.check:
            bad = [f"{f} has no {k} error" for (f, k), n in counts.items()
                   if n == 0 and not (k == "point" and f in NO_OWN_POINTS)]
            if not fams:
                bad.append("no family found")
            sources = {}
            for m in mutations:
                if m.path not in sources:
                    with open(os.path.join(root, m.path), encoding="utf-8") as fh:
                        sources[m.path] = fh.read()
                src = sources[m.path]
                if apply(src, m) == src:
                    bad.append(f"{m.where} {m.what} changes nothing")
            if bad:
                print("\n".join("mutants: " + b for b in bad), file=sys.stderr)
                return 1
        return 0

    os.makedirs(out, exist_ok=True)
    t0 = time.monotonic()
    with open(os.path.join(out, "log.txt"), "w", encoding="utf-8") as log:
        results, timeout = run_mutants(root, out, mutations, opts.jobs, opts.timeout, log)
    text = report(results, opts, timeout, time.monotonic() - t0, root)
    with open(os.path.join(out, "summary.md"), "w", encoding="utf-8") as f:
        f.write(text)
    print(text)
    print(f"mutants: summary in {os.path.relpath(os.path.join(out, 'summary.md'))}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
