#!/usr/bin/env python3
"""Lists every function defined in library/ and models/ that no program code calls, and every
module variable (an inline variable of a library or model header, hooks among them) that tests
assign and program code never does. Fails on an entry the allow list gives no reason for, or on a
listed entry that no longer occurs.

Program code is library/, models/ and tools/, with the model code that tools/modelgen writes into
the build tree (give the build tree as the second argument); tests/ and bench/ do not count.
A function counts as called when its name stands in program code anywhere but at its own
definitions and declarations (so a function passed by address counts as called). Names are
compared without their namespace and overloads are not told apart: a function that shares its
name with one that is called counts as called, which errs towards silence. Functions defined in
a class body (member functions, indented) are not listed. A variable counts as assigned where it
stands before "=", a compound assignment or "++"/"--", or as a whole argument of a call (which
may take it by reference).

Usage: scripts/check-uncalled.py [source root] [build tree] [--allow FILE]
"""
import os
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "checks"))
import source_scan as ss  # noqa: E402

IDENT = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
LIT = re.compile(r'R"([^(]*)\(.*?\)\1"|"(?:[^"\\\n]|\\.)*"|\'(?:[^\'\\\n]|\\.)*\'', re.S)
KEYWORDS = {"main", "if", "for", "while", "switch", "return", "sizeof", "decltype", "static_cast",
            "reinterpret_cast", "const_cast", "alignof", "operator", "catch", "defined"}


def strip_literals(text):
    return LIT.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def read(root, rel):
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        return ss.blank_comments(f.read())


DECL = re.compile(r"^(?!\s)(?!(?:namespace|struct|class|enum|union|using|typedef|return|#|\}|\{)\b)"
                  r"[^;{}()=]*?\b([A-Za-z_][A-Za-z0-9_]*)\s*\(", re.M)


def declarations(text):
    """Names declared at column 0 without a body: "T name(...);"."""
    out = []
    for m in DECL.finditer(text):
        close = ss.matching_paren(text, m.end() - 1)
        if close < 0:
            continue
        after = text[close + 1:close + 120]
        if re.match(r"\s*(?:const\s*)?(?:noexcept\s*)?(?:->[^;{]*)?;", after):
            out.append(m.group(1))
    return out


def inline_variables(text):
    """Names of the inline variables a header defines (not constexpr constants, not functions)."""
    out = []
    for m in re.finditer(r"^\s*inline\s+(?!constexpr\b)(?!const\b)([^;(){}]*?)\b([A-Za-z_][A-Za-z0-9_]*)\s*(=|\{|;)", text, re.M):
        out.append(m.group(2))
    for m in re.finditer(r"^\s*inline\s+[^;{}]*\(\s*\*\s*([A-Za-z_][A-Za-z0-9_]*)\s*\)\s*\(", text, re.M):
        out.append(m.group(1))
    return out


LHS_AFTER = re.compile(r"\s*(?:\([^()]*\)|\[[^\]]*\]|\.[A-Za-z_]\w*)*\s*(?:[-+*/|&^]?=(?!=)|\+\+|--)")
ARG_AFTER = re.compile(r"\s*[,)]")
ARG_BEFORE = re.compile(r"[(,]\s*(?:[A-Za-z_]\w*::)*$")
PRE_BEFORE = re.compile(r"(?:\+\+|--)\s*(?:[A-Za-z_]\w*::)*$")


def assigned_names(texts, names):
    """The names among `names` that the texts assign somewhere (see the module's comment)."""
    out = set()
    for t in texts:
        for m in IDENT.finditer(t):
            name = m.group(0)
            if name not in names or name in out:
                continue
            s, e = m.start(), m.end()
            if s > 0 and (t[s - 1] == "." or t[s - 2:s] == "->"):
                continue
            line_start = t.rfind("\n", 0, s) + 1
            if t[line_start:s].lstrip().startswith("inline "):
                continue  # the variable's own definition and start value
            before = t[max(0, s - 80):s]
            if LHS_AFTER.match(t, e) or PRE_BEFORE.search(before) or (
                    ARG_BEFORE.search(before) and ARG_AFTER.match(t, e)):
                out.add(name)
    return out


def scan(root, build):
    program = ss.source_files(root)
    generated = []
    if build and os.path.isdir(build):
        for base, subdirs, files in os.walk(build):
            subdirs.sort()
            if "CMakeFiles" in base.split(os.sep):
                continue
            if os.path.basename(base) != "generated" and "generated" not in base.split(os.sep):
                continue
            for f in sorted(files):
                if f.endswith(ss.SUFFIXES):
                    generated.append(os.path.join(base, f))
    texts = {rel: read(root, rel) for rel in program}
    for path in generated:
        with open(path, encoding="utf-8", errors="replace") as f:
            texts[path] = ss.blank_comments(f.read())
    counts = {}
    for rel, t in texts.items():
        for m in IDENT.finditer(strip_literals(t)):
            counts[m.group(0)] = counts.get(m.group(0), 0) + 1
    defs, decls = {}, {}
    for rel in program:
        t = strip_literals(texts[rel])
        for _, name in ss.function_starts(t):
            defs.setdefault(name, []).append(rel)
        for name in declarations(t):
            decls[name] = decls.get(name, 0) + 1
    found = {}
    for name, where in defs.items():
        if name in KEYWORDS or name.startswith("operator"):
            continue
        if not any(w.startswith(("library" + os.sep, "models" + os.sep)) for w in where):
            continue
        uses = counts.get(name, 0) - len(where) - decls.get(name, 0)
        if uses <= 0:
            rel = sorted(w for w in where if w.startswith(("library", "models")))[0]
            found[f"function {rel}::{name}"] = rel
    # Module variables that tests assign and program code never does.
    variables = {}
    for rel in program:
        if rel.endswith(".h") and rel.startswith(("library", "models")):
            for name in inline_variables(strip_literals(texts[rel])):
                variables.setdefault(name, rel)
    tests = ss.source_files(root, ("tests",))
    by_tests = assigned_names([strip_literals(read(root, r)) for r in tests], set(variables))
    by_program = assigned_names([strip_literals(t) for t in texts.values()], by_tests)
    for name in sorted(by_tests - by_program):
        found[f"variable {variables[name]}::{name}"] = variables[name]
    return found


def main(argv):
    return ss.main_of(argv, "uncalled.allow", "uncalled code", scan, with_build=True)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
