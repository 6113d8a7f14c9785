#!/usr/bin/env python3
"""Lists every pair of consecutive message writes to one destination whose second text begins
with a line break ("\\n", the formatter's escape), and fails on a pair the allow list does not
give a reason for, or on a listed pair that no longer occurs.

Such a pair shows the user a blank line between the two texts; where the system's message is one
message of two or three texts, it must be one call. "Consecutive" looks through the failure tests
that may stand between the calls (`if (failed(e)) return ...;` or any `if (test()) return ...;`,
an `if (!failed(e))` guard).
The destination is the terminal for ovto, ovto1, ovto2 and their kin, and the kind and unit of
an ovtog call. A text that is not a literal (a variable, a conditional) is not seen.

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


def destination(name, args):
    if name == "ovtog":
        return "ovtog(" + ",".join(a.replace(" ", "") for a in args[:2]) + ")"
    return "terminal"


def text_arg(name, args):
    k = 2 if name == "ovtog" else 0
    return args[k] if len(args) > k else ""


def calls(text):
    out = []
    for m in CALL.finditer(text):
        close = ss.matching_paren(text, m.end() - 1)
        if close < 0:
            continue
        args = ss.split_args(text[m.end():close])
        out.append((m.start(), close + 1, m.group(1), args))
    return out


def only_tests_between(text):
    rest = text
    while rest:
        m = BETWEEN.match(rest)
        if not m or m.end() == 0:
            return False
        rest = rest[m.end():]
    return True


def scan(root):
    found = {}
    for rel in ss.source_files(root):
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            text = ss.blank_comments(f.read())
        starts = ss.function_starts(text)
        cs = calls(text)
        seen = {}
        for (s1, e1, n1, a1), (s2, e2, n2, a2) in zip(cs, cs[1:]):
            if destination(n1, a1) != destination(n2, a2):
                continue
            if not only_tests_between(text[e1:s2]):
                continue
            second = text_arg(n2, a2)
            if not re.match(r'\s*(?:R"[^(]*\(|")', second):
                continue
            value = ss.literal_value(second)
            if not value.startswith("\\n"):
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
