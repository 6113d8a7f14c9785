"""Shared reading of the C++ sources for the project's own checks.

The checks read the sources as text: comments are blanked out (so that line numbers stay), string
and character literals are kept whole, and calls are found with their argument lists by matching
parentheses outside literals. Nothing here compiles or runs code.
"""
import os
import re

SOURCE_DIRS = ("library", "models", "tools")
SUFFIXES = (".cpp", ".h")


def source_files(root, dirs=SOURCE_DIRS):
    """The C++ files under the given folders of root, in a stable order (paths relative to root)."""
    out = []
    for d in dirs:
        top = os.path.join(root, d)
        for base, subdirs, files in os.walk(top):
            subdirs.sort()
            for f in sorted(files):
                if f.endswith(SUFFIXES):
                    out.append(os.path.relpath(os.path.join(base, f), root))
    return out


def blank_comments(text):
    """The text with every comment replaced by blanks (newlines kept); literals untouched."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "/" and i + 1 < n and text[i + 1] == "/":
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif c == "/" and i + 1 < n and text[i + 1] == "*":
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'" or (c == "R" and text.startswith('R"', i) and not _ident_before(text, i)):
            j = literal_end(text, i)
            out.append(text[i:j])
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def _ident_before(text, i):
    return i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_")


def literal_end(text, i):
    """The position after the literal that starts at i (a "...", '...' or R"delim(...)delim")."""
    n = len(text)
    if text.startswith('R"', i):
        k = text.find("(", i + 2)
        delim = text[i + 2:k]
        end = text.find(")" + delim + '"', k + 1)
        return n if end < 0 else end + len(delim) + 2
    quote = text[i]
    j = i + 1
    while j < n:
        if text[j] == "\\":
            j += 2
            continue
        if text[j] == quote or text[j] == "\n":
            return j + 1
        j += 1
    return n


def literal_value(lit):
    """The characters a literal stands for, as the formatter receives them: a raw string's
    contents as written, an ordinary string with its C++ escapes undone ("\\\\n" becomes a
    backslash and an n). Adjacent literals are joined."""
    out = []
    for m in re.finditer(r'R"([^(]*)\((.*?)\)\1"|"((?:[^"\\]|\\.)*)"', lit, re.S):
        if m.group(2) is not None and m.group(0).startswith("R"):
            out.append(m.group(2))
        else:
            s = m.group(3)
            s = re.sub(r"\\(.)", lambda e: {"n": "\n", "t": "\t", "\\": "\\", '"': '"', "'": "'"}.get(e.group(1), e.group(1)), s)
            out.append(s)
    return "".join(out)


def matching_paren(text, open_pos):
    """The position of the ")" that closes the "(" at open_pos, skipping literals; -1 if none."""
    depth = 0
    i, n = open_pos, len(text)
    while i < n:
        c = text[i]
        if c in "\"'" or (c == "R" and text.startswith('R"', i) and not _ident_before(text, i)):
            i = literal_end(text, i)
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth == 0:
                return i
        i += 1
    return -1


def split_args(argtext):
    """The top-level comma-separated arguments of a call's argument text."""
    return [argtext[s:e].strip() for s, e in split_spans(argtext)]


def split_spans(argtext):
    """(start, end) of each top-level comma-separated part of the text; none for a blank text."""
    spans, depth, start, i, n = [], 0, 0, 0, len(argtext)
    while i < n:
        c = argtext[i]
        if c in "\"'" or (c == "R" and argtext.startswith('R"', i) and not _ident_before(argtext, i)):
            i = literal_end(argtext, i)
            continue
        if c in "([{<" and not (c == "<" and not _template_open(argtext, i)):
            depth += 1
        elif c in ")]}" or (c == ">" and depth > 0 and _template_close(argtext, i)):
            depth -= 1
        elif c == "," and depth == 0:
            spans.append((start, i))
            start = i + 1
        i += 1
    if argtext[start:].strip() or spans:
        spans.append((start, n))
    return spans


_DECLARATOR = re.compile(r"\s*[*&]*\s*([A-Za-z_]\w*)\s*(?:\[[^\]]*\]\s*)*(=.*|\{.*\}|\(.*\))?\s*$", re.S)


def declarators(text, pos):
    """(position, name, has a start value) of every name declared by the declaration whose first
    name stands at pos: "int a = 0, b{f(1, 2)}, *c, d(8, ' ');" declares a, b, c and d. None when what follows
    the first name up to the ";" is not a list of names (a line of a parameter list, say)."""
    depth, i, n = 0, pos, len(text)
    while i < n:
        c = text[i]
        if c in "\"'" or (c == "R" and text.startswith('R"', i) and not _ident_before(text, i)):
            i = literal_end(text, i)
            continue
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
            if depth < 0:
                return None
        elif c == ";" and depth == 0:
            break
        i += 1
    if i >= n:
        return None
    out = []
    for s, e in split_spans(text[pos:i]):
        m = _DECLARATOR.match(text, pos + s, pos + e)
        if not m or (not out and m.start(1) != pos):
            return None
        out.append((m.start(1), m.group(1), m.group(2) is not None))
    return out


