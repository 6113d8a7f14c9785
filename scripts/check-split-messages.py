#!/usr/bin/env python3
"""Lists every pair of consecutive message writes to one destination whose second text begins
with a line break ("\\n", the formatter's escape), and fails on a pair the allow list does not
give a reason for, or on a listed pair that no longer occurs.

Such a pair shows the user a blank line between the two texts; where the system's message is one
message of two or three texts, it must be one call. "Consecutive" looks through the failure tests
that may stand between the calls (`if (failed(e)) return ...;` or any `if (test()) return ...;`,
an `if (!failed(e))` guard).
An `if (...)` that guards the second call may stand between them too (but not an `else`).
The destination is the terminal for ovto, ovto1, ovto2 and their kin and for an ovtog call of
kind 't' (any unit) or kind 'u' with unit 0, which is where ovto writes; otherwise the kind and
unit of the ovtog call. A local wrapper (a lambda, or a function no other file can call, whose
short body makes one of these calls with one of its own parameters or a literal as the text)
counts as that call, with the destination of its body's call. A text that is a conditional expression counts when either branch is a literal
beginning with a line break. A text that is some other non-literal (a variable) is not seen.

Usage: scripts/check-split-messages.py [source root] [--allow FILE]
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "checks"))
import source_scan as ss  # noqa: E402

ROUTINES = ("ovto", "ovto1", "ovto2", "ovto2r", "ovto2rb", "ovto2i", "ovto2c", "ovtog")
CALL = re.compile(r"(?<![A-Za-z0-9_:.>])(" + "|".join(ROUTINES) + r")\s*\(")
# What may stand between two calls of one message: statement ends, failure tests and guards.
BETWEEN = re.compile(
    r"""\s*(?:;|\{|\}|
        if\s*\(\s*!?\s*[A-Za-z_][\w:]*\s*\([^()]*\)\s*\)\s*return\b[^;]*;|
        if\s*\(\s*!?\s*[A-Za-z_][\w:]*\s*\([^()]*\)\s*\)\s*\{\s*return\b[^;]*;\s*\}|
        if\s*\(\s*!?\s*failed\s*\([^()]*\)\s*\)|
        return\s+peret\s*\([^;]*\)\s*;)\s*""",
    re.X,
)


WRAPPER = re.compile(r"(?<![A-Za-z0-9_])(?:auto\s+([A-Za-z_]\w*)\s*=\s*\[[^\]]*\]\s*\(|void\s+([A-Za-z_]\w*)\s*\()")


def destination(name, args):
    if name == "ovtog":
        kind, unit = (a.replace(" ", "") for a in (args + ["", ""])[:2])
        if kind == "'t'" or (kind == "'u'" and unit == "0"):
            return "terminal"
        return "ovtog(" + kind + "," + unit + ")"
    return "terminal"


def text_arg(name, args):
    k = 2 if name == "ovtog" else 0
    return args[k] if len(args) > k else ""


def wrappers(text):
    """(start, end, name, destination, parameter index of the text, fixed text) of every lambda
    or local function in the text whose short body makes exactly one message call, with one of
    its parameters (or a literal) as the text; the destination is that of the call in the body."""
    out = []
    spans = ss.namespace_spans(text)
    for m in WRAPPER.finditer(text):
        name = m.group(1) or m.group(2)
        if name in ROUTINES:
            continue
        if m.group(2):
            # A function counts only where no other file can call it: a member of a class of
            # this file (indented), static, or in an anonymous namespace.
            line = text[text.rfind("\n", 0, m.start()) + 1:m.start()]
            if not (line.startswith((" ", "\t")) or "static" in line or "" in ss.namespace_at(spans, m.start())):
                continue
        close = ss.matching_paren(text, m.end() - 1)
        if close < 0:
            continue
        body = re.match(r"[^;{}]*?\{", text[close + 1:close + 200])
        if not body or re.match(r"\s*(?:;|=)", text[close + 1:]):
            continue
        open_b = close + body.end()
        end_b = ss.matching_paren(text, open_b)
        if end_b < 0:
            continue
        inner = calls(text[open_b:end_b + 1])
        if len(inner) != 1:
            continue
        cs, ce, n, dest, t = inner[0]
        # A wrapper is short: besides its call, at most a guard, a return and one more statement.
        rest = text[open_b:open_b + cs] + text[open_b + ce:end_b]
        if rest.count(";") > 3:
            continue
        params = [re.findall(r"[A-Za-z_]\w*", p)[-1] if re.findall(r"[A-Za-z_]\w*", p) else ""
                  for p in ss.split_args(text[m.end():close])]
        t = t.strip()
        if t in params:
            out.append((m.start(), end_b + 1, name, dest, params.index(t), None))
        elif re.match(r'(?:R"[^(]*\(|")', t):
            out.append((m.start(), end_b + 1, name, dest, -1, t))
    return out


def calls(text, wrapped=()):
    """(start, end, name, destination, text argument) of every message call in the text, and of
    every call of a wrapper defined before it (the latest definition of its name)."""
    out = []
    for m in CALL.finditer(text):
        close = ss.matching_paren(text, m.end() - 1)
        if close < 0:
            continue
        args = ss.split_args(text[m.end():close])
        out.append((m.start(), close + 1, m.group(1), destination(m.group(1), args), text_arg(m.group(1), args)))
    # A call in a wrapper's body is made where the wrapper is called, not where it stands.
    out = [c for c in out if not any(w[0] <= c[0] < w[1] for w in wrapped)]
    names = {w[2] for w in wrapped}
    if names:
        pat = re.compile(r"(?<![A-Za-z0-9_:.>])(" + "|".join(sorted(names)) + r")\s*\(")
        for m in pat.finditer(text):
            defs = [w for w in wrapped if w[2] == m.group(1) and w[0] <= m.start()]
            if not defs or any(w[0] <= m.start() < w[1] for w in defs) or defs[-1][0] == m.start():
                continue
            w = defs[-1]
            if re.search(r"(?:auto|void)\s+$", text[max(0, m.start() - 10):m.start()]):
                continue
            close = ss.matching_paren(text, m.end() - 1)
            if close < 0:
                continue
            args = ss.split_args(text[m.end():close])
            t = w[5] if w[4] < 0 else (args[w[4]] if len(args) > w[4] else "")
            out.append((m.start(), close + 1, m.group(1), w[3], t))
        out.sort()
    return out


def text_values(arg):
    """The values of a literal text, or of the literal branches of a conditional expression."""
    arg = arg.strip()
    if re.match(r'(?:R"[^(]*\(|")', arg):
        return [ss.literal_value(arg)]
    q = top_level(arg, "?")
    if q < 0:
        return []
    rest = arg[q + 1:]
    c = top_level(rest, ":")
    if c < 0:
        return []
    return [v for part in (rest[:c], rest[c + 1:]) for v in text_values(part)]


def top_level(t, ch):
    """The position of the first ch in t outside brackets and literals ("::" is not ":"); -1."""
    depth, i, n = 0, 0, len(t)
    while i < n:
        c = t[i]
        if c in "\"'" or (c == "R" and t.startswith('R"', i) and not ss._ident_before(t, i)):
            i = ss.literal_end(t, i)
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        elif c == ch and depth == 0 and not (ch == ":" and (t[i + 1:i + 2] == ":" or t[i - 1:i] == ":")):
            return i
        i += 1
    return -1


def only_tests_between(text):
    rest = text
    while rest.strip():
        m = BETWEEN.match(rest)
        if m and m.end() > 0:
            rest = rest[m.end():]
            continue
        # An if whose condition guards what follows.
        g = re.match(r"\s*if\s*\(", rest)
        if not g:
            return False
        close = ss.matching_paren(rest, g.end() - 1)
        if close < 0:
            return False
        rest = rest[close + 1:]
    return True


def scan(root):
    found = {}
    for rel in ss.source_files(root):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            text = ss.blank_comments(f.read())
        starts = ss.function_starts(text)
        cs = calls(text, wrappers(text))
        seen = {}
        for (s1, e1, n1, d1, _), (s2, e2, n2, d2, second) in zip(cs, cs[1:]):
            if d1 != d2 or s2 < e1:
                continue
            if not only_tests_between(text[e1:s2]):
                continue
            value = next((v for v in text_values(second) if v.startswith("\\n")), None)
            if value is None:
                continue
            fn = ss.enclosing(starts, s1)
            words = re.sub(r"\s+", " ", value[2:]).strip()[:40].rstrip()
            key = f"{rel}::{fn}::{n1}>{n2}::{words}"
            if key in seen:
                seen[key] += 1
                key = f"{key}#{seen[key]}"
            else:
                seen[key] = 1
            found[key] = f"{rel}:{ss.line_of(text, s1)}"
    return found


def main(argv):
    return ss.main_of(argv, "split-messages.allow", "split messages", scan)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
