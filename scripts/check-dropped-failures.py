#!/usr/bin/env python3
"""Lists the failures that program code drops, and fails on an entry the allow list gives no
reason for, or on a listed entry that no longer occurs. Three kinds:

- "local": an error text that a routine writes into a local string which nothing reads
  afterwards: every use of the local after its declaration is as the last argument of a call
  (the error status), so no failure that lands there is tested or passed on. One entry per
  function and local.
- "ignored": a status that a call returns and the statement throws away: a call, as a whole
  statement, of a routine whose header declares it to return `int` or `bool` and whose name says
  it reports success or failure (the platform layer's unit_, file_ and process routines and the
  library's routines named in STATUS_ROUTINES). One entry per function and routine.
- "quiet": the explicit form, `quiet_status{}`, grouped by the routine it is passed to: one entry
  per routine, with the number of places, so that each routine's ignored failures have one reason.

Text is read as text: a local passed on through a reference or a lambda, or a status kept in a
variable that is never tested, is not seen.

Usage: scripts/check-dropped-failures.py [source root] [--allow FILE]
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "checks"))
import source_scan as ss  # noqa: E402

LIT = re.compile(r'R"([^(]*)\(.*?\)\1"|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
LOCAL_DECL = re.compile(r"\bstd::string\s+([A-Za-z_]\w*)\s*(?:;|\(\s*\d+\s*,\s*' '\s*\)\s*;|=\s*std::string\([^;]*\)\s*;|\{\s*\}\s*;)")
QUIET = re.compile(r"\bquiet_status\s*\{\s*\}")
STATUS_ROUTINES = ("writeonerecordfile",)
# Routines that read an error text: a local passed to one of them is tested or passed on.
READERS = {"failed", "peret", "peretm", "trim", "pad", "std::move", "std::string", "std::string_view"}


def strip_literals(text):
    return LIT.sub(lambda m: '"' + re.sub(r"[^\n]", " ", m.group(0)[2:] if len(m.group(0)) > 2 else "") + '"', text)


def function_spans(text):
    """(start, end, name) of the body of every function defined at column 0."""
    out = []
    for pos, name in ss.function_starts(text):
        brace = text.find("{", ss.matching_paren(text, text.find("(", pos)) + 1)
        if brace < 0:
            continue
        end = ss.matching_paren(text, brace)
        if end > 0:
            out.append((brace, end, name))
    return out


def last_arg_callee(text, pos, name):
    """The routine whose whole last argument is the identifier at pos, or None."""
    if not re.match(r"\s*\)", text[pos + len(name):]):
        return None
    if not re.search(r"[(,]\s*$", text[max(0, pos - 40):pos]):
        return None
    i = ss.open_call(text, pos)
    m = re.search(r"((?:[A-Za-z_]\w*::)*[A-Za-z_]\w*)\s*$", text[max(0, i - 80):i])
    return m.group(1) if m else "?"


def status_routines(root):
    names = set(STATUS_ROUTINES)
    for rel in ss.source_files(root, ("library/platform",)):
        if not rel.endswith(".h"):
            continue
        with open(os.path.join(root, rel), encoding="utf-8") as f:
            t = ss.blank_comments(f.read())
        for m in re.finditer(r"^\s*(?:\[\[nodiscard\]\]\s*)?(?:int|bool)\s+((?:unit|file|process|spawn|child)_\w*)\s*\(", t, re.M):
            names.add(m.group(1))
    return names


def scan(root):
    found = {}
    quiet = {}
    routines = status_routines(root)
    stmt_call = re.compile(r"(?:^|[;{}])\s*(?:platform::)?(" + "|".join(sorted(routines)) + r")\s*\(", re.M)
    for rel in ss.source_files(root):
        if not rel.endswith(".cpp"):
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            raw = ss.blank_comments(f.read())
        text = strip_literals(raw)
        spans = function_spans(text)
        for start, end, fname in spans:
            body = text[start:end]
            for d in LOCAL_DECL.finditer(body):
                local = d.group(1)
                uses = [m.start() for m in re.finditer(r"(?<![\w.])" + re.escape(local) + r"\b", body[d.end():])]
                if not uses:
                    continue
                rest = body[d.end():]
                callees = [last_arg_callee(rest, u, local) for u in uses]
                # The platform layer returns its status; its last argument is the system's text
                # for it, which the caller reads only on a failure it reports.
                if (all(c is not None and c not in READERS for c in callees)
                        and not all(c.startswith("platform::") for c in callees)):
                    found[f"local {rel}::{fname}::{local}"] = f"{rel}:{ss.line_of(text, start + d.start())}"
            for m in stmt_call.finditer(body):
                open_pos = body.find("(", m.start(1))
                close = ss.matching_paren(body, open_pos)
                if close > 0 and re.match(r"\s*;", body[close + 1:]):
                    key = f"ignored {rel}::{fname}::{m.group(1)}"
                    found.setdefault(key, f"{rel}:{ss.line_of(text, start + m.start(1))}")
        for m in QUIET.finditer(text):
            # The routine the marker is passed to: the innermost call open at that point.
            i = ss.open_call(text, m.start())
            callee = re.search(r"([A-Za-z_]\w*)\s*$", text[max(0, i - 60):i])
            name = callee.group(1) if callee else "?"
            quiet.setdefault(name, []).append(f"{rel}:{ss.line_of(text, m.start())}")
    for name, places in quiet.items():
        found[f"quiet {name}"] = f"{len(places)} places, first {places[0]}"
    return found


def main(argv):
    return ss.main_of(argv, "dropped-failures.allow", "dropped failures", scan)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