def _template_open(t, i):
    # "std::min<std::int32_t>(" and the like; a comparison "a < b" has blanks around it.
    return i > 0 and (t[i - 1].isalnum() or t[i - 1] == "_") and i + 1 < len(t) and t[i + 1] != " " and t[i + 1] != "="


def _template_close(t, i):
    return i + 1 >= len(t) or t[i + 1] in "(:,) >&*{"


def line_of(text, pos):
    return text.count("\n", 0, pos) + 1


_DEF_START = re.compile(r"^(?!\s)(?!(?:namespace|struct|class|enum|union|using|typedef|template|return|if|for|while|switch|#|\}|\{|extern|static_assert)\b)[^;{}()]*?([A-Za-z_][A-Za-z0-9_:~]*)\s*\(", re.M)


def function_starts(text):
    """(position, name) of every line at column 0 that opens a function definition, in order.
    A name with a namespace keeps only its last part."""
    out = []
    for m in _DEF_START.finditer(text):
        name = m.group(1).split("::")[-1]
        close = matching_paren(text, m.end() - 1)
        if close < 0:
            continue
        after = text[close + 1:close + 200].lstrip()
        # A definition is followed by its body (possibly after const, noexcept, -> T or an
        # initialiser list); a declaration by ";".
        body = re.match(r"(?:const\b|noexcept\b|override\b|->[^{;]*|:[^;{]*(?:\{[^{}]*\}[^;{]*)*|\s)*\{", after)
        if body:
            out.append((m.start(), name))
    return out


def enclosing(starts, pos):
    """The name of the function whose definition begins last before pos ("" when none)."""
    name = ""
    for p, n in starts:
        if p > pos:
            break
        name = n
    return name


def open_call(text, pos):
    """The position of the "(" of the innermost call still open at pos, or -1."""
    depth, i = 0, pos - 1
    while i >= 0:
        c = text[i]
        if c == ")":
            depth += 1
        elif c == "(":
            if depth == 0:
                return i
            depth -= 1
        i -= 1
    return -1


def main_of(argv, allow_name, what, scan, with_build=False):
    """The command line every check takes: [source root] [build tree] [--allow FILE]; scans and
    reports (see report)."""
    root = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
    allow = None
    args = list(argv)
    if "--allow" in args:
        k = args.index("--allow")
        allow = args[k + 1]
        del args[k:k + 2]
    if args:
        root = os.path.abspath(args[0])
    if allow is None:
        allow = os.path.join(root, "scripts", "checks", allow_name)
    if with_build:
        build = os.path.abspath(args[1]) if len(args) > 1 else os.path.join(root, "build")
        return report(scan(root, build), allow, what)
    return report(scan(root), allow, what)


def read_allow(path):
    """The allow list: key -> reason. Lines "key | reason"; "#" starts a comment line."""
    allow = {}
    if not os.path.exists(path):
        return allow
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.rstrip("\n")
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            key, sep, reason = line.partition(" | ")
            allow[key.strip()] = reason.strip() if sep else ""
    return allow


def report(found, allow_path, what):
    """Compares the entries found (key -> "file:line") with the allow list; prints the list and
    what is wrong with it; returns the exit status (0 when every entry is listed with a reason and
    every listed entry still occurs)."""
    allow = read_allow(allow_path)
    status = 0
    for key in sorted(found):
        reason = allow.get(key)
        mark = "listed" if reason else "NEW"
        print(f"{mark:6} {key}  ({found[key]})" + (f"  -- {reason}" if reason else ""))
        if not reason:
            status = 1
    for key in sorted(set(allow) - set(found)):
        print(f"STALE  {key}  (listed in {os.path.basename(allow_path)} but no longer occurs)")
        status = 1
    unlisted = sum(1 for k in found if not allow.get(k))
    stale = len(set(allow) - set(found))
    print(f"{what}: {len(found)} found, {unlisted} without a reason, {stale} listed but gone")
    return status


_NAMESPACE = re.compile(r"(?<![A-Za-z0-9_])(?:inline\s+)?namespace\s*([A-Za-z_][\w:]*)?\s*\{")


def namespace_spans(text):
    """(open, close, name) of every namespace block in the text, in order of opening: open is
    the position of its "{", close of its "}" (the text's end when unclosed); the name is ""
    for an anonymous namespace and may hold "::" for a nested one written in one."""
    out = []
    for m in _NAMESPACE.finditer(text):
        close = matching_paren(text, m.end() - 1)
        out.append((m.end() - 1, len(text) if close < 0 else close, m.group(1) or ""))
    return out


def namespace_at(spans, pos):
    """The names of the namespace blocks that hold pos, outermost first."""
    return [name for o, c, name in spans if o < pos < c]
